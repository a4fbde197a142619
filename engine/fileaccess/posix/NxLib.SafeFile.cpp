// POSIX: a temporary file in the folder of the file itself (rename is atomic only within
// one file system, and renaming over a symbolic link would replace the link), fsync,
// rename, then fsync of the folder so that the new name survives a crash.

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

// The file a name stands for: a symbolic link is followed (a dangling one too) so that
// the file it points at is replaced and the link stays. Empty for a loop of links.
std::string FinalTarget(std::string AName) {
  constexpr int MostLinks = 40;  // what Linux itself follows
  for (int link = 0; link < MostLinks; ++link) {
    struct stat st;
    if (::lstat(AName.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return AName;
    std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1, '\0');
    const ssize_t n = ::readlink(AName.c_str(), target.data(), target.size());
    // A full buffer means the link changed since lstat: no guessing where it points.
    if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) return {};
    target.resize(static_cast<std::size_t>(n));
    AName = target.front() == '/' ? target : ExtractFilePath(AName) + target;
  }
  return {};
}

}  // namespace

bool ReplaceFileContents(const std::string& AFileName, std::string_view AContents) {
  const std::string name = FinalTarget(AFileName);
  if (name.empty()) return false;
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
