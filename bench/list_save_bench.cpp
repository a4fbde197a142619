// Saving a large queue as a list: N records (default 1,000,000; the names need not exist)
// with a SHA-256 digest each, saved in a few formats. Reports the time of each save and
// what the save adds to the peak memory beyond the queue.
//   list_save_bench [--records N] [--dir DIR]
// Built for every target: the program's saving is the Windows build's under Wine.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "uBenchMemory.h"
#include "uChecksumFiles.h"

namespace {

using TClock = std::chrono::steady_clock;

double Seconds(TClock::time_point AStart) { return std::chrono::duration<double>(TClock::now() - AStart).count(); }

void FillQueue(TNxFileHashList& AQueue, const std::string& AFolder, long ARecords) {
  std::uint64_t x = 88172645463325252ull;
  TNxBytes value(32);
  for (long i = 0; i < ARecords; ++i) {
    const std::string name = "folder" + std::to_string(i % 100) + "/file" + std::to_string(i) + ".bin";
    TNxFileHashInfo* info = nullptr;
    AQueue.Add(name, AFolder + "/" + name, 1024, pthDos, info);
    for (std::size_t j = 0; j < value.size(); j += 8) {
      x ^= x << 13, x ^= x >> 7, x ^= x << 17;
      std::memcpy(value.data() + j, &x, 8);
    }
    INxDigest digest = CreateDigest(hshSha256);
    digest->SetValue(value);
    info->SetDigest(digest);
  }
}

}  // namespace

int main(int argc, char** argv) {
  long records = 1000000;
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "qv-save-bench";
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--records")) records = std::atol(argv[i + 1]);
    if (!std::strcmp(argv[i], "--dir")) dir = argv[i + 1];
  }
  std::filesystem::create_directories(dir);
  TNxFileHashList queue;
  auto start = TClock::now();
  FillQueue(queue, dir.string(), records);
  std::printf("queue: %ld records in %.2f s, peak memory %.0f MiB\n", records, Seconds(start), PeakMiB());
  for (const TChecksumFileFormat format : {csffSha256sumUnix, csffSha256sumBsd, csffQuorvexXML}) {
    const double before = PeakMiB();
    const std::string list = (dir / ("saved" + std::string(ChecksumFileFormatInfo(format).Extension))).string();
    start = TClock::now();
    const TChecksumFileResult result = CreateChecksumFile(format)->SaveToFile(list, &queue);
    const double seconds = Seconds(start);
    std::error_code error;
    const auto size = std::filesystem::file_size(list, error);
    std::printf("%-12s %.2f s, result %d, %.1f MiB written, peak memory +%.0f MiB\n",
                std::string(ChecksumFileFormatInfo(format).Key).c_str(), seconds, static_cast<int>(result),
                error ? 0.0 : static_cast<double>(size) / (1 << 20), PeakMiB() - before);
    std::fflush(stdout);
  }
  std::filesystem::remove_all(dir);
  return 0;
}
