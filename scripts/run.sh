#!/usr/bin/env bash
# Builds the native command-line tool (installing what it needs) and runs it:
#   scripts/run.sh hash -a sha256,md5 FILE...
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh" --native >&2
(cd "$root" && cmake --preset linux-release >/dev/null && cmake --build --preset linux-release --target quorvex-cli >/dev/null)
exec "$root/build/linux-release/cli/quorvex-cli" "$@"
