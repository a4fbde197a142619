/*
 * Builds the process's module path and command line on POSIX from /proc: the executable's link
 * target, and the NUL-separated arguments joined back into one line.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "NxLib.CommandLine.h"

TNxProcessCommandLine CurrentProcessCommandLine() {
  TNxProcessCommandLine result;
  std::error_code error;
  result.ModulePath = std::filesystem::read_symlink("/proc/self/exe", error).string();
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  for (std::size_t start = 0; start < raw.size();) {
    const std::size_t end = raw.find('\0', start);
    args.push_back(raw.substr(start, end - start));
    // Each argument ends with a NUL; a last one without it runs to the end of the data.
    start = end == std::string::npos ? raw.size() : end + 1;
  }
  result.CmdLine = JoinCommandLine(args);
  return result;
}
