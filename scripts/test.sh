#!/usr/bin/env bash
# Sets up the machine, builds every preset and runs every test: natively (Debug with
# sanitizers, then optimised) and under Wine from the i686 and the x86_64 builds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/setup.sh

presets=(linux linux-release win32 win64)
for preset in "${presets[@]}"; do
  echo "== build $preset (at ${SECONDS} s)"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done

# The threaded parts (calculator, hash team, task framework, folder listing, the window's
# calculation run) under ThreadSanitizer.
echo "== tsan (at ${SECONDS} s)"
cmake --preset tsan >/dev/null
cmake --build --preset tsan
tsan_status=0
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
for run in "tests/engine/queue_tests" "tests/engine/queue_tests portable" "tests/tasks/tasks_tests" \
  "tests/ui/ui_model_tests" "tests/engine/enumfolder_tests" "tests/shellext/shellext_core_tests"; do
  set -- $run
  QV_DIGEST_PORTABLE=$([ "${2:-}" = portable ] && echo 1 || echo 0) \
    "build/tsan/$1" --gtest_brief=1 || tsan_status=1
done
unset TSAN_OPTIONS

# Bounded fuzzing of the parsers that read files users bring; a finding fails the run.
echo "== fuzz (at ${SECONDS} s)"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
fuzz_status=0
for target in json checksum_lists textreader lng ksc lngdef_large command_line output_pane menu_lng virustotal; do
  mkdir -p "build/fuzz/corpus/$target"
  build/fuzz/fuzz/fuzz_$target -max_total_time=20 -artifact_prefix=build/fuzz/ \
    "build/fuzz/corpus/$target" "fuzz/corpus/$target" >"build/fuzz/fuzz_$target.log" 2>&1 || {
    tail -n 30 "build/fuzz/fuzz_$target.log"
    fuzz_status=1
  }
done

# Wine: a display exists before the first wine call (a wineserver started without one
# cannot open windows later), and one persistent wineserver serves the whole run.
export WINEPREFIX="$root/build/wineprefix" WINEDEBUG=-all
xvfb_pid=
cleanup() {
  wineserver -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  display=97
  while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
  Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=":$display"
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
fi
mkdir -p "$WINEPREFIX"
wineserver -p
cmake/wine-run.sh "$WINEPREFIX" cmd /c exit

status=0
for preset in "${presets[@]}"; do
  echo "== test $preset (at ${SECONDS} s)"
  ctest --preset "$preset" -j2 || status=1
done
[ $fuzz_status -eq 0 ] || { echo "fuzzing found a failing input (see build/fuzz)"; status=1; }
[ $tsan_status -eq 0 ] || { echo "ThreadSanitizer run failed (see == tsan above)"; status=1; }
exit $status
