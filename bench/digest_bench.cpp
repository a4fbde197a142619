// Throughput of every digest algorithm fed the calculator's 131070-byte chunks, beside
// OpenSSL's EVP digest and zlib's crc32 measured in the same process. OpenSSL picks its
// code path from OPENSSL_ia32cap, so run once masked (its portable code) and once not.

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "uHash.h"

namespace {

constexpr std::size_t ChunkSize = 131070;

const std::vector<std::uint8_t>& Chunk() {
  static const std::vector<std::uint8_t> data = [] {
    std::vector<std::uint8_t> d(ChunkSize);
    std::uint32_t x = 2463534242u;
    for (auto& b : d) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      b = static_cast<std::uint8_t>(x);
    }
    return d;
  }();
  return data;
}

const THashTable<const char*> OpenSslNames = {nullptr,  "MD5",    "RIPEMD160", "SHA1",       "SHA224",
                                              "SHA256", "SHA384", "SHA512",    "SHA512-224", "SHA512-256"};

void BM_Quorvex(benchmark::State& AState, TNxHash AHash) {
  auto algo = CreateHashAlgorithm(AHash);
  algo->HashInit();
  for (auto _ : AState) algo->HashUpdate(Chunk().data(), Chunk().size());
  benchmark::DoNotOptimize(algo->HashFinalDigest());
  AState.SetBytesProcessed(static_cast<std::int64_t>(AState.iterations() * ChunkSize));
}

void BM_OpenSsl(benchmark::State& AState, TNxHash AHash) {
  EVP_MD* md = EVP_MD_fetch(nullptr, OpenSslNames[Ord(AHash)], nullptr);
  if (!md) {
    AState.SkipWithError("not available");
    return;
  }
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  EVP_DigestInit_ex(ctx, md, nullptr);
  for (auto _ : AState) EVP_DigestUpdate(ctx, Chunk().data(), Chunk().size());
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(ctx, out, &length);
  EVP_MD_CTX_free(ctx);
  EVP_MD_free(md);
  AState.SetBytesProcessed(static_cast<std::int64_t>(AState.iterations() * ChunkSize));
}

void BM_Zlib(benchmark::State& AState) {
  uLong crc = crc32(0, nullptr, 0);
  for (auto _ : AState) crc = crc32(crc, Chunk().data(), static_cast<uInt>(Chunk().size()));
  benchmark::DoNotOptimize(crc);
  AState.SetBytesProcessed(static_cast<std::int64_t>(AState.iterations() * ChunkSize));
}

// Collects each run's throughput for the closing table.
class TTableReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> Rates;  // benchmark name -> MB/s
  void ReportRuns(const std::vector<Run>& ARuns) override {
    ConsoleReporter::ReportRuns(ARuns);
    for (const Run& r : ARuns) {
      auto it = r.counters.find("bytes_per_second");
      if (it != r.counters.end() && !r.error_occurred) Rates[r.run_name.function_name] = it->second.value / 1e6;
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  for (int i = 0; i < HashCount; ++i) {
    const TNxHash h = HashAt(i);
    const std::string name(HashDisplayName(h));
    benchmark::RegisterBenchmark(("Quorvex/" + name).c_str(), BM_Quorvex, h)->MinTime(0.3);
    if (h == hshCrc32)
      benchmark::RegisterBenchmark("zlib/CRC-32", BM_Zlib)->MinTime(0.3);
    else
      benchmark::RegisterBenchmark(("OpenSSL/" + name).c_str(), BM_OpenSsl, h)->MinTime(0.3);
  }
  benchmark::Initialize(&argc, argv);
  TTableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  const char* mask = std::getenv("OPENSSL_ia32cap");
  std::printf("\nReference: OpenSSL %s, zlib %s; OPENSSL_ia32cap=%s\n", OpenSSL_version(OPENSSL_VERSION_STRING),
              zlibVersion(), mask ? mask : "(unset)");
  std::printf("| algorithm | Quorvex MB/s | reference MB/s | ratio |\n|---|---:|---:|---:|\n");
  for (int i = 0; i < HashCount; ++i) {
    const std::string name(HashDisplayName(HashAt(i)));
    const std::string reference = (HashAt(i) == hshCrc32 ? "zlib/" : "OpenSSL/") + name;
    const auto ours = reporter.Rates.find("Quorvex/" + name);
    const auto theirs = reporter.Rates.find(reference);
    if (ours == reporter.Rates.end() || theirs == reporter.Rates.end()) continue;
    std::printf("| %s | %.0f | %.0f (%s) | %.2f |\n", name.c_str(), ours->second, theirs->second,
                HashAt(i) == hshCrc32 ? "zlib" : "OpenSSL", ours->second / theirs->second);
  }
  benchmark::Shutdown();
  return 0;
}
