#!/bin/sh
# Runs a Windows program under Wine in the given prefix, creating the prefix first
# when needed (once, even when several tests start at the same time).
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
exec wine "$@"
