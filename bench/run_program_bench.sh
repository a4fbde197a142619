#!/usr/bin/env bash
# The whole program against the command-line tools installed here, on one file in the
# page cache: quorvex-cli with the eight algorithms rhash knows against rhash, with all
# ten alone, and with SHA-256 alone against OpenSSL and sha256sum. Every command runs
# QV_ROUNDS times (default 3), the commands taking turns so that drift of the machine
# spreads over all of them; the table shows each one's best time.
#   bench/run_program_bench.sh [SIZE_MIB]        (default 2048)
# Peak memory is the maximum resident set; the calculator's share is quorvex-cli's
# peak while hashing less its peak when it starts and stops without hashing
# (--version).
# The build folder defaults to build/linux-release (QV_BUILD_DIR to change).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
size_mib=${1:-2048}
rounds=${QV_ROUNDS:-3}
build=${QV_BUILD_DIR:-build/linux-release}
[ -f "$build/CMakeCache.txt" ] || cmake --preset linux-release -B "$build" >/dev/null
cmake --build "$build" --target quorvex-cli >/dev/null
cli=$(cd "$build/cli" && pwd)/quorvex-cli
for tool in rhash openssl sha256sum /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/setup.sh installs it)" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvex-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
data=$work/data.bin
head -c "$((size_mib * 1024 * 1024))" /dev/urandom >"$data"
cat "$data" >/dev/null  # into the page cache

rhash_eight="crc32,md5,ripemd160,sha1,sha224,sha256,sha384,sha512"
names=(quorvex8 rhash8 quorvex10 quorvex256 openssl256 sha256sum)
declare -A command
command[quorvex8]="$cli hash -a $rhash_eight"
command[rhash8]="rhash --crc32 --md5 --ripemd160 --sha1 --sha224 --sha256 --sha384 --sha512"
command[quorvex10]="$cli hash -a all"
command[quorvex256]="$cli hash -a sha256"
command[openssl256]="openssl dgst -sha256"
command[sha256sum]="sha256sum"

# Seconds and peak KiB of one run of command $1 with the arguments that follow.
run_once() {
  local start end name=$1
  shift
  start=$(date +%s%N)
  /usr/bin/time -f %M -o "$work/rss" ${command[$name]} "$@" >"$work/out" 2>/dev/null
  end=$(date +%s%N)
  echo "$(( (end - start) / 1000 )) $(cat "$work/rss")"
}

# The same digest from both sides, or the comparison means nothing.
ours=$("$cli" hash -a sha256 "$data" | cut -d' ' -f1)
theirs=$(sha256sum "$data" | cut -d' ' -f1)
[ "$ours" = "$theirs" ] || { echo "SHA-256 differs: $ours against $theirs" >&2; exit 1; }

declare -A best peak
for ((r = 0; r < rounds; ++r)); do
  for n in "${names[@]}"; do
    read -r micros kib < <(run_once "$n" "$data")
    if [ -z "${best[$n]:-}" ] || [ "$micros" -lt "${best[$n]}" ]; then best[$n]=$micros; fi
    if [ -z "${peak[$n]:-}" ] || [ "$kib" -gt "${peak[$n]}" ]; then peak[$n]=$kib; fi
  done
done
command[baseline]=$cli
read -r _ baseline < <(run_once baseline --version)

mbps() { awk -v m="$size_mib" -v us="$1" 'BEGIN { printf "%.0f", m * 1048576 / us }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2fx", b / a }'; }

echo "File: $size_mib MiB in the page cache; best of $rounds runs; $(nproc) cores"
echo
echo "| command | seconds | MB/s | peak RSS (KiB) |"
echo "|---|---|---|---|"
for n in "${names[@]}"; do
  awk -v l="${command[$n]/#$cli/quorvex-cli}" -v us="${best[$n]}" -v mb="$(mbps "${best[$n]}")" -v k="${peak[$n]}" \
    'BEGIN { printf "| %s | %.2f | %s | %s |\n", l, us / 1e6, mb, k }'
done
echo
echo "| comparison | speed-up |"
echo "|---|---|"
echo "| eight algorithms: quorvex-cli against rhash | $(ratio "${best[quorvex8]}" "${best[rhash8]}") |"
echo "| SHA-256: quorvex-cli against openssl dgst | $(ratio "${best[quorvex256]}" "${best[openssl256]}") |"
echo "| SHA-256: quorvex-cli against sha256sum | $(ratio "${best[quorvex256]}" "${best[sha256sum]}") |"
echo
worst=0
for n in quorvex8 quorvex10 quorvex256; do [ "${peak[$n]}" -gt "$worst" ] && worst=${peak[$n]}; done
echo "quorvex-cli peak above its baseline (--version, $baseline KiB): $((worst - baseline)) KiB"
