// Processes from /proc: every numeric entry is one, its "exe" link names the image.

#include "NxLib.Processes.h"

#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <system_error>

// Appends to AList without clearing it and returns only the number added, 0 when /proc cannot be
// listed; names like "self" or "12a" fail the full-string parse and are skipped.
std::int32_t GetProcessIds(std::vector<std::uint32_t>& AList) {
  std::error_code error;
  std::filesystem::directory_iterator entries("/proc", error);
  if (error) return 0;
  std::int32_t count = 0;
  for (const auto& entry : entries) {
    const std::string name = entry.path().filename().string();
    std::uint32_t id = 0;
    const auto [end, failure] = std::from_chars(name.data(), name.data() + name.size(), id);
    if (failure != std::errc() || end != name.data() + name.size() || id == 0) continue;
    AList.push_back(id);
    ++count;
  }
  return count;
}

// The drive list is not needed here; APath stays empty whenever the exe link cannot be read.
void GetProcessImagePath(std::uint32_t AProcessId, const TNxDriveList*, std::string& APath) {
  APath.clear();
  std::error_code error;
  const std::filesystem::path image =
      std::filesystem::read_symlink("/proc/" + std::to_string(AProcessId) + "/exe", error);
  if (!error) APath = image.string();
}
