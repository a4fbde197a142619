// POSIX: readdir(3), whose entry types spare a look at every ordinary file; links and
// entries of unknown type are looked at beside their folder (fstatat(2)). The queue takes
// the absolute names as listed and learns each size when it opens the file.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "CliFolders.h"
#include "uCommonUtils.h"

namespace {

struct TFolder {
  std::string Name, FullName;
};

std::string Below(const std::string& AFolder, const char* AEntry) {
  std::string name = AFolder;
  if (name.empty() || name.back() != '/') name += '/';
  return name += AEntry;
}

bool IsDotOrDotDot(const char* AName) { return std::strcmp(AName, ".") == 0 || std::strcmp(AName, "..") == 0; }

}  // namespace

bool WalkFolderFiles(const std::string& AFolder, bool ARecursive, std::vector<TListedFile>& AFiles,
                     std::string& AError) {
  std::vector<TFolder> pending{{AFolder, ExpandPath(AFolder)}};
  bool complete = true;
  for (bool top = true; !pending.empty(); top = false) {
    const TFolder folder = std::move(pending.back());
    pending.pop_back();
    const int fd = ::open(folder.FullName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!dir) {
      const int error = errno;
      if (fd >= 0) ::close(fd);
      // Like the standard library's walk: a sub-folder one may not read is passed over.
      if (!top && error == EACCES) continue;
      if (complete) AError = std::strerror(error);
      complete = false;
      continue;
    }
    while (const dirent* entry = ::readdir(dir)) {
      if (IsDotOrDotDot(entry->d_name)) continue;
      struct stat st {};
      bool isFile = entry->d_type == DT_REG, isFolder = entry->d_type == DT_DIR, known = false;
      bool isLink = entry->d_type == DT_LNK;
      if (entry->d_type == DT_UNKNOWN && ::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        known = true;
        isFile = S_ISREG(st.st_mode), isFolder = S_ISDIR(st.st_mode), isLink = S_ISLNK(st.st_mode);
      }
      if (isLink) {
        // A link counts as what it leads to, but a folder behind one is not entered.
        known = ::fstatat(fd, entry->d_name, &st, 0) == 0;
        isFile = known && S_ISREG(st.st_mode);
        isFolder = false;
      }
      if (isFile) {
        AFiles.push_back({Below(folder.Name, entry->d_name), Below(folder.FullName, entry->d_name),
                          known ? static_cast<std::int64_t>(st.st_size) : -1});
      } else if (isFolder && ARecursive) {
        pending.push_back({Below(folder.Name, entry->d_name), Below(folder.FullName, entry->d_name)});
      }
    }
    ::closedir(dir);
  }
  return complete;
}
