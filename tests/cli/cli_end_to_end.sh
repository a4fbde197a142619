#!/usr/bin/env bash
# quorvex-cli end to end, natively or under Wine: digests against coreutils, OpenSSL and
# rhash; verification of lists those tools wrote; every list format written with -o
# verified back; exit statuses; usage errors. Arguments: the command that runs the tool
# (for Windows: the Wine runner, its prefix and quorvex-cli.exe).
set -uo pipefail
cli=("$@")
manual=$(realpath "$(dirname "$0")/../../cli/quorvex-cli.1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# The Windows build writes CR LF to its standard output.
q() { "${cli[@]}" "$@" | tr -d '\r'; return "${PIPESTATUS[0]}"; }
expect_status() { # expected-status description command...
  local want=$1 what=$2; shift 2
  "$@" >/dev/null 2>&1; local got=$?
  [ "$got" -eq "$want" ] || fail "$what: exit $got, expected $want"
}
have() { command -v "$1" >/dev/null 2>&1; }

mkdir -p data/sub
head -c 0 /dev/zero >data/empty.bin
head -c 1234567 /dev/urandom >data/random.bin
printf 'abc' >data/sub/abc.txt
printf 'spaces' >'data/name with spaces.txt'
files=(data/empty.bin data/random.bin data/sub/abc.txt 'data/name with spaces.txt')

# Digests against independent tools, every algorithm they have.
for alg in md5 sha1 sha224 sha256 sha384 sha512; do
  have "${alg}sum" || continue
  diff <("${alg}sum" "${files[@]}") <(q hash -a "$alg" "${files[@]}") >/dev/null || fail "hash -a $alg differs from ${alg}sum"
done
if have openssl; then
  for alg in ripemd160 sha512-224 sha512-256; do
    want=$(openssl dgst -r "-$alg" data/random.bin 2>/dev/null | cut -d' ' -f1) || continue
    [ -n "$want" ] || continue
    got=$(q hash -a "$alg" data/random.bin | cut -d' ' -f1)
    [ "$got" = "$want" ] || fail "hash -a $alg differs from openssl"
  done
fi
if have rhash; then
  want=$(rhash --crc32 --simple data/random.bin | cut -d' ' -f1)
  got=$(q hash -a crc32 data/random.bin | cut -d' ' -f1)
  [ "$got" = "$want" ] || fail "hash -a crc32 differs from rhash"
fi
[ "$(q text abc)" = "SHA-256: ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad" ] || fail "text abc"
[ "$(printf 'abc' | q text -a md5 -)" = "MD5: 900150983cd24fb0d6963f7d28e17f72" ] || fail "text from standard input"
[ "$(q text -a md5 -e utf16le abc)" = "MD5: $(printf 'a\0b\0c\0' | md5sum | cut -d' ' -f1)" ] || fail "text utf16le"
[ "$(q hash -a md5 --output-type HEX data/sub/abc.txt | cut -d' ' -f1)" = "900150983CD24FB0D6963F7D28E17F72" ] || fail "HEX"
[ "$(q hash -a md5 --offset 1 --length 1 data/sub/abc.txt | cut -d' ' -f1)" = "$(printf b | md5sum | cut -d' ' -f1)" ] ||
  fail "a block"

# Lists other tools wrote verify, then fail and miss as files change.
(cd data && sha256sum empty.bin random.bin sub/abc.txt >gnu.sha256 && sha256sum --tag random.bin >tag.sha256 &&
  md5sum -b random.bin 'name with spaces.txt' >bin.md5)
have rhash && (cd data && rhash --sfv random.bin sub/abc.txt >rhash.sfv 2>/dev/null)
for list in data/gnu.sha256 data/tag.sha256 data/bin.md5 $(have rhash && echo data/rhash.sfv); do
  out=$(q verify "$list" 2>/dev/null); status=$?
  [ $status -eq 0 ] || fail "verify $list: exit $status"
  echo "$out" | grep -qv ': OK$' && fail "verify $list: $out"
done
cp -r data changed
printf 'x' >>changed/random.bin
rm changed/sub/abc.txt
out=$(q verify changed/gnu.sha256 2>/dev/null); status=$?
[ $status -eq 1 ] || fail "verify of a changed tree: exit $status, expected 1"
echo "$out" | grep -q '^random.bin: FAILED$' || fail "changed file not FAILED: $out"
echo "$out" | grep -q '^sub/abc.txt: FAILED open or read$\|^sub\\abc.txt: FAILED open or read$' ||
  fail "deleted file not FAILED open or read: $out"
expect_status 1 "missing file alone" q verify --ignore-missing changed/gnu.sha256
(cd changed && sha256sum empty.bin >only.sha256 && echo "0000000000000000000000000000000000000000000000000000000000000000  gone.bin" >>only.sha256)
expect_status 0 "--ignore-missing" q verify --ignore-missing changed/only.sha256
[ -z "$(q verify --status data/gnu.sha256 2>&1)" ] || fail "--status printed something"
[ -z "$(q verify --quiet data/gnu.sha256 2>/dev/null)" ] || fail "--quiet printed OK lines"

# Every list format written with -o verifies back.
for key in qvd fciv sfv md5 md5_unix md5_bsd sha1 sha1_unix sha1_bsd sha224 sha224_unix sha224_bsd \
  sha256 sha256_unix sha256_bsd sha384 sha384_unix sha384_bsd sha512 sha512_unix sha512_bsd; do
  case $key in qvd) ext=qvd ;; fciv) ext=xml ;; sfv) ext=sfv ;; *) ext=${key%_*} ;; esac
  rm -f "data/out.$ext"
  q hash -r -f "$key" -o "data/out.$ext" data/sub data/random.bin >/dev/null 2>&1 || { fail "hash -o with $key"; continue; }
  out=$(q verify "data/out.$ext" 2>/dev/null); status=$?
  [ $status -eq 0 ] && ! echo "$out" | grep -qv ': OK$' || fail "list format $key does not verify back (exit $status): $out"
