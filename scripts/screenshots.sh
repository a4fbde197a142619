#!/usr/bin/env bash
# Pictures of the program's windows for a person to look at: Quorvex.exe under Wine on a
# virtual display, in its main states, written to build/screenshots/*.png.
#   scripts/screenshots.sh
# Builds the i686 program first. The user settings of the Wine prefix are set aside for
# the run and put back afterwards.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
for tool in import:imagemagick xdotool:xdotool; do
  command -v "${tool%%:*}" >/dev/null || apt-get install -y -qq --no-install-recommends "${tool#*:}" >/dev/null
done
cmake --preset win32 >/dev/null
cmake --build --preset win32 --target Quorvex >/dev/null
program_dir=$root/build/win32/ui/win32
out=$root/build/screenshots
mkdir -p "$out"

export WINEPREFIX=$root/build/wineprefix WINEDEBUG=-all
xvfb_pid=
# A virtual display of its own; started again (on a free number) when it went away during
# the run, so that one lost display costs one picture, not every picture after it.
start_display() {
  display=90
  while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
  Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=":$display"
  for _ in $(seq 300); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
}
ensure_display() {
  xwininfo -root >/dev/null 2>&1 && return 0
  echo "screenshots: the virtual display $DISPLAY went away; starting another" >&2
  kill "$xvfb_pid" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  start_display
  wineserver -p
}
start_display

work=$(mktemp -d)
settings_dir=$WINEPREFIX/drive_c/users/${USER:-$(id -un)}/AppData/Roaming/Tarnwick/Quorvex
# The user's files of the prefix (the tests share it) are set aside and put back as they were.
user_files=("User Preferences.json" "Recent Lists")
# Only what this script started is ended: other Wine runs on the machine (a test run in
# another clone) go on. The wineserver of this prefix takes whatever a program left.
program_pid=
stop_program() {
  if [ -n "$program_pid" ]; then
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
    program_pid=
  fi
}
# The prefix's colours and scale as they were before the high-contrast and 150 % pictures.
restore_look() {
  if [ -f "$work/colors.reg" ]; then
    wine reg delete 'HKCU\Control Panel\Colors' /f >/dev/null 2>&1 || true
    wine reg import "$work/colors.reg" >/dev/null 2>&1 || true
    rm -f "$work/colors.reg"
  fi
  wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1 || true
}
cleanup() {
  stop_program
  restore_look
  wine reg delete 'HKCU\Software\Wine\AppDefaults\Quorvex.exe' /f >/dev/null 2>&1 || true
  wineserver -k 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$program_dir/he-IL"
  for file in "${user_files[@]}"; do
    rm -f "$settings_dir/$file"
    if [ -f "$work/saved/$file" ]; then mv "$work/saved/$file" "$settings_dir/$file"; fi
  done
  rm -rf "$work"
}
trap cleanup EXIT
wineserver -k 2>/dev/null || true
wineserver -p
cmake/wine-run.sh "$WINEPREFIX" cmd /c exit
mkdir -p "$settings_dir"
mkdir -p "$work/saved"
for file in "${user_files[@]}"; do
  if [ -f "$settings_dir/$file" ]; then mv "$settings_dir/$file" "$work/saved/$file"; fi
done
settings() { printf '%s' "$1" >"$settings_dir/User Preferences.json"; }

