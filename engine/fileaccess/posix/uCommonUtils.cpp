// POSIX side of path handling: %NAME% expansion from the environment, absolute names
// against the current directory, sizes of regular files and block devices, and the
// program's own file. Only regular files and block devices count as files: a folder,
// FIFO or character device has no size.

#include "uCommonUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "uPosixFile.h"

namespace {

bool IsBlank(const std::string& AText) {
  for (const char c : AText)
    if (static_cast<unsigned char>(c) > 32) return false;
  return true;
}

bool StatName(const std::string& AName, struct stat& AStat) {
  return !AName.empty() && ::stat(AName.c_str(), &AStat) == 0;
}

}  // namespace

std::string ExpandEnvironment(const std::string& AText) {
  if (IsBlank(AText)) return AText;
  std::string result;
  std::size_t i = 0;
  while (i < AText.size()) {
    const std::size_t open = AText.find('%', i);
    const std::size_t close = open == std::string::npos ? std::string::npos : AText.find('%', open + 1);
    if (close == std::string::npos) break;
    result.append(AText, i, open - i);
    const std::string name = AText.substr(open + 1, close - open - 1);
    const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
    if (value)
      result += value;
    else
      result.append(AText, open, close - open + 1);  // unknown: left as written
    i = close + 1;
  }
  result.append(AText, i, std::string::npos);
  return result;
}

std::string ExpandPath(const std::string& AName) {
  if (AName.empty()) return AName;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(AName, error);
  if (error) return AName;
  return absolute.lexically_normal().string();
}

std::int64_t FileSizeByName(const std::string& AName) {
  struct stat st {};
  if (!StatName(AName, st)) return -1;
  if (S_ISREG(st.st_mode)) return st.st_size;
  std::int64_t size = -1;
  return S_ISBLK(st.st_mode) && DiskGeometrySizeByName(AName, size) ? size : -1;
}

bool DiskGeometrySizeByName(const std::string& AName, std::int64_t& ASize) {
  struct stat st {};
  // Checked before opening: opening a FIFO or a terminal can block or take it over.
  if (!StatName(AName, st) || !S_ISBLK(st.st_mode)) return false;
  const int fd = OpenDescriptor(AName, O_RDONLY);
  if (fd < 0) return false;
  const bool ok = BlockDeviceSize(fd, ASize);
  ::close(fd);
  return ok;
}

bool FileExistsByName(const std::string& AName) {
  struct stat st {};
  return StatName(AName, st) && !S_ISDIR(st.st_mode);
}

bool IsReadOnlyFile(const std::string& AName) {
  struct stat st {};
  return StatName(AName, st) && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0;
}

std::string ProgramFileName() {
  std::string buffer(4096, '\0');
  for (;;) {
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < buffer.size()) {
      buffer.resize(static_cast<std::size_t>(n));
      return buffer;
    }
    buffer.resize(buffer.size() * 2);
  }
}

TNxWow64RedirectionGuard::TNxWow64RedirectionGuard() = default;
TNxWow64RedirectionGuard::~TNxWow64RedirectionGuard() = default;
