// The calculator on a file in the page cache against the engine fed from memory (on
// one thread, and spread over the same team of threads the calculator uses), the
// calculator's peak memory above what the process held before, and the queue adding
// many existing files one by one and in one sorted bulk add.
//   calculator_bench [--size-mib N] [--files N] [--dir DIR] [--repeat N]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <malloc.h>
#include <fstream>
#include <string>
#include <vector>

#include "uFileHashList.h"
#include "uHashCalculator.h"
#include "uHashTeam.h"

namespace {

using TClock = std::chrono::steady_clock;

double Seconds(TClock::time_point AStart) { return std::chrono::duration<double>(TClock::now() - AStart).count(); }

// Heap bytes in use, so that memory freed by an earlier measurement does not hide the next.
long ResidentBytes() { return static_cast<long>(mallinfo2().uordblks); }

std::vector<std::uint8_t> Chunk() {
  std::vector<std::uint8_t> d(HashCalcChunkSize);
  std::uint32_t x = 2463534242u;
  for (auto& b : d) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    b = static_cast<std::uint8_t>(x);
  }
  return d;
}

// Resident memory now and at its peak since the last reset, from /proc (Linux).
long ProcStatusKiB(const char* AField) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(AField, 0) == 0) return std::atol(line.c_str() + std::strlen(AField));
  return -1;
}
void ResetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The algorithms fed the same chunks from memory: on this thread alone, or (ATeam) on
// the calculator's team of threads.
double InMemoryMBps(TNxHashes AHashes, std::int64_t ABytes, bool ATeam) {
  const auto chunk = Chunk();
  TNxHashAlgorithmList algorithms;
  algorithms.SetHashes(AHashes);
  TNxHashTeam team(ATeam ? TNxHashTeam::DefaultHelpers() : 0);
  std::vector<INxHashLanes*> units;
  for (const INxHashLanesPtr& u : algorithms.Units()) units.push_back(u.get());
  team.SetUnits(units);
  const auto start = TClock::now();
  for (std::int64_t done = 0; done < ABytes; done += chunk.size())
    if (ATeam)
      team.Run(chunk.data(), chunk.size());
    else
      algorithms.HashUpdate(chunk.data(), chunk.size());
  return ABytes / Seconds(start) / 1e6;
}

// Throughput, and the peak resident memory above the level before the run in KiB.
double CalculatorMBps(const std::string& AFile, TNxHashes AHashes, long* APeakKiB = nullptr) {
  TNxFileHashList list;
  TNxFileHashInfo* info = nullptr;
  list.Add(AFile, info);
  TNxQueueDispatcher dispatcher;
  ResetPeakResident();
  const long before = ProcStatusKiB("VmRSS:");
  TNxHashCalculator calc(dispatcher);
  const auto start = TClock::now();
  if (calc.CalculateFile(info, AHashes) != cfrOK) return 0;
  while (calc.IsCalculating()) dispatcher.WaitAndProcess(100);
  const double s = Seconds(start);
  calc.StopCalculator(true);
  if (APeakKiB) *APeakKiB = ProcStatusKiB("VmHWM:") - before;
  return info->FileSize() / s / 1e6;
}

void MakeFile(const std::string& AName, std::int64_t ASize) {
  const auto chunk = Chunk();
  std::ofstream out(AName, std::ios::binary);
  for (std::int64_t done = 0; done < ASize; done += chunk.size())
    out.write(reinterpret_cast<const char*>(chunk.data()),
              static_cast<std::streamsize>(std::min<std::int64_t>(chunk.size(), ASize - done)));
}

}  // namespace

int main(int argc, char** argv) {
  std::int64_t sizeMiB = 1024;
  int fileCount = 200000;
  std::string dir = (std::filesystem::temp_directory_path() / "qv-calculator-bench").string();
  int repeat = 3;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--size-mib")) sizeMiB = std::atoll(argv[i + 1]);
    if (!std::strcmp(argv[i], "--files")) fileCount = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--dir")) dir = argv[i + 1];
    if (!std::strcmp(argv[i], "--repeat")) repeat = std::max(1, std::atoi(argv[i + 1]));
  }
  std::filesystem::create_directories(dir);

  const std::string big = dir + "/big.bin";
  const std::int64_t size = sizeMiB << 20;
  if (!std::filesystem::exists(big) || static_cast<std::int64_t>(std::filesystem::file_size(big)) != size)
    MakeFile(big, size);
  CalculatorMBps(big, {hshCrc32});  // brings the file into the page cache

  std::printf("%u helper thread(s) besides the worker; best of %d runs\n\n", TNxHashTeam::DefaultHelpers(), repeat);
  std::printf("| algorithms | calculator MB/s (%lld MiB file, page cache) | in memory, one thread | in memory, same "
              "threads | calculator / same threads | peak KiB above baseline |\n|---|---:|---:|---:|---:|---:|\n",
              static_cast<long long>(sizeMiB));
  const std::pair<const char*, TNxHashes> sets[] = {
      {"CRC-32", {hshCrc32}},
      {"SHA-256", {hshSha256}},
      {"SHA-384, SHA-512, SHA-512/224, SHA-512/256", {hshSha384, hshSha512, hshSha512224, hshSha512256}},
      {"all ten", TNxHashes::All()},
  };
  for (const auto& [name, hashes] : sets) {
    double one = 0, team = 0, calculator = 0;
    long peak = 0;
    for (int r = 0; r < repeat; ++r) {
      one = std::max(one, InMemoryMBps(hashes, size, false));
      team = std::max(team, InMemoryMBps(hashes, size, true));
      long runPeak = 0;
      calculator = std::max(calculator, CalculatorMBps(big, hashes, &runPeak));
      peak = std::max(peak, runPeak);
    }
    std::printf("| %s | %.0f | %.0f | %.0f | %.3f | %ld |\n", name, calculator, one, team, calculator / team, peak);
  }

  const std::string many = dir + "/many";
  std::filesystem::create_directories(many);
  std::vector<std::string> names;
  names.reserve(fileCount);
  for (int i = 0; i < fileCount; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/f%07d.txt", i);
    names.push_back(many + name);
    if (!std::filesystem::exists(names.back())) std::ofstream(names.back()) << i;
  }
  std::printf("\n| adding %d existing files | seconds | bytes per record |\n|---|---:|---:|\n", fileCount);
  {
    const long before = ResidentBytes();
    TNxFileHashList list;
    const auto start = TClock::now();
    TNxFileHashInfo* info = nullptr;
    for (const std::string& n : names) list.Add(n, info);
    const double s = Seconds(start);
    std::printf("| one by one | %.2f | %ld |\n", s, (ResidentBytes() - before) / fileCount);
  }
  {
    const long before = ResidentBytes();
    TNxFileHashList list;
    const auto start = TClock::now();
    list.Add(names, nullptr, true);
    const double s = Seconds(start);
    std::printf("| sorted bulk add | %.2f | %ld |\n", s, (ResidentBytes() - before) / fileCount);
  }
  return 0;
}
