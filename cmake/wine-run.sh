#!/bin/sh
# Runs a Windows program under Wine in the given prefix, creating the prefix first
# when needed (once, even when several tests start at the same time).
#
# The program's standard output and error go to files that are printed once it ends.
# Wine starts processes of its own on the side (services, the desktop window's process,
# helpers a program asks for) that live on until the wineserver ends and inherit the
# standard error of the program that caused them; had that been the caller's pipe, a
# caller that reads to the end of it (CTest, "$(...)", "| tee") would wait for them too.
set -e
prefix=$1
shift
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$prefix/.quorvex-ready" ]; then
  mkdir -p "$(dirname "$prefix")"
  (
    flock 9
    if [ ! -f "$prefix/.quorvex-ready" ]; then
      wineboot -i >/dev/null 2>&1
      # A crash must fail the test, not wait for someone to close a dialog.
      wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
      touch "$prefix/.quorvex-ready"
    fi
  ) 9>"$prefix.lock"
fi
out=$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX")
err=$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX")
trap 'rm -f "$out" "$err"' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
status=0
wine "$@" >"$out" 2>"$err" || status=$?
cat "$out"
cat "$err" >&2
exit $status