done
# Lists written on Windows use its line ends and separators; coreutils reads native ones.
if have sha256sum && [[ "${cli[-1]}" != *.exe ]]; then
  q hash -f sha256_unix -o data/unix.sha256 data/random.bin data/sub/abc.txt >/dev/null 2>&1
  (cd data && sha256sum -c --quiet unix.sha256 >/dev/null 2>&1) || fail "sha256sum -c rejects our Unix layout"
fi

# The lists Linux users have, read as coreutils reads them: named without an extension,
# signed, commented, mixed, dpkg's. Same verdicts and exit status as sha256sum -c / md5sum -c.
if have sha256sum && have md5sum && [[ "${cli[-1]}" != *.exe ]]; then
  mkdir -p lin/root/usr/bin && printf 'one' >lin/one && printf 'two' >lin/two && printf 'bin' >lin/root/usr/bin/tool
  (cd lin && sha256sum one two >SHA256SUMS && md5sum one two >MD5SUMS &&
    { echo '-----BEGIN PGP SIGNED MESSAGE-----'; echo 'Hash: SHA256'; echo; sha256sum --tag one two
      echo '-----BEGIN PGP SIGNATURE-----'; echo; echo 'iQIzBAEBCAAdFiEEabc+/='; echo '-----END PGP SIGNATURE-----'; } >CHECKSUM &&
    { echo '# made by hand'; sha256sum one; echo 'not a checksum line'; sha256sum --tag two; } >commented.sha256 &&
    { echo '0000000000000000000000000000000000000000000000000000000000000000  gone1'
      echo '0000000000000000000000000000000000000000000000000000000000000000  gone2'; } >GONE &&
    (cd root && md5sum usr/bin/tool) >pkg.md5sums)
  same_as_coreutils() { # tool description list options...
    local tool=$1 what=$2 list=$3; shift 3
    local want got ws gs
    want=$(cd lin && "$tool" -c "$@" "$list" 2>/dev/null); ws=$?
    got=$(cd lin && q verify "$@" "$list" 2>/dev/null); gs=$?
    [ "$gs" -eq "$ws" ] || fail "$what: exit $gs, $tool -c exits $ws"
    [ "$got" = "$want" ] || fail "$what: printed \"$got\", $tool -c prints \"$want\""
  }
  same_as_coreutils sha256sum "SHA256SUMS" SHA256SUMS
  same_as_coreutils md5sum "MD5SUMS" MD5SUMS
  same_as_coreutils sha256sum "a signed BSD list" CHECKSUM
  same_as_coreutils sha256sum "comments and a garbage line" commented.sha256
  same_as_coreutils sha256sum "comments and a garbage line, --strict" commented.sha256 --strict
  same_as_coreutils sha256sum "every file missing, --ignore-missing" GONE --ignore-missing
  # Standard error is captured first: a status from the tool must not decide the match.
  err() { (cd lin && q verify "$@" 2>&1 >/dev/null); }
  want=$(cd lin && sha256sum -c CHECKSUM 2>&1 >/dev/null | grep -o '[0-9]* lines are improperly formatted')
  [[ -n "$want" && "$(err CHECKSUM)" == *"$want"* ]] || fail "the signature's lines are not counted as coreutils does"
  [[ "$(err --warn commented.sha256)" == *"commented.sha256: 3: improperly formatted"* ]] ||
    fail "--warn does not name the garbage line"
  [[ "$(err GONE --ignore-missing)" == *"no file was verified"* ]] || fail "no file was verified: not said"
  expect_status 0 "a dpkg list with --base" q verify --base lin/root lin/pkg.md5sums
  # A format that does not fit leaves no checksum line, as for md5sum -c SHA256SUMS.
  expect_status 1 "--format that does not fit" q verify --format md5 lin/SHA256SUMS
  expect_status 0 "--format that fits" q verify --format sha256_bsd lin/SHA256SUMS
  expect_status 2 "--format that names none" q verify --format zip lin/SHA256SUMS
  # Plain lists for Linux: named by extension alone, written as sha256sum writes them.
  q hash -o lin/ours.sha256 lin/one lin/two >/dev/null 2>&1
  (cd lin && sha256sum -c --strict ours.sha256 >/dev/null 2>&1) && ! grep -q '^;' lin/ours.sha256 ||
    fail "hash -o list.sha256 is not a list sha256sum -c reads cleanly"
  # Distinct names that differ in case are distinct files; a file named twice is said so.
  printf 'upper' >lin/CASE.txt && printf 'lower' >lin/case.txt
  [ "$(q hash lin/CASE.txt lin/case.txt | wc -l)" -eq 2 ] || fail "case-distinct files vanish"
  [[ "$(q hash lin/one lin/one 2>&1 >/dev/null)" == *"named more than once"* ]] || fail "a file named twice is not said"
