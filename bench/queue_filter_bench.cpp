// A keystroke in the main window's search box on a large queue: the filter compiled from
// the text and the whole queue filtered again, literally and by regular
// expression, with and without the digest search; and Select all filling the output pane
// (the text and its RTF document). Every record has an MD5 and a SHA-256 digest;
// one in a hundred mismatches its comparison digest.
//   queue_filter_bench [--records N] [--repeat N] [--no-jit]
// --no-jit measures PCRE2's interpreter, which is what the Windows builds use (their
// PCRE2 is built without the JIT compiler).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <time.h>
#endif

#include "uFileHashList.h"
#include "uHash.h"
#include "uOutputPane.h"
#include "uQueueFilter.h"

namespace {

using TClock = std::chrono::steady_clock;

double Millis(TClock::time_point AStart) {
  return std::chrono::duration<double, std::milli>(TClock::now() - AStart).count();
}

// The CPU time of this thread in milliseconds: on shared, loaded machines the wall time
// says more about the neighbours than about the code.
double ThreadCpuMillis() {
#ifdef _WIN32
  FILETIME created, exited, kernel, user;
  if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) return 0;
  auto ticks = [](const FILETIME& T) { return (static_cast<std::uint64_t>(T.dwHighDateTime) << 32) | T.dwLowDateTime; };
  return static_cast<double>(ticks(kernel) + ticks(user)) / 1e4;
#else
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
#endif
}

struct TTiming {
  double Wall = 0;  // median wall-clock ms
  double Cpu = 0;   // median CPU ms of this thread
};

template <class F>
TTiming Median(int ARepeat, F&& AWork) {
  std::vector<double> wall, cpu;
  for (int i = 0; i < ARepeat; ++i) {
    const auto start = TClock::now();
    const double cpuStart = ThreadCpuMillis();
    AWork();
    cpu.push_back(ThreadCpuMillis() - cpuStart);
    wall.push_back(Millis(start));
  }
  std::sort(wall.begin(), wall.end());
  std::sort(cpu.begin(), cpu.end());
  return {wall[wall.size() / 2], cpu[cpu.size() / 2]};
}

std::string PathOf(int AIndex) {
  static const char* const Folders[] = {"Documents\\Reports 2026", "Pictures\\Holiday\\Ärzte", "Music\\Album 12",
                                        "Projects\\quorvex\\build\\obj", "Downloads"};
  static const char* const Extensions[] = {".pdf", ".jpg", ".flac", ".o", ".iso", ".txt"};
  return "C:\\Users\\someone\\" + std::string(Folders[AIndex % 5]) + "\\sub" + std::to_string(AIndex % 97) +
         "\\file_" + std::to_string(AIndex) + Extensions[AIndex % 6];
}

}  // namespace

int main(int argc, char** argv) {
  int records = 100000;
  int repeat = 9;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--records") && i + 1 < argc) records = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--repeat") && i + 1 < argc) repeat = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--no-jit")) TNxTextMatcher::JitEnabled = false;
  }

  TNxFileHashList files;
  const auto md5 = CreateHashAlgorithm(hshMd5);
  const auto sha256 = CreateHashAlgorithm(hshSha256);
  const auto startFill = TClock::now();
  {
    TNxFileHashList::TStatisticsUpdate update(files);
    for (int i = 0; i < records; ++i) {
      const std::string path = PathOf(i);
      TNxFileHashInfo* info = nullptr;
      if (!files.Add(path, path, 1000 + i, pthDos, info)) continue;
      const std::string seed = std::to_string(i);
      const INxDigest m = md5->HashFull(seed.data(), seed.size());
      info->SetComparisonDigest(i % 100 == 0 ? md5->HashFull("x", 1) : m);
      info->SetDigest(m);
      info->SetDigest(sha256->HashFull(seed.data(), seed.size()));
      info->SetStatus(fhsComplete);
    }
  }
  std::printf("queue of %d records with MD5 and SHA-256 digests filled in %.0f ms; PCRE2 JIT %s\n", files.Count(),
              Millis(startFill), TNxTextMatcher::JitEnabled ? "on (where available)" : "off");

  struct Case {
    const char* Name;
    TQueueFilterOptions Options;
  };
  const Case cases[] = {
      {"literal, first letter \"f\"", {qfkAll, "f", false, false}},
      {"literal \"file_12\"", {qfkAll, "file_12", false, false}},
      {"literal \"ÄRZTE\" (non-ASCII, other case)", {qfkAll, "ÄRZTE", false, false}},
      {"literal, no hit \"zzzz\"", {qfkAll, "zzzz", false, false}},
      {"literal + digests, no hit \"0badcafe\"", {qfkAll, "0badcafe", true, false}},
      {"regex \"^c:.*\\.iso$\"", {qfkAll, "^c:.*\\.iso$", false, true}},
      {"regex \"file_\\d+7\\.(jpg|pdf)\"", {qfkAll, "file_\\d+7\\.(jpg|pdf)", false, true}},
      {"regex + digests \"^0{3}\"", {qfkAll, "^0{3}", true, true}},
      {"Invalids + literal \"file\"", {qfkInvalids, "file", true, false}},
  };
  std::vector<TNxFileHashInfo*> visible;
  std::printf("\n| keystroke (compile + re-filter of %d records) | shown | wall ms | CPU ms |\n|---|---:|---:|---:|\n",
              files.Count());
  for (const Case& c : cases) {
    TQueueFilter filter;
    const TTiming t = Median(repeat, [&] {
      if (!filter.SetOptions(c.Options)) std::abort();
      filter.Apply(files, visible);
    });
    std::printf("| %s | %zu | %.1f | %.1f |\n", c.Name, visible.size(), t.Wall, t.Cpu);
  }
  {
    TQueueFilter filter;
    // Two ways for every word character, and no literal the library could look for first.
    const TTiming t = Median(3, [&] {
      if (!filter.SetOptions({qfkAll, "^(.|\\w)+\\d{20}$", false, true})) std::abort();
      filter.Apply(files, visible);
    });
    std::printf("| catastrophic regex \"^(.|\\w)+\\d{20}$\" (match limit, then counted as hits) | %zu | %.1f | %.1f |\n",
                visible.size(), t.Wall, t.Cpu);
  }

  // Select all, then the output pane: the text of every record, and the styles of all its
  // lines (the control asks only for the lines it shows, so this is the most it can cost).
  std::vector<TNxFileHashInfo*> all;
  files.CopyToList(all);
  std::string text, styles;
  const TTiming textT = Median(std::max(1, repeat / 3), [&] { text = BuildOutputText(all, dotHexLowerCase); });
  const TTiming styleT = Median(std::max(1, repeat / 3), [&] {
    styles.clear();
    TOutputRange range = rsUnKnown;
    for (std::size_t start = 0; start < text.size();) {
      const std::size_t end = std::min(text.find('\n', start), text.size() - 1) + 1;
      StyleOutputLine(std::string_view(text).substr(start, end - start), range, styles);
      start = end;
    }
  });
  std::printf("\n| output pane for %zu selected records | MB | wall ms | CPU ms |\n|---|---:|---:|---:|\n", all.size());
  std::printf("| presentation text | %.1f | %.1f | %.1f |\n", text.size() / 1e6, textT.Wall, textT.Cpu);
  std::printf("| styles of every line | %.1f | %.1f | %.1f |\n", styles.size() / 1e6, styleT.Wall, styleT.Cpu);
  return 0;
}
