// POSIX: a temporary file in the same folder (rename is atomic only within one file
// system), fsync, rename, then fsync of the folder so that the new name survives a crash.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>

#include "NxLib.SafeFile.h"

namespace {

// Names from Windows habits use backslashes; here they are separators.
std::string PosixName(const std::string& AName) {
  std::string n = AName;
  for (char& c : n)
    if (c == '\\') c = '/';
  return n;
}

std::string FolderOf(const std::string& AName) {
  const std::size_t slash = AName.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : AName.substr(0, slash);
}

bool WriteAll(int AFd, std::string_view AData) {
  while (!AData.empty()) {
    const ssize_t n = ::write(AFd, AData.data(), AData.size() > SSIZE_MAX ? SSIZE_MAX : AData.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    AData.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// A new file nobody else can have opened: O_EXCL on a name of this process.
int CreateTemporary(const std::string& AName, std::string& ATempName) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    ATempName = AName + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    const int fd = ::open(ATempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

bool ReadFileContents(const std::string& AFileName, TNxBytes& AContents) {
  AContents.clear();
  // Only regular files: a FIFO would block the open, a device never end the read.
  const int fd = ::open(PosixName(AFileName).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  std::uint8_t buffer[65536];
  while (ok) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    AContents.insert(AContents.end(), buffer, buffer + n);
  }
  ::close(fd);
  if (!ok) AContents.clear();
  return ok;
}

bool ReplaceFileContents(const std::string& AFileName, std::string_view AContents) {
  const std::string name = PosixName(AFileName);
  std::string temp;
  const int fd = CreateTemporary(name, temp);
  if (fd < 0) return false;
  // A replaced file keeps its permission bits; a new one gets 0666 less the umask.
  struct stat old;
  bool ok = true;
  if (::stat(name.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ok = ::fchmod(fd, old.st_mode & 07777) == 0;
  ok = ok && WriteAll(fd, AContents) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(temp.c_str(), name.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  const int folder = ::open(FolderOf(name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return true;
}