fi

# A folder's listing: hidden entries and links to files are hashed, a folder behind a link
# is not entered (unless --follow, which says a loop once and lists the rest), a broken
# link is said and fails the run while the list is still written; sizes the listing never
# looked at still reach the lists that store them.
if [[ "${cli[-1]}" != *.exe ]]; then
  mkdir -p walk/.hidden walk/deep/er && printf 'h' >walk/.hidden/h.txt && printf 'dd' >walk/deep/er/d.txt &&
    printf 'top' >walk/top.txt && ln -s top.txt walk/link.txt && ln -s deep walk/folder-link && ln -s gone walk/broken
  want=$'walk/.hidden/h.txt\nwalk/deep/er/d.txt\nwalk/link.txt\nwalk/top.txt'
  [ "$(q hash -r walk | cut -d' ' -f3-)" = "$want" ] || fail "hash -r walk lists: $(q hash -r walk 2>&1)"
  [ "$(q hash -r walk/ | cut -d' ' -f3-)" = "$want" ] || fail "hash -r walk/ lists: $(q hash -r walk/ 2>&1)"
  [ "$(q hash walk | cut -d' ' -f3-)" = $'walk/link.txt\nwalk/top.txt' ] || fail "hash walk lists: $(q hash walk 2>&1)"
  err=$(q hash -r -f qvd -o walk.qvd walk 2>&1 >/dev/null); status=$?
  [ $status -eq 1 ] && [[ "$err" == *"walk/broken: "* ]] || fail "hash -r -o walk.qvd (exit $status): $err"
  for size in 1 2 3; do grep -q "size=\"$size\"" walk.qvd || fail "walk.qvd has no size $size: $(cat walk.qvd)"; done
  ln -s .. walk/deep/er/loop
  want=$'walk/.hidden/h.txt\nwalk/deep/er/d.txt\nwalk/folder-link/er/d.txt\nwalk/link.txt\nwalk/top.txt'
  out=$(q hash -r --follow walk 2>/dev/null | cut -d' ' -f3-)
  err=$(q hash -r --follow walk 2>&1 >/dev/null)
  [ "$out" = "$want" ] || fail "hash -r --follow lists: $out"
  [ "$(grep -c 'loop: a link back into a folder that holds it' <<<"$err")" -eq 2 ] || fail "the loop is not said once a way: $err"
  rm walk/deep/er/loop
  # A folder that cannot be read is said and fails the run; the rest is hashed (root reads all).
  if [ "$(id -u)" -ne 0 ]; then
    mkdir -p walk/locked && chmod 000 walk/locked
    out=$(q hash -r walk 2>&1); status=$?
    chmod 755 walk/locked
    [ $status -eq 1 ] && [[ "$out" == *"walk/locked: the folder cannot be read"* && "$out" == *"walk/top.txt"* ]] ||
      fail "an unreadable folder (exit $status): $out"
  fi
