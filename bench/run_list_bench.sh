#!/usr/bin/env bash
# Long checksum lists: quorvex-cli against sha256sum -c and rhash -c, page cache warm.
#   absent:  a SHA-256 list of LINES lines (default 1000000) naming files that are not
#            there, checked with --ignore-missing: the cost of reading the list alone.
#   present: a SHA-256 list of FILES small files (default 200000, 1 KiB in 100 folders)
#            that are all there.
#   save:    the present files hashed into a list (quorvex-cli hash -o, sha256sum >).
# Every command runs QV_ROUNDS times (default 3), taking turns; the table shows each one's
# best and median time and its peak RSS.
#   bench/run_list_bench.sh [LINES [FILES]]
# The build folder defaults to build/linux-release (QV_BUILD_DIR to change). QV_BASELINE_CLI
# names another quorvex-cli (say, one built from main) to measure in the same turns.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
lines=${1:-1000000}
files=${2:-200000}
rounds=${QV_ROUNDS:-3}
build=${QV_BUILD_DIR:-build/linux-release}
[ -f "$build/CMakeCache.txt" ] || cmake --preset linux-release -B "$build" >/dev/null
cmake --build "$build" --target quorvex-cli >/dev/null
cli=$(cd "$build/cli" && pwd)/quorvex-cli
for tool in rhash sha256sum /usr/bin/time python3; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/setup.sh installs it)" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvex-lists.XXXXXX")
trap 'rm -rf "$work"' EXIT
python3 - "$work" "$lines" "$files" <<'PY'
import hashlib, os, sys
work, lines, files = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
with open(os.path.join(work, "absent.sha256"), "w") as f:
    for i in range(lines):
        name = "d%03d/file-%07d.bin" % (i % 1000, i)
        f.write("%s  %s\n" % (hashlib.sha256(name.encode()).hexdigest(), name))
tree = os.path.join(work, "tree")
with open(os.path.join(tree + ".sha256"), "w") as f:
    for i in range(files):
        name = "d%02d/f%06d.bin" % (i % 100, i)
        path = os.path.join(tree, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        data = os.urandom(1024)
        with open(path, "wb") as g:
            g.write(data)
        f.write("%s  %s\n" % (hashlib.sha256(data).hexdigest(), name))
PY
mv "$work/tree.sha256" "$work/tree/present.sha256"
tree=$work/tree
warm() { cat "$work/absent.sha256" "$tree/present.sha256" >/dev/null; find "$tree" -name '*.bin' -exec cat {} + >/dev/null; }
warm

names=(qv_absent sum_absent rhash_absent qv_present sum_present rhash_present qv_save sum_save)
declare -A command
baseline=${QV_BASELINE_CLI:-}
if [ -n "$baseline" ]; then
  names+=(base_absent base_present base_save)
  command[base_absent]="$baseline verify --ignore-missing $work/absent.sha256"
  command[base_present]="cd $tree && $baseline verify present.sha256"
  command[base_save]="cd $tree && $baseline hash -r -a sha256 -o $work/saved.sha256 d??"
fi
command[qv_absent]="$cli verify --ignore-missing $work/absent.sha256"
command[sum_absent]="sha256sum -c --ignore-missing $work/absent.sha256"
command[rhash_absent]="rhash -c --skip-ok $work/absent.sha256"
command[qv_present]="cd $tree && $cli verify present.sha256"
command[sum_present]="cd $tree && sha256sum -c present.sha256"
command[rhash_present]="cd $tree && rhash -c present.sha256"
command[qv_save]="cd $tree && $cli hash -r -a sha256 -o $work/saved.sha256 d??"
command[sum_save]="cd $tree && find d?? -type f -print0 | xargs -0 sha256sum >$work/saved.sha256"

# Microseconds and peak KiB of one run. The exit code is not looked at: absent files fail
# rhash -c, and every run of a kind must do the same work, which the check below makes sure of.
run_once() {
  local start end
  start=$(date +%s%N)
  /usr/bin/time -f %M -o "$work/rss" bash -c "${command[$1]}" >"$work/out" 2>/dev/null || true
  end=$(date +%s%N)
  echo "$(( (end - start) / 1000 )) $(tail -1 "$work/rss")"
}

# Both sides verify every present file, or the comparison means nothing.
(cd "$tree" && "$cli" verify present.sha256 | grep -c ': OK$' | grep -qx "$files") ||
  { echo "quorvex-cli did not verify every file" >&2; exit 1; }

source "$root/bench/take_turns.sh"
take_turns

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2fx", a / b }'; }
compare() { echo "| $1 | $(ratio "${best[$2]}" "${best[$3]}") | $(ratio "${median[$2]}" "${median[$3]}") |"; }
echo "Lists: $lines lines of absent files; $files present files of 1 KiB in 100 folders; page cache warm;"
echo "$rounds runs each, taking turns; $(nproc) cores"
echo
echo "| command | best s | median s | peak RSS (KiB) |"
echo "|---|---|---|---|"
for n in "${names[@]}"; do
  label=; [[ $n == base_* ]] && label="(baseline) "
  awk -v l="${command[$n]//$work\//}" -v p="$label" -v b="${best[$n]}" -v m="${median[$n]}" -v k="${peak[$n]}" \
    'BEGIN { gsub(/[^ ]*quorvex-cli/, "quorvex-cli", l); l = p l
      printf "| %s | %.3f | %.3f | %s |\n", l, b / 1e6, m / 1e6, k }'
done
echo
echo "| comparison (time of quorvex-cli / time of the other) | best | median |"
echo "|---|---|---|"
compare "verify, files absent, against sha256sum -c --ignore-missing" qv_absent sum_absent
compare "verify, files absent, against rhash -c" qv_absent rhash_absent
compare "verify, files present, against sha256sum -c" qv_present sum_present
compare "verify, files present, against rhash -c" qv_present rhash_present
compare "save, against sha256sum" qv_save sum_save
if [ -n "$baseline" ]; then
  compare "verify, files absent, against the baseline" qv_absent base_absent
  compare "verify, files present, against the baseline" qv_present base_present
  compare "save, against the baseline" qv_save base_save
fi
