#!/usr/bin/env bash
# Quorvex.exe (i686) under Wine on a virtual display, measured from outside:
#  - a folder of FILES empty files (default 100000) handed to a fresh program: time to a
#    listed and painted queue, the longest time the window did not answer, memory per record;
#  - a run over SMALL files of 4 KiB (default 20000): time through the window against
#    quorvex-cli.exe (the same engine, no window) on the same files, both under Wine;
#  - the output pane over the FILES records calculated, with SHA-1 and with all ten
#    algorithms: Select all of 1,000, 10,000 and every row to a filled, painted pane, Copy,
#    memory per character, and a run that selects every record at its end.
#   bench/run_window_bench.sh [FILES] [SMALL]
# With "list" first, only a SHA-256 list of LINES names that do not exist (default
# 1,000,000) opened from the command line: time to its rows, the longest time the window
# did not answer then and in the 10 s after (the files being looked up), memory per record;
# QV_BASELINE_EXE names another build's Quorvex.exe to measure beside.
#   bench/run_window_bench.sh list [LINES]
# With "folder" first, only the folder of FILES empty files listed into the window.
#   bench/run_window_bench.sh folder [FILES]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
mode=folders
if [ "${1:-}" = list ] || [ "${1:-}" = folder ]; then
  mode=$1
  shift
fi
files=${1:-100000}
small=${2:-20000}
cmake --preset win32 >/dev/null
targets=(Quorvex window_bench)
[ "$mode" = folders ] && targets+=(quorvex-cli)
cmake --build --preset win32 --target "${targets[@]}" >/dev/null
build=$root/build/win32

export WINEPREFIX=$root/build/wineprefix WINEDEBUG=-all
display=${QV_DISPLAY:-80}
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvex-window.XXXXXX")
trap 'kill $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
cmake/wine-run.sh "$WINEPREFIX" cmd /c exit
win() { echo "Z:$(echo "$1" | tr / '\\')"; }

if [ "$mode" = list ]; then
  lines=${1:-1000000}
  python3 - "$work/absent.sha256" "$lines" <<'PY'
import sys
with open(sys.argv[1], "w") as out:
    for i in range(int(sys.argv[2])):
        out.write("%064x *d%02d/f%07d.txt\n" % (i * 2654435761, i % 20, i))
PY
  for program in "$build/ui/win32/Quorvex.exe" ${QV_BASELINE_EXE:-}; do
    echo "== $lines lines of absent files, opened from the command line: $program"
    cmake/wine-run.sh "$WINEPREFIX" "$build/bench/win32/window_bench.exe" "$program" \
      "$(win "$work/absent.sha256")" "$lines" list || true
  done
  exit 0
fi

python3 - "$work" "$files" "$small" "$mode" <<'PY'
import os, sys
root, files, small = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
if sys.argv[4] == "folder":
    small = 0
for i in range(files):
    folder = os.path.join(root, "empty", "d%02d" % (i % 20))
    os.makedirs(folder, exist_ok=True)
    open(os.path.join(folder, "f%06d.txt" % i), "w").close()
for i in range(small):
    folder = os.path.join(root, "small", "d%02d" % (i % 20))
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "f%06d.bin" % i), "wb") as f:
        f.write(os.urandom(4096))
PY

echo "== $files empty files, listed into the window"
cmake/wine-run.sh "$WINEPREFIX" "$build/bench/win32/window_bench.exe" "$build/ui/win32/Quorvex.exe" \
  "$(win "$work/empty")" "$files"
[ "$mode" = folder ] && exit 0
cat "$work"/small/*/* >/dev/null
echo "== $small files of 4 KiB, SHA-1 (the default selection)"
cmake/wine-run.sh "$WINEPREFIX" "$build/bench/win32/window_bench.exe" "$build/ui/win32/Quorvex.exe" \
  "$(win "$work/small")" "$small" calculate
start=$(date +%s%N)
cmake/wine-run.sh "$WINEPREFIX" "$build/cli/quorvex-cli.exe" hash -r -a sha1 "$(win "$work/small")" >/dev/null
echo "quorvex-cli.exe hash -r -a sha1: $(( ($(date +%s%N) - start) / 1000000 )) ms (Wine start included)"
for algorithms in sha1 crc32,md5,ripemd160,sha1,sha224,sha256,sha384,sha512,sha512-224,sha512-256; do
  echo "== the output pane over $files calculated records: $algorithms"
  cmake/wine-run.sh "$WINEPREFIX" "$build/bench/win32/window_bench.exe" "$build/ui/win32/Quorvex.exe" \
    "$(win "$work/empty")" "$files" pane "$algorithms"
done