fi

# More files than one slice of the queue and than are sent ahead: each hashed once and in
# order, slices made only of files named again included.
if have sha256sum && [[ "${cli[-1]}" != *.exe ]]; then
  mkdir -p many && for i in $(seq -w 1 300); do printf '%s' "$i" >"many/f$i.txt"; done
  diff <(sha256sum many/f*.txt) <(q hash -r many many 2>/dev/null) >/dev/null || fail "300 files: not each once, in order"
  [ "$(q hash -r many many 2>&1 >/dev/null | grep -c 'named more than once')" -eq 300 ] ||
    fail "300 files named again: not each said once"
fi

# A POSIX name with a line break: a sum list carries it escaped, SFV refuses the list.
if [[ "${cli[-1]}" != *.exe ]]; then
  mkdir -p odd && printf 'odd' >"odd/line
break.txt"
  q hash -r -f sha256 -o odd.sha256 odd >/dev/null 2>&1 || fail "hash -o of a name with a line break"
  out=$(q verify odd.sha256 2>/dev/null) || fail "a name with a line break does not verify back: $out"
  err=$(q hash -r -f sfv -o odd.sfv odd 2>&1 >/dev/null); status=$?
  [ $status -eq 1 ] && [ ! -e odd.sfv ] && echo "$err" | grep -q "cannot be written in this format" ||
    fail "SFV of a name with a line break: exit $status, $err"
fi

# Names with a line break and with backslashes round-trip through hash -o and verify, and
# sha256sum -c accepts the list; on Linux a backslash is part of a name, never a separator.
if have sha256sum && [[ "${cli[-1]}" != *.exe ]]; then
  mkdir -p names/sub 'names/back\' && printf 'nl' >"names/line
break.txt" && printf 'bs' >'names/back\slash.txt' && printf 'sub' >names/sub/plain.txt &&
    printf 'in' >'names/back\/in.txt' && printf 'both' >'names/two\\
