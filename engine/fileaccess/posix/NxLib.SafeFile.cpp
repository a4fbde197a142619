// POSIX: a temporary file in the same folder (rename is atomic only within one file
// system), fsync, rename, then fsync of the folder so that the new name survives a crash.

#include "NxLib.SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>

#include "NxLib.PathNames.h"

namespace {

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

bool ReplaceFileContents(const std::string& AFileName, std::string_view AContents) {
  const std::string name = SystemPathName(AFileName);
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
  const std::string folder = ExtractFileDir(name);
  const int folderFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd >= 0) {
    ::fsync(folderFd);
    ::close(folderFd);
  }
  return true;
}
