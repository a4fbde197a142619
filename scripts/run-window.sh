#!/usr/bin/env bash
# Builds Quorvex.exe (32-bit Windows, installing what it needs) and starts it under Wine
# with FOLDER (default: engine/ of this clone) queued and calculated:
#   scripts/run-window.sh [FOLDER]
# On the user's display when there is one; otherwise on a virtual display, where the
# finished window is saved as build/screenshots/run-window.png and the program closed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
folder=$(cd "${1:-engine}" && pwd)
bash scripts/setup.sh >&2
for tool in import:imagemagick xwininfo:x11-utils; do
  command -v "${tool%%:*}" >/dev/null || apt-get install -y -qq --no-install-recommends "${tool#*:}" >/dev/null
done
cmake --preset win32 >/dev/null
cmake --build --preset win32 --target Quorvex >/dev/null
export WINEPREFIX=$root/build/wineprefix WINEDEBUG=-all
program=$root/build/win32/ui/win32/Quorvex.exe
target="Z:$(echo "$folder" | tr / '\\')"

if [ -n "${DISPLAY:-}" ] && xwininfo -root >/dev/null 2>&1; then
  exec wine "$program" /RECURSION "$target"
fi

display=70
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
export DISPLAY=":$display"
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
cmake/wine-run.sh "$WINEPREFIX" cmd /c exit >/dev/null 2>&1
wine "$program" /RECURSION "$target" >/dev/null 2>&1 &
wine_pid=$!
id=
for _ in $(seq 200); do
  id=$(xwininfo -root -tree | awk '/"Quorvex/ { print $1; exit }')
  [ -n "$id" ] && break
  sleep 0.1
done
sleep "${QV_RUN_SECONDS:-6}"
mkdir -p build/screenshots
import -window "${id:-root}" build/screenshots/run-window.png
pkill -f 'Quorvex\.exe' || true
wait "$wine_pid" 2>/dev/null || true
echo "No display: the window was shown on a virtual one, see build/screenshots/run-window.png"