x'
  for layout in sha256 sha256_unix sha256_bsd; do
    rm -f names.sha256
    q hash -r -f "$layout" -o names.sha256 names >/dev/null 2>&1 || { fail "hash -o $layout of odd names"; continue; }
    [ "$(grep -c '^\\' names.sha256)" -eq 4 ] ||
      fail "$layout: the odd names are not written escaped: $(cat names.sha256)"
    out=$(q verify names.sha256 2>/dev/null); status=$?
    [ $status -eq 0 ] && [ "$(echo "$out" | grep -c ': OK$')" -eq 5 ] ||
      fail "$layout: odd names do not verify back (exit $status): $out"
    [ "$layout" = sha256 ] && continue  # the plain layout is for Windows tools
    sha256sum -c names.sha256 >/dev/null 2>&1 || fail "$layout: sha256sum -c rejects the odd names"
  done
  # What is printed is what coreutils prints: names with a line break escaped behind a
  # backslash, a backslash alone printed as it is.
  q hash -r -o names.sha256 names >/dev/null 2>&1
  sha256sum -c --strict names.sha256 >/dev/null 2>&1 || fail "sha256sum -c --strict rejects the odd names"
  out=$(q verify names.sha256 2>/dev/null)
  for want in 'names/back\slash.txt: OK' '\names/line\nbreak.txt: OK' 'names/back\/in.txt: OK' \
    '\names/two\\\\\nx: OK' 'names/sub/plain.txt: OK'; do
    echo "$out" | grep -qxF -- "$want" || fail "verify does not print \"$want\": $out"
  done
  diff <(sha256sum 'names/back\slash.txt' "names/line
break.txt") <(q hash 'names/back\slash.txt' "names/line
break.txt") >/dev/null || fail "hash of odd names differs from sha256sum's lines"
  # A list coreutils wrote verifies as coreutils verifies it.
  find names -type f -print0 | sort -z | xargs -0 sha256sum >coreutils.sha256
  out=$(q verify coreutils.sha256 2>/dev/null); status=$?
  [ $status -eq 0 ] && [ "$(echo "$out" | grep -c ': OK$')" -eq 5 ] ||
    fail "coreutils' list of odd names (exit $status): $out"
  # An unescaped line's backslash is a character: "sub\plain.txt" is no file here.
  echo "$(sha256sum names/sub/plain.txt | cut -d' ' -f1)  names\sub\plain.txt" >unescaped.sha256
  want=$(sha256sum -c unescaped.sha256 2>/dev/null); ws=$?
  got=$(q verify unescaped.sha256 2>/dev/null); gs=$?
  [ $gs -eq $ws ] && [ $gs -eq 1 ] || fail "an unescaped backslash: exit $gs, sha256sum -c exits $ws"
  echo "$got" | grep -qF 'FAILED open or read' || fail "an unescaped backslash is taken for a separator: $got"
  # The lists from Windows take a backslash for a separator: they refuse such a name.
  for format in sfv qvd fciv; do
    err=$(q hash -f "$format" -o "bs.$format" 'names/back\slash.txt' 2>&1 >/dev/null); status=$?
    [ $status -eq 1 ] && [ ! -e "bs.$format" ] && echo "$err" | grep -q "cannot be written in this format" ||
      fail "$format of a name with a backslash: exit $status, $err"
  done
  # ... and read one as a separator: an SFV list from Windows names names/sub/plain.txt.
  printf 'names\\sub\\plain.txt %s\r\n' "$(q hash -a crc32 names/sub/plain.txt | cut -d' ' -f1)" >win.sfv
  out=$(q verify win.sfv 2>/dev/null) && [ "$out" = "names/sub/plain.txt: OK" ] || fail "an SFV list from Windows: $out"
fi

# hash --update: lines already in a list stay byte for byte (comments, a last line without
# its break), new files follow in the list's layout, line end and encoding; the list is
# not one of its own files; with nothing new the file is not touched at all.
if have sha256sum && have iconv && [[ "${cli[-1]}" != *.exe ]]; then
  mkdir -p upd/sub && printf 1 >upd/a && printf 2 >upd/b && printf 3 >upd/sub/c && printf 4 >'upd/ lead'
  (cd upd && { echo '# kept'; sha256sum a; printf '%s' "$(sha256sum b)"; } >SHA256SUMS && sha256sum --tag a >tag.sha256 &&
    sha256sum -b a >bin.sha256 && { printf '\xff\xfe'; sha256sum a | sed 's/$/\r/' | iconv -f UTF-8 -t UTF-16LE; } >utf16.sha256 &&
    sha256sum a >reversed.sha256 && sed -i 's/  / /' reversed.sha256)
  cp upd/SHA256SUMS before
  out=$(q hash --update upd/SHA256SUMS -r upd 2>&1); status=$?
  [ $status -eq 0 ] && [ "$out" = "upd/SHA256SUMS: 6 added" ] || fail "--update: exit $status, said \"$out\""
  cmp -s before <(head -c "$(stat -c %s before)" upd/SHA256SUMS) || fail "--update changed the list's own bytes"
  grep -q 'SHA256SUMS$' <(tail -n +4 upd/SHA256SUMS) && fail "--update added the list to itself: $(cat upd/SHA256SUMS)"
  [ "$(cd upd && sha256sum -c --strict SHA256SUMS 2>/dev/null | grep -c ': OK$')" -eq 8 ] ||
    fail "sha256sum -c does not verify every file of the updated list: $(cat -A upd/SHA256SUMS)"
  touch -d '2001-01-01' upd/SHA256SUMS && stamp=$(stat -c '%Y %i %s' upd/SHA256SUMS)
  [ "$(q hash --update upd/SHA256SUMS -r upd 2>&1)" = "upd/SHA256SUMS: 0 added" ] || fail "--update without new files"
  [ "$(stat -c '%Y %i %s' upd/SHA256SUMS)" = "$stamp" ] || fail "--update without new files touched the list"
  # Each layout's new lines are its own: BSD, binary mark, UTF-16 with CR LF.
  q hash --update upd/tag.sha256 upd/b upd/sub >/dev/null 2>&1
  [ "$(grep -c '^SHA256 (.*) = [0-9a-f]\{64\}$' upd/tag.sha256)" -eq 3 ] || fail "--update of a BSD list: $(cat upd/tag.sha256)"
  q hash --update upd/bin.sha256 upd/b >/dev/null 2>&1
  [ "$(tail -n 1 upd/bin.sha256)" = "$(cd upd && sha256sum -b b)" ] || fail "--update of a binary list: $(cat upd/bin.sha256)"
  q hash --update upd/utf16.sha256 upd/b >/dev/null 2>&1
  [ "$(tail -c +3 upd/utf16.sha256 | iconv -f UTF-16LE -t UTF-8)" = "$(cd upd && sha256sum a b | sed 's/$/\r/')" ] ||
    fail "--update of a UTF-16 list: $(cat -A upd/utf16.sha256)"
  # Lists it cannot extend faithfully, and options that do not go with it, leave the list alone.
  cp upd/reversed.sha256 before
  expect_status 2 "--update of a reversed list" q hash --update upd/reversed.sha256 upd/b
  cmp -s before upd/reversed.sha256 || fail "--update changed a list it refused"
  expect_status 2 "--update of no list" q hash --update upd/none.sha256 upd/b
  expect_status 2 "--update with -o" q hash --update upd/SHA256SUMS -o x.sha256 upd/b
  expect_status 2 "--update with -a" q hash --update upd/SHA256SUMS -a md5 upd/b
fi

# verify --audit: besides the listed files' verdicts, the unlisted files under the list's
# folder are NEW, a missing file whose content is elsewhere is MOVED (each new file
# accounts for one), the lists themselves are no files of the folder; the counts follow.
if have sha256sum && [[ "${cli[-1]}" != *.exe ]]; then
  mkdir -p aud/sub && printf 1 >aud/kept && printf 2 >aud/changed && printf 3 >aud/old && printf 3 >aud/twin &&
    printf 5 >aud/gone && printf 6 >aud/sub/deep
  (cd aud && sha256sum kept changed old twin gone sub/deep >SHA256SUMS)
  [ "$(q verify --audit aud/SHA256SUMS 2>/dev/null)" = "$(printf '%s: OK\n' kept changed old twin gone sub/deep)" ] &&
    [[ "$(q verify --audit aud/SHA256SUMS 2>&1 >/dev/null)" == *"6 OK, 0 FAILED, 0 MISSING, 0 UNREADABLE, 0 NEW, 0 MOVED"* ]] ||
    fail "--audit of a kept folder: $(q verify --audit aud/SHA256SUMS 2>&1)"
  expect_status 0 "--audit of a kept folder" q verify --audit aud/SHA256SUMS
  printf 'x' >>aud/changed && mv aud/old aud/sub/moved && rm aud/twin aud/gone && printf 7 >aud/.hidden-new &&
    printf 6 >aud/sub/copy-of-deep && cp aud/SHA256SUMS aud/other.sha256
  want=$'kept: OK\nchanged: FAILED\nsub/deep: OK\n.hidden-new: NEW\nother.sha256: NEW\nsub/copy-of-deep: NEW\nMOVED: old -> sub/moved\ntwin: FAILED open or read\ngone: FAILED open or read'
  got=$(q verify --audit aud/SHA256SUMS 2>/dev/null); status=$?
  [ $status -eq 1 ] && [ "$(sort <<<"$got")" = "$(sort <<<"$want")" ] || fail "--audit (exit $status): $got"
  [[ "$(q verify --audit aud/SHA256SUMS 2>&1 >/dev/null)" == *"2 OK, 1 FAILED, 2 MISSING, 0 UNREADABLE, 3 NEW, 1 MOVED"* ]] ||
    fail "--audit counts: $(q verify --audit aud/SHA256SUMS 2>&1 >/dev/null)"
  # Named together, lists are no new files of their folder; --base names the folder.
  [ "$(q verify --audit aud/SHA256SUMS aud/other.sha256 2>/dev/null | grep -c NEW)" -eq 4 ] ||
    fail "--audit of two lists: $(q verify --audit aud/SHA256SUMS aud/other.sha256 2>&1)"
  mkdir -p audlist && (cd aud && sha256sum kept sub/deep) >audlist/kept.sha256
  [ "$(q verify --audit --base aud audlist/kept.sha256 2>/dev/null | grep -c NEW)" -eq 6 ] ||
    fail "--audit --base: $(q verify --audit --base aud audlist/kept.sha256 2>&1)"
fi

# --json: one strict JSON object per file and a summary; names that are not UTF-8 come
# back byte for byte from "name_base64", control characters are escaped; digests agree
# with sha256sum; verify's states tell missing from unreadable.
if have sha256sum && have python3 && [[ "${cli[-1]}" != *.exe ]]; then
  mkdir -p js && printf a >js/plain && printf b >$'js/not\xffutf8' && printf c >$'js/ctl\x01\ttab' && printf d >js/gone
  (cd js && sha256sum plain gone >SUMS.sha256) && rm js/gone
  q hash --json js/plain $'js/not\xffutf8' $'js/ctl\x01\ttab' js/none >json.out 2>/dev/null; status=$?
  [ $status -eq 1 ] || fail "hash --json with a missing file: exit $status"
  python3 - json.out <(cd js && sha256sum plain $'not\xffutf8' $'ctl\x01\ttab') <<'PY' || fail "hash --json: $(cat -A json.out)"
import base64, json, sys
lines = [json.loads(l) for l in open(sys.argv[1], encoding="utf-8")]
want = {}
for l in open(sys.argv[2], "rb"):
    digest, name = l.rstrip(b"\n").split(b"  ", 1)
    want[b"js/" + name] = digest.decode()
files, summary = lines[:-1], lines[-1]
assert summary == {"summary": {"hashed": 3, "failed": 1}}, summary
names = []
for f in files:
    name = base64.b64decode(f["name_base64"]) if "name_base64" in f else f["name"].encode()
    names.append(name)
    if name == b"js/none":
        assert f["error"] and "digests" not in f, f
    else:
        assert f["digests"] == {"sha256": want[name]} and f["size"] == 1, f
assert names == [b"js/plain", b"js/not\xffutf8", b"js/ctl\x01\ttab", b"js/none"], names
assert files[1]["name"] == "js/not\ufffdutf8", files[1]
PY
  printf x >>js/plain
  q verify --json --output-type HEX js/SUMS.sha256 >json.out 2>/dev/null; status=$?
  [ $status -eq 1 ] || fail "verify --json: exit $status"
  python3 - json.out <<'PY' || fail "verify --json: $(cat json.out)"
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1], encoding="utf-8")]
assert [(l["name"], l["state"]) for l in lines[:-1]] == [("plain", "FAILED"), ("gone", "MISSING")], lines
assert lines[0]["digests"]["sha256"].isupper() and lines[0]["digests"] != lines[0]["expected"], lines[0]
assert lines[-1] == {"summary": {"ok": 0, "failed": 1, "missing": 1, "unreadable": 0}}, lines[-1]
PY
fi

