#!/usr/bin/env bash
# Digest throughput against the libraries installed here, in two runs of one program:
# first ours and OpenSSL's portable code (QV_DIGEST_PORTABLE=1, OpenSSL's SHA
# extensions, AVX and AVX2 masked), then each on the best path it has.
#   QV_BUILD_DIR=build/simd-release bench/run_digest_bench.sh [benchmark options]
# Without options each benchmark runs three times and the tables show the medians.
# The build folder defaults to build/linux-release and is configured with the
# linux-release preset when it does not exist yet.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=${QV_BUILD_DIR:-build/linux-release}
[ -f "$build/CMakeCache.txt" ] || cmake --preset linux-release -B "$build" >/dev/null
cmake --build "$build" --target digest_bench >/dev/null
bench=$build/bench/digest_bench
[ $# -gt 0 ] || set -- --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
echo "## Portable code"
QV_DIGEST_PORTABLE=1 OPENSSL_ia32cap="~0x1000020000000000:~0x20010128" "$bench" "$@" 2>/dev/null |
  sed -n '/^References/,$p'
echo
echo "## Best path of each"
"$bench" "$@" 2>/dev/null | sed -n '/^References/,$p'
