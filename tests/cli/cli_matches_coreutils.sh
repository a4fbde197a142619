#!/usr/bin/env bash
# quorvex-cli against coreutils on generated files: GNU lines that sha*sum -c accepts,
# and tagged lines equal to what the --tag option prints.
set -euo pipefail
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
head -c 0 /dev/zero >empty.bin
head -c 1000003 /dev/urandom >random.bin
printf 'abc' >'name with spaces.txt'
files=(empty.bin random.bin 'name with spaces.txt')

for alg in md5 sha1 sha224 sha256 sha384 sha512; do
  "$cli" hash -a "$alg" "${files[@]}" >"$alg.list"
  diff <("${alg}sum" "${files[@]}") "$alg.list"
  "${alg}sum" -c --quiet "$alg.list"
done
"$cli" hash -a md5,sha1,sha256 random.bin >tagged.txt
diff <(md5sum --tag random.bin; sha1sum --tag random.bin; sha256sum --tag random.bin) tagged.txt

if "$cli" hash -a nope random.bin 2>/dev/null; then echo "unknown algorithm accepted"; exit 1; fi
if "$cli" hash missing.bin 2>/dev/null; then echo "missing file reported as success"; exit 1; fi
echo "cli matches coreutils"