# The backup commands on every build, the Windows one under Wine too: a list kept up to
# date with --update, then audited as files come, go and move; --json that parses.
mkdir -p bk/sub && printf 1 >bk/a && printf 2 >bk/sub/b
q hash -r -f sha256_unix -o bk/list.sha256 bk >/dev/null 2>&1 || fail "a list to keep"
printf 3 >bk/new
out=$(q hash --update bk/list.sha256 -r bk 2>&1); status=$?
[ $status -eq 0 ] && [ "$out" = "bk/list.sha256: 1 added" ] || fail "--update (exit $status): $out"
out=$(q verify --audit bk/list.sha256 2>/dev/null); status=$?
[ $status -eq 0 ] && [ "$(grep -c ': OK$' <<<"$out")" -eq 3 ] || fail "--audit of a list kept up to date (exit $status): $out"
rm bk/a && mv bk/sub/b bk/moved && printf 4 >bk/c
out=$(q verify --audit bk/list.sha256 2>/dev/null); status=$?
[ $status -eq 1 ] && grep -qx 'c: NEW' <<<"$out" && grep -qx 'a: FAILED open or read' <<<"$out" &&
  grep -qx 'MOVED: sub[/\\]b -> moved' <<<"$out" || fail "--audit after changes (exit $status): $out"
