#!/usr/bin/env bash
# Digest throughput against OpenSSL and zlib: first with OpenSSL's SHA extensions,
# AVX and AVX2 masked off (its portable x86-64 code), then unmasked.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cmake --preset linux-release >/dev/null
cmake --build --preset linux-release --target digest_bench >/dev/null
bench=build/linux-release/bench/digest_bench
echo "## OpenSSL portable code"
OPENSSL_ia32cap="~0x1000020000000000:~0x20010128" "$bench" "$@" 2>/dev/null | sed -n '/^Reference/,$p'
echo
echo "## OpenSSL unmasked"
"$bench" "$@" 2>/dev/null | sed -n '/^Reference/,$p'
