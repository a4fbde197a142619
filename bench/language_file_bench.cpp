// Translation files at the 16 MiB cap, each in the shape that costs the loader most, loaded
// by the program's own code: text elements by the hundred thousand, texts that name
// elements, shortcuts with key names no key has, and a "language.info" listing millions
// of additional locales nobody knows. A translator's file must never freeze the start
// (nor the elevated set-up instance, which loads the language too).
//   language_file_bench [--repeat N] [--only K]   (K: the case's number from 1)
// Built for every target: the figure that counts is the Windows build's under Wine,
// where locale names go to the system's national-language API.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <time.h>
#endif

#include "NxLib.Locale.Languages.h"
#include "NxLib.Locale.LngText.h"
#include "NxLib.Locale.Translation.h"

namespace {

using TClock = std::chrono::steady_clock;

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

// Lines from AMake(0), AMake(1)... until the next would pass the cap.
std::string FillToCap(const std::string& AHead, const std::function<std::string(std::size_t)>& AMake) {
  std::string text = AHead;
  for (std::size_t i = 0;; ++i) {
    const std::string line = AMake(i);
    if (text.size() + line.size() > static_cast<std::size_t>(LanguageFileMaxSize)) return text;
    text += line;
  }
}

void Write(const std::filesystem::path& APath, const std::string& AText) {
  std::filesystem::create_directories(APath.parent_path());
  std::ofstream(APath, std::ios::binary).write(AText.data(), static_cast<std::streamsize>(AText.size()));
}

std::string Utf8(const std::filesystem::path& APath) {
  const auto u8 = APath.u8string();
  return std::string(u8.begin(), u8.end());
}

struct TCase {
  const char* Name;
  std::function<void(const std::filesystem::path&)> Prepare;
  std::function<std::size_t(const std::filesystem::path&)> Load;  // returns what was loaded
};

}  // namespace

int main(int argc, char** argv) {
  int repeat = 3, only = 0;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--repeat") == 0) repeat = std::atoi(argv[++i]);
    if (std::strcmp(argv[i], "--only") == 0) only = std::atoi(argv[++i]);
  }

  std::random_device rd;
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("qv-lng-bench-" + std::to_string(rd()));
  const std::filesystem::path folder = root / "de-DE";
  auto loadFiles = [&](const std::filesystem::path&) {
    TNlsFileTranslation t;
    t.LoadFiles(Utf8(folder / "Quorvex.exe"));
    return t.LocalizedStrings().Count();
  };
  const TCase cases[] = {
      {"\".lngdef\": text elements, each with its own number",
       [&](const std::filesystem::path&) {
         Write(folder / "Quorvex.exe.lng", "1=x\n");
         Write(folder / "Quorvex.exe.lngdef", FillToCap("", [](std::size_t i) {
                 return "@string id=" + std::to_string(i + 1) + " name=e" + std::to_string(i) + "\n[*]x\n";
               }));
       },
       loadFiles},
      {"\".lng\": texts naming elements, \".lngdef\" at the cap too",
       [&](const std::filesystem::path&) {
         Write(folder / "Quorvex.exe.lng", FillToCap("", [](std::size_t i) {
                 return std::to_string(i + 1) + "=\\(e" + std::to_string(i * 7919 % 500000) + ",%0)\n";
               }));
       },
       loadFiles},
      {"\".ksc\": key names no key has",
       [&](const std::filesystem::path&) {
         std::filesystem::remove(folder / "Quorvex.exe.lngdef");
         Write(folder / "Quorvex.exe.lng", "1=x\n");
         Write(folder / "Quorvex.exe.ksc", FillToCap("", [](std::size_t i) {
                 return std::to_string(i + 1) + "=Ctrl+Nokey" + std::to_string(i % 10) + "\n";
               }));
       },
       loadFiles},
      {"\"language.info\": additional locales nobody knows",
       [&](const std::filesystem::path&) {
         Write(folder / "language.info", FillToCap("LanguageName=German\nAdditionalLocaleIDs=", [](std::size_t i) {
                 return "x" + std::to_string(i) + ",";
               }));
       },
       [&](const std::filesystem::path&) {
         TNlsLanguageInfo info(Utf8(folder), nullptr);
         return info.AltLocaleIDs().size();
       }},
  };

  std::printf("%-58s %10s %12s %12s\n", "file at the 16 MiB cap", "items", "best CPU ms", "best wall ms");
  int number = 0;
  for (const TCase& c : cases) {
    c.Prepare(folder);
    if (only != 0 && ++number != only) continue;
    double bestWall = 1e300, bestCpu = 1e300;
    std::size_t items = 0;
    for (int r = 0; r < repeat; ++r) {
      const auto start = TClock::now();
      const double cpu = ThreadCpuMillis();
      items = c.Load(folder);
      bestCpu = std::min(bestCpu, ThreadCpuMillis() - cpu);
      bestWall = std::min(bestWall, std::chrono::duration<double, std::milli>(TClock::now() - start).count());
    }
    std::printf("%-58s %10zu %12.0f %12.0f\n", c.Name, items, bestCpu, bestWall);
    std::fflush(stdout);
  }
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
  return 0;
}