if have python3; then
  out=$(q hash --json bk/new bk/none 2>/dev/null)
  python3 -c 'import json, sys; l = [json.loads(x) for x in sys.stdin]; assert l[-1] == {"summary": {"hashed": 1, "failed": 1}}, l' <<<"$out" ||
    fail "hash --json: $out"
fi

# Progress only on a terminal, or when asked for; never on standard output.
[ -z "$(q hash data/random.bin 2>&1 >/dev/null)" ] || fail "progress on standard error that is no terminal"
[ "$(q hash --progress data/random.bin 2>/dev/null)" = "$(q hash --no-progress data/random.bin 2>/dev/null)" ] ||
  fail "--progress changes standard output"

# Exit statuses and usage errors.
expect_status 1 "a missing file" q hash data/none.bin
expect_status 2 "an unreadable list" q verify data/none.md5
expect_status 1 "a list without one checksum line (as for sha256sum -c)" q verify data/random.bin
expect_status 2 "unknown option" q hash --frob data/random.bin
expect_status 2 "bad algorithm" q hash -a sha3 data/random.bin
expect_status 2 "bad number" q hash --offset ten data/random.bin
expect_status 2 "unknown list format" q hash -f zip -o x.zip data/random.bin
expect_status 0 "--help" q --help
for option in --algorithms --recursive --output --format --offset --length --output-type --update --audit \
  --follow --json --progress --no-progress --ignore-missing --quiet --status --strict --warn --base --encoding; do
  q --help | grep -q -- "$option" || fail "--help does not document $option"
  # The manual page beside the sources documents it too.
  grep -qF -- "\\fB$(sed 's/-/\\-/g' <<<"$option")\\fR" "$manual" ||
    fail "the manual page does not document $option"
done

if [ $failures -eq 0 ]; then echo "cli end to end: all passed"; else echo "cli end to end: $failures failed"; fi
[ $failures -eq 0 ]