# Starts the program with ARGS and sets id to its first window once that is there.
start() { # args...
  ensure_display
  wine "$program_dir/Quorvex.exe" "$@" >/dev/null 2>&1 &
  program_pid=$!
  id=
  for _ in $(seq 100); do
    id=$(xwininfo -root -tree 2>/dev/null | awk '/"Quorvex/ { print $1; exit }' || true)
    [ -n "$id" ] && break
    sleep 0.1
  done
}
# The main window of the program started with ARGS, SECONDS after it appeared; with
# HOVER="x y" the mouse rests there (window coordinates) first; with PANE_KEYS the output
# pane is clicked and the keys are typed in it; WHOLE_SCREEN=1 takes the screen with every
# window on it.
shot() { # name seconds args...
  local name=$1 seconds=$2
  shift 2
  start "$@"
  sleep "$seconds"
  if [ -n "${HOVER:-}" ] && [ -n "$id" ]; then
    xdotool mousemove --window "$id" $HOVER
    sleep 1
  fi
  if [ -n "${PANE_KEYS:-}" ] && [ -n "$id" ]; then
    local HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$id" | grep '^HEIGHT=')"
    xdotool mousemove --window "$id" 200 $((HEIGHT - 90)) click 1
    sleep 0.5
    xdotool key $PANE_KEYS
    sleep 1
  fi
  if [ -n "$id" ] && [ -z "${WHOLE_SCREEN:-}" ]; then
    import -window "$id" "$out/$name.png" || echo "screenshots: $name was not taken" >&2
  else
    import -window root "$out/$name.png" || echo "screenshots: $name was not taken" >&2
  fi
  stop_program
  sleep 1
}
# A window that the main window opens on KEYS (typed one after another), titled TITLE;
# with PAGES > 1 the arrow key turns its tab pages and each page is taken.
opened() { # name title pages keys...
  local name=$1 title=$2 pages=$3
  shift 3
  start
  sleep 2
  for key in "$@"; do
    xdotool key "$key"
    sleep 0.7
  done
  local dialog=
  for _ in $(seq 50); do
    dialog=$(xwininfo -root -tree 2>/dev/null | awk -v t="\"$title\"" 'index($0, t) { print $1; exit }' || true)
    [ -n "$dialog" ] && break
    sleep 0.1
  done
  sleep 1
  for page in $(seq "$pages"); do
    if [ -n "$dialog" ]; then import -window "$dialog" "$out/$name-$page.png" || echo "screenshots: $name-$page was not taken" >&2; fi
    xdotool key Right
    sleep 0.7
  done
  stop_program
  sleep 1
}
win() { echo "Z:$(echo "$work/$1" | tr / '\\')"; }

mkdir -p "$work/data"
printf 'abc' >"$work/data/abc.txt"
head -c 3000000 /dev/urandom >"$work/data/random.bin"
: >"$work/data/empty.txt"
printf 'checked' >"$work/data/matching.txt"
printf 'changed' >"$work/data/changed.txt"
(cd "$work/data" && sha256sum matching.txt >list.sha256 &&
  echo "0000000000000000000000000000000000000000000000000000000000000000  changed.txt" >>list.sha256)
truncate -s 3G "$work/data/large.iso"
mkdir -p "$work/data/many"
for i in $(seq -w 1 600); do printf '%s' "$i" >"$work/data/many/file-$i.txt"; done

settings '{"ui": {"main_window": {"auto_select_files": false}}}'
shot empty 2
shot queue 4 "$(win data/list.sha256)" "$(win data/abc.txt)" "$(win data/random.bin)" "$(win data/empty.txt)" \
  "$(win data/missing.txt)"
# Every record selected when the run ends: the output pane shows their text.
settings '{"ui": {"main_window": {"auto_select_files": true}}}'
shot output 4 "$(win data/list.sha256)" "$(win data/abc.txt)"
# A long selection, its pane scrolled to the end with the keyboard.
PANE_KEYS="ctrl+End Page_Up" shot output-scrolled 6 "$(win data/many)"
# In German, and right to left (the pane's paths and digests still read left to right).
settings '{"ui": {"locale": "de-DE", "main_window": {"auto_select_files": true}}}'
shot output-german 4 "$(win data/list.sha256)" "$(win data/abc.txt)"
cp -r tests/data/locale/he-IL "$program_dir/he-IL"
settings '{"ui": {"locale": "he-IL", "main_window": {"auto_select_files": true}}}'
shot output-right-to-left 4 "$(win data/list.sha256)" "$(win data/abc.txt)"
rm -rf "$program_dir/he-IL"  # only the pictures in that language see it
settings '{"ui": {"main_window": {"auto_select_files": false}}}'
# A listing long enough for the busy window over the main one: the system's /usr tree.
WHOLE_SCREEN=1 shot busy 2.5 /RECURSION 'Z:\usr'
# The mouse on the first card's SHA-256 badge shows that digest in place of the name.
HOVER="30 98" shot hover 4 "$(win data/list.sha256)"
settings '{"hashes": ["crc32", "md5", "ripemd160", "sha1", "sha224", "sha256", "sha384", "sha512", "sha512-224", "sha512-256"], "ui": {"main_window": {"auto_select_files": false}}}'
shot running 3 "$(win data/abc.txt)" "$(win data/large.iso)" "$(win data/random.bin)"
# The preferences' four pages, with the context-menu button that a present extension shows.
settings '{"ui": {"main_window": {"auto_select_files": false}}}'
# Empty stand-ins for the extension files, removed afterwards: only their presence counts.
placeholders=
for dll in QuorvexMenu64.dll QuorvexMenu.dll; do
  if [ ! -e "$program_dir/$dll" ]; then
    : >"$program_dir/$dll"
    placeholders="$placeholders $program_dir/$dll"
  fi
