// POSIX folders: readdir(3), with stat(2) deciding for links and for file systems that
// do not report the entry type.

#include "NxLib.FolderReader.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>

#include "uPosixFile.h"

namespace {

// Compares with exact names only, so a hidden name such as ".profile" still passes.
bool IsDotOrDotDot(const char* AName) {
  return std::strcmp(AName, ".") == 0 || std::strcmp(AName, "..") == 0;
}

class TPosixFolderReader final : public TNxFolderReader {
 public:
  // Returns false only when the folder cannot be opened; once it is open the result is true, even
  // if the handler stops early.
  bool ReadFolder(const std::string& AFolder, const TEntryHandler& AOnEntry) override {
    DIR* dir = AFolder.empty() ? nullptr : ::opendir(AFolder.c_str());
    if (!dir) return false;
    const int fd = ::dirfd(dir);
    TNxFolderEntry entry;
    while (const dirent* found = ::readdir(dir)) {
      if (IsDotOrDotDot(found->d_name)) continue;
      entry.Name = found->d_name;
      entry.IsFolder = found->d_type == DT_DIR;
      entry.IsLink = found->d_type == DT_LNK;
      // Without a reported type, an fstatat that does not follow links decides whether the entry
      // is a link.
      if (found->d_type == DT_UNKNOWN) {
        struct stat st {};
        entry.IsLink = ::fstatat(fd, found->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
      }
      // Links and untyped entries get a second fstatat that follows links, so a link to a folder
      // counts as a folder and a dangling one does not; names resolve against the read folder's
      // descriptor, not the current directory.
      if (entry.IsLink || found->d_type == DT_UNKNOWN) {
        struct stat st {};
        entry.IsFolder = ::fstatat(fd, found->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
      }
      if (!AOnEntry(entry)) break;
    }
    ::closedir(dir);
    return true;
  }

  bool IdentifyFolder(const std::string& AFolder, TNxFolderIdentity& AIdentity) override {
    struct stat st {};
    if (AFolder.empty() || ::stat(AFolder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    // Device and inode; stat follows links, so a link to a folder yields its target's identity.
    AIdentity = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    return true;
  }
};

}  // namespace

// One static reader, built on first use and shared by every caller.
TNxFolderReader& PlatformFolderReader() {
  static TPosixFolderReader reader;
  return reader;
}
