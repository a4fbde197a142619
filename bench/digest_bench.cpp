// Throughput of every digest algorithm fed the calculator's 131070-byte chunks, beside
// the libraries installed here measured in the same process: OpenSSL's EVP digests,
// libgcrypt, zlib's and libdeflate's crc32. OpenSSL picks its code path from
// OPENSSL_ia32cap and ours from QV_DIGEST_PORTABLE, so the script runs this once with
// both on their portable code and once on the best each has.
//
// With --benchmark_repetitions the tables take each benchmark's median.
//
// A second table shares one message schedule between siblings (SHA-224 with SHA-256,
// the SHA-512 variants) against hashing them one after another.

#include <benchmark/benchmark.h>
#include <gcrypt.h>
#include <libdeflate.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "uCpuFeatures.h"
#include "uHash.h"
#include "uHashLanes.h"

namespace {

// Every benchmark hashes this many bytes per iteration, and SetRate multiplies the iteration count
// by the same constant, so the work done and the rate reported always change together.
constexpr std::size_t ChunkSize = 131070;

const std::vector<std::uint8_t>& Chunk() {
  // Built once on first use as a function-local static, with a fixed-seed 32-bit xorshift (shifts
  // 13, 17, 5), so every benchmark and every library hashes byte-for-byte the same input across
  // runs.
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

// Google Benchmark turns this byte count into the bytes_per_second counter that TTableReporter
// reads; for example, 1000 iterations record 131,070,000 bytes.
void SetRate(benchmark::State& AState) {
  AState.SetBytesProcessed(static_cast<std::int64_t>(AState.iterations() * ChunkSize));
}

// Indexed by Ord of the hash, in the same order as GcryptIds; the slot that lines up with
// GcryptIds' CRC-32 is null, because Libraries never pairs CRC-32 with OpenSSL.
const THashTable<const char*> OpenSslNames = {nullptr,  "MD5",    "RIPEMD160", "SHA1",       "SHA224",
                                              "SHA256", "SHA384", "SHA512",    "SHA512-224", "SHA512-256"};
const THashTable<int> GcryptIds = {GCRY_MD_CRC32,  GCRY_MD_MD5,    GCRY_MD_RMD160, GCRY_MD_SHA1,
                                   GCRY_MD_SHA224, GCRY_MD_SHA256, GCRY_MD_SHA384, GCRY_MD_SHA512,
                                   GCRY_MD_SHA512_224, GCRY_MD_SHA512_256};

// Init and final digest sit outside the timed loop, so only HashUpdate is measured; this uses
// whichever code path CreateHashAlgorithm picks by default.
void BM_Quorvex(benchmark::State& AState, TNxHash AHash) {
  auto algo = CreateHashAlgorithm(AHash);
  algo->HashInit();
  for (auto _ : AState) algo->HashUpdate(Chunk().data(), Chunk().size());
  benchmark::DoNotOptimize(algo->HashFinalDigest());
  SetRate(AState);
}

// Like BM_Quorvex, but forced onto a named provider; RegisterAll only registers usable providers
// other than the one in use.
void BM_Path(benchmark::State& AState, TNxHash AHash, std::string AProvider) {
  auto algo = CreateHashAlgorithm(AHash, AProvider);
  algo->HashInit();
  for (auto _ : AState) algo->HashUpdate(Chunk().data(), Chunk().size());
  benchmark::DoNotOptimize(algo->HashFinalDigest());
  SetRate(AState);
}

// One unit computes every hash in the set over the same bytes; a null result means the provider
// cannot serve this set, and the skipped run carries an error, so the reporter records no rate for
// it.
void BM_Lanes(benchmark::State& AState, TNxHashes AHashes, std::string AProvider) {
  auto lanes = CreateHashLanes(AHashes, AProvider);
  if (!lanes) {
    AState.SkipWithError("not available");
    return;
  }
  lanes->HashInit();
  for (auto _ : AState) lanes->HashUpdate(Chunk().data(), Chunk().size());
  TNxDigestValues values;
  lanes->HashFinal(values);
  // Only the first digest is kept alive, which is enough to stop the updates being optimised away.
  benchmark::DoNotOptimize(values.Digest(*AHashes.begin()));
  SetRate(AState);
}

void BM_OpenSsl(benchmark::State& AState, TNxHash AHash) {
  // A null library context uses OpenSSL's default providers; if the name cannot be fetched, the
  // benchmark is skipped instead of crashing.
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
  // Finalisation happens after the timed loop, matching the other benchmarks.
  EVP_DigestFinal_ex(ctx, out, &length);
  EVP_MD_CTX_free(ctx);
  EVP_MD_free(md);
  SetRate(AState);
}

void BM_Gcrypt(benchmark::State& AState, TNxHash AHash) {
  gcry_md_hd_t hd = nullptr;
  if (gcry_md_open(&hd, GcryptIds[Ord(AHash)], 0) != 0) {
    AState.SkipWithError("not available");
    return;
  }
  for (auto _ : AState) gcry_md_write(hd, Chunk().data(), Chunk().size());
  // gcry_md_read finalises the digest, and DoNotOptimize keeps its result used.
  benchmark::DoNotOptimize(gcry_md_read(hd, 0));
  gcry_md_close(hd);
  SetRate(AState);
}

void BM_Zlib(benchmark::State& AState) {
  // crc32 with a null buffer returns zlib's initial CRC; each iteration then continues the running
  // CRC, as one long stream would.
  uLong crc = crc32(0, nullptr, 0);
  for (auto _ : AState) crc = crc32(crc, Chunk().data(), static_cast<uInt>(Chunk().size()));
  benchmark::DoNotOptimize(crc);
  SetRate(AState);
}

void BM_Libdeflate(benchmark::State& AState) {
  // libdeflate takes 0 as the starting value and chains across iterations the same way.
  std::uint32_t crc = 0;
  for (auto _ : AState) crc = libdeflate_crc32(crc, Chunk().data(), Chunk().size());
  benchmark::DoNotOptimize(crc);
  SetRate(AState);
}

// Collects each run's throughput for the closing tables.
class TTableReporter : public benchmark::ConsoleReporter {
 public:
  // Keyed by the registered name, such as "OpenSSL/<name>"; a later run with the same name
  // overwrites the earlier one.
  std::map<std::string, double> Rates;  // benchmark name -> MB/s
  void ReportRuns(const std::vector<Run>& ARuns) override {
    // The base class still prints the usual console lines; this override only adds collection.
    ConsoleReporter::ReportRuns(ARuns);
    for (const Run& r : ARuns) {
      // With repetitions, the median stands for the benchmark.
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
      auto it = r.counters.find("bytes_per_second");
      // The counter holds bytes per second, so dividing by 1e6 gives decimal MB/s; errored runs
      // leave no entry.
      if (it != r.counters.end() && !r.error_occurred) Rates[r.run_name.function_name] = it->second.value / 1e6;
    }
  }
  // A missing benchmark reads as 0, which every table treats as "not measured".
  double Rate(const std::string& AName) const {
    auto it = Rates.find(AName);
    return it == Rates.end() ? 0 : it->second;
  }
};

bool PortableRun() {
  const char* v = std::getenv("QV_DIGEST_PORTABLE");
  // Portable only when the variable is set, non-empty and not "0".
  return v && *v && std::string(v) != "0";
}

// The libraries each algorithm is measured against. On the portable run only those
// whose code path the environment can mask: OpenSSL, and zlib's table-driven CRC.
std::vector<std::string> Libraries(TNxHash AHash) {
  // Exactly one reference on the portable run.
  if (PortableRun()) return {AHash == hshCrc32 ? "zlib" : "OpenSSL"};
  if (AHash == hshCrc32) return {"zlib", "libdeflate", "libgcrypt"};
  return {"OpenSSL", "libgcrypt"};
}

// Display names joined with '+'; registration and table lookup both build names through this, so
// the two always agree.
std::string Join(TNxHashes AHashes) {
  std::string s;
  for (TNxHash h : AHashes) {
    if (!s.empty()) s += '+';
    s += HashDisplayName(h);
  }
  return s;
}

// The first hash of each set chooses which lane providers are tried.
const std::vector<TNxHashes>& LaneSets() {
  static const std::vector<TNxHashes> sets = {
      {hshSha224, hshSha256},
      {hshSha384, hshSha512},
      {hshSha384, hshSha512, hshSha512256},
      {hshSha384, hshSha512, hshSha512224, hshSha512256},
  };
  return sets;
}

// The tables look benchmarks up by these exact prefixes: "Quorvex/", "<library>/",
// "Path/<name>/<provider>" and "Lanes/<set>/<provider>"; each runs for at least 0.3 s.
void RegisterAll() {
  for (int i = 0; i < HashCount; ++i) {
    const TNxHash h = HashAt(i);
    const std::string name(HashDisplayName(h));
    benchmark::RegisterBenchmark(("Quorvex/" + name).c_str(), BM_Quorvex, h)->MinTime(0.3);
    for (const std::string& library : Libraries(h)) {
      const std::string id = library + "/" + name;
      if (library == "OpenSSL") benchmark::RegisterBenchmark(id.c_str(), BM_OpenSsl, h)->MinTime(0.3);
      if (library == "libgcrypt") benchmark::RegisterBenchmark(id.c_str(), BM_Gcrypt, h)->MinTime(0.3);
      if (library == "zlib") benchmark::RegisterBenchmark(id.c_str(), BM_Zlib)->MinTime(0.3);
      if (library == "libdeflate") benchmark::RegisterBenchmark(id.c_str(), BM_Libdeflate)->MinTime(0.3);
    }
  }
  // Every other path this processor can run, for the choice of the best.
  for (int i = 0; i < HashCount; ++i)
    for (const TNxHashProvider& p : HashProviders(HashAt(i)))
      if (p.Usable && p.Name != HashProvider(HashAt(i)))
        benchmark::RegisterBenchmark(
            ("Path/" + std::string(HashDisplayName(HashAt(i))) + "/" + std::string(p.Name)).c_str(), BM_Path,
            HashAt(i), std::string(p.Name))
            ->MinTime(0.3);
  // Lane benchmarks are registered only for providers marked usable on this processor.
  for (const TNxHashes& set : LaneSets())
    for (const TNxHashProvider& p : HashLaneProviders(*set.begin()))
      if (p.Usable)
        benchmark::RegisterBenchmark(("Lanes/" + Join(set) + "/" + std::string(p.Name)).c_str(), BM_Lanes, set,
                                     std::string(p.Name))
            ->MinTime(0.3);
}

void PrintPathTable(const TTableReporter& AReporter) {
  std::printf("\n| algorithm | every path this processor runs, MB/s (the first is in use) |\n|---|---|\n");
  for (int i = 0; i < HashCount; ++i) {
    const TNxHash h = HashAt(i);
    const std::string name(HashDisplayName(h));
    std::string cells;
    for (const TNxHashProvider& p : HashProviders(h)) {
      if (!p.Usable) continue;
      // The provider in use has no Path/ benchmark, so its rate is taken from the Quorvex/ run of
      // that hash.
      const double rate = AReporter.Rate((p.Name == HashProvider(h) ? "Quorvex/" : "Path/" + name + "/") +
                                         (p.Name == HashProvider(h) ? name : std::string(p.Name)));
      char cell[64];
      std::snprintf(cell, sizeof cell, "%s%s %.0f", cells.empty() ? "" : ", ", std::string(p.Name).c_str(), rate);
      cells += cell;
    }
    std::printf("| %s | %s |\n", name.c_str(), cells.c_str());
  }
}

// The ratio is our rate over the fastest reference; a value above 1 means ours is faster.
void PrintAlgorithmTable(const TTableReporter& AReporter) {
  const char* mask = std::getenv("OPENSSL_ia32cap");
  std::printf("\nReferences: OpenSSL %s (OPENSSL_ia32cap=%s), libgcrypt %s, zlib %s, libdeflate %s\n",
              OpenSSL_version(OPENSSL_VERSION_STRING), mask ? mask : "unset", gcry_check_version(nullptr),
              zlibVersion(), LIBDEFLATE_VERSION_STRING);
  std::printf("| algorithm | Quorvex path | Quorvex MB/s | references MB/s | best reference | ratio |\n"
              "|---|---|---:|---|---|---:|\n");
  for (int i = 0; i < HashCount; ++i) {
    const TNxHash h = HashAt(i);
    const std::string name(HashDisplayName(h));
    const double ours = AReporter.Rate("Quorvex/" + name);
    std::string references, bestName;
    double best = 0;
    for (const std::string& library : Libraries(h)) {
      const double rate = AReporter.Rate(library + "/" + name);
      if (rate <= 0) continue;
      char cell[64];
      std::snprintf(cell, sizeof cell, "%s%s %.0f", references.empty() ? "" : ", ", library.c_str(), rate);
      references += cell;
      // Keeps the fastest library and its name for the "best reference" column.
      if (rate > best) best = rate, bestName = library;
    }
    // Rows where either side failed or was skipped are left out, not printed with zeros.
    if (ours <= 0 || best <= 0) continue;
    std::printf("| %s | %s | %.0f | %s | %s | %.2f |\n", name.c_str(), std::string(HashProvider(h)).c_str(), ours,
                references.c_str(), bestName.c_str(), ours / best);
  }
}

// Hashing siblings one after another costs the sum of their times per byte.
double Sequential(const TTableReporter& AReporter, TNxHashes AHashes, const std::string& APrefix) {
  double secondsPerMB = 0;
  for (TNxHash h : AHashes) {
    const double rate = AReporter.Rate(APrefix + std::string(HashDisplayName(h)));
    // A single missing sibling makes the whole comparison 0 rather than a partial sum.
    if (rate <= 0) return 0;
    // For example, rates of 1000 and 500 MB/s give 0.001 + 0.002 = 0.003 s per MB, so 333 MB/s for
    // both.
    secondsPerMB += 1 / rate;
  }
  return 1 / secondsPerMB;
}

void PrintLaneTable(const TTableReporter& AReporter) {
  std::printf("\n| algorithms over the same bytes | lane path | one unit MB/s | Quorvex one after another MB/s | "
              "OpenSSL one after another MB/s | gain |\n"
              "|---|---|---:|---:|---:|---:|\n");
  for (const TNxHashes& set : LaneSets()) {
    const double ours = Sequential(AReporter, set, "Quorvex/");
    const double openssl = Sequential(AReporter, set, "OpenSSL/");
    for (const TNxHashProvider& p : HashLaneProviders(*set.begin())) {
      const double lanes = AReporter.Rate("Lanes/" + Join(set) + "/" + std::string(p.Name));
      if (lanes <= 0) continue;
      std::printf("| %s | %s | %.0f | %.0f | %.0f | %.2f |\n", Join(set).c_str(), std::string(p.Name).c_str(), lanes,
                  ours, openssl, ours > 0 ? lanes / ours : 0);
    }
  }
}

}  // namespace

// The first benchmark would otherwise meet a processor still climbing to its clock.
void WarmUp() {
  auto algo = CreateHashAlgorithm(hshSha1);
  algo->HashInit();
  // About half a second of SHA-1 over the shared chunk; calling Chunk here also builds it before
  // any timing.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  while (std::chrono::steady_clock::now() < until) algo->HashUpdate(Chunk().data(), Chunk().size());
  benchmark::DoNotOptimize(algo->HashFinalDigest());
}

int main(int argc, char** argv) {
  WarmUp();
  // libgcrypt requires a version check before any other use, then the initialisation-finished
  // signal before opening digests.
  gcry_check_version(nullptr);
  gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
  // Registration comes before Initialize, which parses flags such as filters and repetitions that
  // RunSpecifiedBenchmarks then applies.
  RegisterAll();
  benchmark::Initialize(&argc, argv);
  TTableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The tables are printed only after every benchmark has finished, because they read rates
  // collected across all of them.
  PrintAlgorithmTable(reporter);
  PrintPathTable(reporter);
  PrintLaneTable(reporter);
  benchmark::Shutdown();
  return 0;
}