done
opened preferences Preferences 4 alt+e f
opened troubleshooting "Troubleshooting information" 1 alt+h Down Return
opened about "About Quorvex" 2 alt+h End Return
opened folder-browser "Select folder" 1 alt+f Return Down Return
# Systems before Vista have the program's own association window: Wine reports XP to the
# program, and the preferences' "Associate file types" (the third tab stop) opens it.
wine reg add 'HKCU\Software\Wine\AppDefaults\Quorvex.exe' /v Version /d winxp /f >/dev/null 2>&1
opened associate-file-types-xp "Associate file types" 1 alt+e f Tab Tab Tab space
wine reg delete 'HKCU\Software\Wine\AppDefaults\Quorvex.exe' /v Version /f >/dev/null 2>&1
# The portable set-up start shows its window alone (nothing is written until OK).
shot portable-setup 2 /SETUP /PORTABLE
for placeholder in $placeholders; do rm -f "$placeholder"; done
# Right to left: the test fixture's language beside the program.
cp -r tests/data/locale/he-IL "$program_dir/he-IL"
settings '{"ui": {"locale": "he-IL", "main_window": {"auto_select_files": false}}}'
shot right-to-left 4 "$(win data/abc.txt)" "$(win data/missing.txt)"
# In German with the queue's filter bar: the longer captions fit.
settings '{"ui": {"locale": "de-DE", "main_window": {"auto_select_files": false}}}'
shot queue-german 4 "$(win data/list.sha256)" "$(win data/abc.txt)" "$(win data/missing.txt)"
settings '{"ui": {"main_window": {"auto_select_files": false}}}'
# High contrast (the colours of the black scheme) and 150 % (144 dots per inch): both are
# the prefix's settings, read when its programs start; its own come back afterwards.
restart_wine() { wineserver -k 2>/dev/null || true; wineserver -p; }
wine reg export 'HKCU\Control Panel\Colors' "$work/colors.reg" /y >/dev/null 2>&1
high_contrast=(Background "0 0 0" Window "0 0 0" WindowText "255 255 255" WindowFrame "255 255 255"
  ButtonFace "0 0 0" ButtonText "255 255 255" ButtonHilight "255 255 255" ButtonLight "255 255 255"
  ButtonShadow "128 128 128" ButtonDkShadow "255 255 255" GrayText "63 242 63" Hilight "26 235 255"
  HilightText "0 0 0" HotTrackingColor "255 255 0" Menu "0 0 0" MenuText "255 255 255" MenuBar "0 0 0"
  InfoWindow "0 0 0" InfoText "255 255 255" Scrollbar "0 0 0" ActiveBorder "255 255 255"
  ActiveTitle "0 0 0" TitleText "255 255 255")
for ((i = 0; i < ${#high_contrast[@]}; i += 2)); do
  wine reg add 'HKCU\Control Panel\Colors' /v "${high_contrast[i]}" /d "${high_contrast[i + 1]}" /f >/dev/null 2>&1
done
restart_wine
shot high-contrast 4 "$(win data/list.sha256)" "$(win data/abc.txt)" "$(win data/missing.txt)"
shot high-contrast-empty 2
restore_look
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
restart_wine
shot dpi-150 4 "$(win data/list.sha256)" "$(win data/abc.txt)" "$(win data/missing.txt)"
WHOLE_SCREEN=1 shot dpi-150-busy 2.5 /RECURSION 'Z:\usr'
restore_look
restart_wine
# The tool dialogs, the details dialog and the algorithm list as their window tests leave
# them (left to right and right to left).
cmake --build --preset win32 --target ui_window_tests >/dev/null
ensure_display
QV_SCREENSHOT_DIR=$(winepath -w "$out") wine build/win32/tests/ui/ui_window_tests.exe --gtest_filter='ToolDialogs*:TwoSleepers.OneRow*:AssociationWindow.Ticked*' \
  >/dev/null 2>&1 || echo "the tool dialogs' window tests failed" >&2
# The VirusTotal dialog against the local imitation of the service: progress, results,
# an error, the upload offer and the upload under way.
cmake --build --preset win32 --target virustotal_dialog_tests >/dev/null
QV_SCREENSHOT_DIR=$(winepath -w "$out") wine build/win32/tests/ui/virustotal_dialog_tests.exe \
  >/dev/null 2>&1 || echo "the VirusTotal dialog's window tests failed" >&2
for picture in "$out"/*.bmp; do
  [ -e "$picture" ] && convert "$picture" "${picture%.bmp}.png" && rm "$picture"
done
ls "$out"
