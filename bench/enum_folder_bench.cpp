// Listing a large folder tree for the queue: N empty files spread over 100 subfolders,
// listed recursively by TThreadedEnumFolder (the listing, the sort and the hand-over).
// Reports the time of the first listing and of a second one with the tree cached.
//   enum_folder_bench [--files N] [--dir DIR]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "uThreadedEnumFolder.h"

namespace {

using TClock = std::chrono::steady_clock;

void MakeTree(const std::filesystem::path& ARoot, long AFiles) {
  for (long i = 0; i < AFiles; ++i) {
    const std::filesystem::path folder = ARoot / ("folder" + std::to_string(i % 100));
    if (i < 100) std::filesystem::create_directories(folder);
    std::ofstream(folder / ("file" + std::to_string(i) + ".bin"));
  }
}

// Seconds for one listing to reach its end callback; ACount receives the paths found.
double TimeListing(const std::string& ARoot, std::size_t& ACount) {
  TNxQueueDispatcher dispatcher;
  bool ended = false;
  const auto start = TClock::now();
  TThreadedEnumFolder listing(dispatcher);
  listing.SetEndOperationCallback([&](TThreadedEnumFolder& ASender) {
    ACount = ASender.List().size();
    ended = true;
  });
  listing.SetFolder(ARoot, true);
  if (listing.StartOperation() == esShowBusyWindow)
    while (!ended) dispatcher.WaitAndProcess(100);
  return std::chrono::duration<double>(TClock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  long files = 100000;
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "qv-enum-bench";
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--files")) files = std::atol(argv[i + 1]);
    if (!std::strcmp(argv[i], "--dir")) dir = argv[i + 1];
  }
  std::filesystem::remove_all(dir);
  MakeTree(dir, files);
  for (const char* pass : {"first", "second"}) {
    std::size_t count = 0;
    const double seconds = TimeListing(dir.string(), count);
    std::printf("%s listing: %zu files in %.3f s\n", pass, count, seconds);
  }
  std::filesystem::remove_all(dir);
  return 0;
}
