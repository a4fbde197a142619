#!/usr/bin/env bash
# Many small files: quorvex-cli against rhash and sha256sum on a tree of FILES files of
# 4 KiB in 20 folders (default 20000), page cache warm. Every command runs QV_ROUNDS
# times (default 3), taking turns; the table shows each one's best and median time and
# its peak RSS.
#   bench/run_small_files_bench.sh [FILES]
# The build folder defaults to build/linux-release (QV_BUILD_DIR to change). QV_BASELINE_CLI
# names another quorvex-cli (say, one built from main) to measure in the same turns.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
files=${1:-20000}
rounds=${QV_ROUNDS:-3}
build=${QV_BUILD_DIR:-build/linux-release}
[ -f "$build/CMakeCache.txt" ] || cmake --preset linux-release -B "$build" >/dev/null
cmake --build "$build" --target quorvex-cli >/dev/null
cli=$(cd "$build/cli" && pwd)/quorvex-cli
for tool in rhash sha256sum xargs /usr/bin/time python3; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/setup.sh installs it)" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvex-small.XXXXXX")
trap 'rm -rf "$work"' EXIT
tree=$work/tree
python3 - "$tree" "$files" <<'PY'
import os, sys
root, count = sys.argv[1], int(sys.argv[2])
for i in range(count):
    folder = os.path.join(root, "d%02d" % (i % 20))
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "f%06d.bin" % i), "wb") as f:
        f.write(os.urandom(4096))
PY
cat "$tree"/*/* >/dev/null  # into the page cache

eight="crc32,md5,ripemd160,sha1,sha224,sha256,sha384,sha512"
names=(quorvex256 rhash256 sha256sum quorvex8 rhash8)
declare -A command
baseline=${QV_BASELINE_CLI:-}
if [ -n "$baseline" ]; then
  names+=(baseline256 baseline8)
  command[baseline256]="$baseline hash -r -a sha256 $tree"
  command[baseline8]="$baseline hash -r -a $eight $tree"
fi
command[quorvex256]="$cli hash -r -a sha256 $tree"
command[rhash256]="rhash -r --sha256 $tree"
command[sha256sum]="find $tree -type f -print0 | xargs -0 sha256sum"
command[quorvex8]="$cli hash -r -a $eight $tree"
command[rhash8]="rhash -r --crc32 --md5 --ripemd160 --sha1 --sha224 --sha256 --sha384 --sha512 $tree"

# Microseconds and peak KiB of one run.
run_once() {
  local start end
  # Some machines drop cached pages by the second: each command starts with the tree read.
  cat "$tree"/*/* >/dev/null
  start=$(date +%s%N)
  /usr/bin/time -f %M -o "$work/rss" bash -c "${command[$1]}" >"$work/out" 2>/dev/null
  end=$(date +%s%N)
  echo "$(( (end - start) / 1000 )) $(cat "$work/rss")"
}

# Every file hashed by both sides, or the comparison means nothing.
[ "$("$cli" hash -r -a sha256 "$tree" | wc -l)" -eq "$files" ] || { echo "quorvex-cli missed files" >&2; exit 1; }

source "$root/bench/take_turns.sh"
take_turns

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2fx", b / a }'; }
compare() { echo "| $1 | $(ratio "${best[$2]}" "${best[$3]}") | $(ratio "${median[$2]}" "${median[$3]}") |"; }
echo "Tree: $files files of 4 KiB in 20 folders, page cache warm; $rounds runs each, taking turns; $(nproc) cores"
echo
echo "| command | best s | median s | µs per file (median) | peak RSS (KiB) |"
echo "|---|---|---|---|---|"
for n in "${names[@]}"; do
  label=; [[ $n == baseline* ]] && label="(baseline) "
  awk -v l="${command[$n]//$work\//}" -v p="$label" -v b="${best[$n]}" -v m="${median[$n]}" -v f="$files" \
    -v k="${peak[$n]}" 'BEGIN { sub(/^[^ ]*quorvex-cli[^ ]*/, "quorvex-cli", l); l = p l
      printf "| %s | %.3f | %.3f | %.1f | %s |\n", l, b / 1e6, m / 1e6, m / f, k }'
done
echo
echo "| comparison | speed-up, best | speed-up, median |"
echo "|---|---|---|"
compare "quorvex-cli SHA-256 against rhash" quorvex256 rhash256
compare "quorvex-cli SHA-256 against sha256sum (find, xargs)" quorvex256 sha256sum
compare "quorvex-cli eight algorithms against rhash" quorvex8 rhash8
if [ -n "$baseline" ]; then
  compare "quorvex-cli SHA-256 against the baseline" quorvex256 baseline256
  compare "quorvex-cli eight algorithms against the baseline" quorvex8 baseline8
fi
