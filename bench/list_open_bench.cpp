// Opening a long checksum list into the main window's queue, without the window: the list
// read into records that are not looked up yet (the reading task's share), the records
// joining the queue a slice at a time, their rows after the others (the window's share,
// one slice per message), and the queue emptied. The names need not exist.
//   list_open_bench [--lines N] [--slice N] [--dir DIR]
// Built for every target: the figure that counts is the Windows build's under Wine.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "uBenchMemory.h"
#include "uChecksumFiles.h"
#include "uQueueFilter.h"
#include "uQueueRows.h"

namespace {

using TClock = std::chrono::steady_clock;

double Millis(TClock::time_point AStart) {
  return std::chrono::duration<double, std::milli>(TClock::now() - AStart).count();
}

std::string WriteList(const std::filesystem::path& AFolder, long ALines) {
  const std::filesystem::path list = AFolder / "absent.sha256";
  std::ofstream out(list, std::ios::binary);
  char line[128];
  for (long i = 0; i < ALines; ++i) {
    const int n = std::snprintf(line, sizeof line, "%064lx *d%02ld/f%07ld.txt\n",
                                static_cast<unsigned long>(i) * 2654435761ul, i % 20, i);
    out.write(line, n);
  }
  const auto text = list.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace

int main(int argc, char** argv) {
  long lines = 1000000, slice = 20000;
  std::filesystem::path dir = std::filesystem::temp_directory_path();
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--lines") == 0) lines = std::atol(argv[i + 1]);
    if (std::strcmp(argv[i], "--slice") == 0) slice = std::max(1L, std::atol(argv[i + 1]));
    if (std::strcmp(argv[i], "--dir") == 0) dir = argv[i + 1];
  }
  const std::filesystem::path folder = dir / "quorvex-list-open-bench";
  std::filesystem::create_directories(folder);
  const std::string list = WriteList(folder, lines);

  const double baseMiB = CommittedMiB();
  auto start = TClock::now();
  TNxFileHashInfoList records;
  if (LoadUnprobedChecksumRecords(list, DetectChecksumFileType(list), "", records) != csfrOK) {
    std::fprintf(stderr, "the list did not load\n");
    return 1;
  }
  std::printf("read into %zu records: %.0f ms\n", records.size(), Millis(start));

  TNxFileHashList queue;
  TQueueFilter filter;
  TQueueRows rows;
  double longestSlice = 0;
  start = TClock::now();
  for (std::size_t next = 0; next < records.size();) {
    const auto sliceStart = TClock::now();
    const std::size_t end = std::min(records.size(), next + static_cast<std::size_t>(slice));
    TNxFileHashInfoList part(std::make_move_iterator(records.begin() + static_cast<std::ptrdiff_t>(next)),
                             std::make_move_iterator(records.begin() + static_cast<std::ptrdiff_t>(end)));
    next = end;
    std::vector<TNxFileHashInfo*> added;
    queue.Add(part, &added, nullptr);
    // As the window does while no filter hides a row: the first slice's rows are made by
    // the filter, later slices' rows follow them.
    if (rows.Count() > 0) {
      rows.Append(added);
    } else {
      std::vector<TNxFileHashInfo*> shown;
      filter.Apply(queue, shown);
      rows.Assign(queue, std::move(shown));
    }
    longestSlice = std::max(longestSlice, Millis(sliceStart));
  }
  std::printf("joined in slices of %ld: %.0f ms, longest slice %.0f ms\n", slice,
              Millis(start), longestSlice);
  records = TNxFileHashInfoList();
  std::printf("memory per queued record, rows included: %.0f bytes\n",
              (CommittedMiB() - baseMiB) * (1 << 20) / static_cast<double>(std::max(1, queue.Count())));

  start = TClock::now();
  rows.Clear();
  queue.Clear();
  std::printf("emptied: %.0f ms\n", Millis(start));
  std::filesystem::remove_all(folder);
  return 0;
}
