#!/usr/bin/env bash
# Odd file names, both tools on the same lists: for every list below, quorvex-cli verify
# prints on standard output what sha256sum -c prints (each name, escaped or as it is, and
# each verdict) and exits with its status; quorvex-cli hash prints sha256sum's lines. A
# name the file system cannot hold is skipped. Argument: the built quorvex-cli.
set -uo pipefail
cli=("$(realpath "$1")")
command -v sha256sum >/dev/null 2>&1 || { echo "cli coreutils names: no sha256sum, skipped"; exit 0; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

names=(' ' '  ' ' lead' '  two leading' 'trail ' $'\tlead tab' $'tab\tin' $'cr\rin' $'cr end\r' $'\rcr first'
  $'nl\nin' $'back\\slash' $'both\\\nx' '\' '\n' '*star' '* star' '?q' '?SHA256*x' '(par)' 'par)' ')' '(' 'eq = x'
  'SHA256 (x) = y' 'SHA256' '%HOME%' '#hash' ';semi' $'\xff\xfe not utf-8' $'caf\xc3\xa9' '..x' 'sp ace')
mkdir files
made=()
for name in "${names[@]}"; do
  if printf '%s' "$name" >"files/$name" 2>/dev/null; then made+=("$name"); else echo "skipped: $(printf '%q' "$name")"; fi
done
[ ${#made[@]} -gt 10 ] || fail "the file system held only ${#made[@]} of the names"

# Lists in every layout sha256sum -c reads, beside the files (which coreutils finds from
# the current folder, quorvex-cli from the list's), written before two files change.
cd files
sha256sum -- "${made[@]}" >gnu.sha256
sha256sum -b -- "${made[@]}" >binary.sha256
sha256sum --tag -- "${made[@]}" >tag.sha256
# The reversed layout (one blank, no mode character), the BSD variants with other
# spacing, CR LF line ends, blanks before the lines, and lines neither tool takes.
sed 's/^\(\\\?[0-9a-f]\{64\}\)  /\1 /' gnu.sha256 >reversed.sha256
sed 's/^\(\\\?\)SHA256 (/\1SHA256(/; s/) = \([0-9a-f]*\)$/)=\1/' tag.sha256 >tight.sha256
sed 's/) = \([0-9a-f]*\)$/)\t=\t\1/' tag.sha256 >tabs.sha256
sed 's/^\(\\\?\)SHA256 (/\1SHA256  (/' tag.sha256 >wide.sha256
sed 's/$/\r/' gnu.sha256 >crlf.sha256
sed 's/^/ \t/' tag.sha256 >indented.sha256
{ head -n 3 gnu.sha256; echo 'sha256 (x) = 00'; echo; echo ' '; head -n 3 tag.sha256 | sed 's/ = \(.*\)$/ = \1 /'
  tail -n 3 tag.sha256; } >mixed.sha256
cat gnu.sha256 tag.sha256 >SUMS  # no extension: the digest's length tells

printf 'changed' >>'(par)'
rm -f 'eq = x'

# Standard output and exit status of both; standard error's wording is each tool's own.
for list in gnu.sha256 binary.sha256 tag.sha256 reversed.sha256 tight.sha256 tabs.sha256 wide.sha256 crlf.sha256 \
  indented.sha256 mixed.sha256 SUMS; do
  for options in "" "--quiet" "--ignore-missing" "--strict"; do
    # shellcheck disable=SC2086
    want=$(sha256sum -c $options "$list" 2>/dev/null; echo "exit $?")
    # shellcheck disable=SC2086
    got=$("${cli[@]}" verify $options "$list" 2>/dev/null; echo "exit $?")
    [ "$got" = "$want" ] ||
      fail "verify $options $list differs from sha256sum -c:"$'\n'"$(diff <(echo "$want" | cat -A) <(echo "$got" | cat -A))"
  done
done

# The lines hash prints for the same names.
present=()
for name in "${made[@]}"; do [ -e "$name" ] && present+=("./$name"); done
diff <(sha256sum "${present[@]}" | cat -A) <("${cli[@]}" hash "${present[@]}" 2>/dev/null | cat -A) ||
  fail "hash prints other lines than sha256sum"

if [ $failures -eq 0 ]; then echo "cli coreutils names: all passed"; else echo "cli coreutils names: $failures failed"; fi
[ $failures -eq 0 ]
