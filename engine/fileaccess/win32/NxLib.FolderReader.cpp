// Windows folders: FindFirstFileExW on \\?\ names, so folders beyond MAX_PATH are read
// too; identities from the handle of the folder the name leads to.

#include "NxLib.FolderReader.h"

#include <windows.h>

#include "uWin32Path.h"

namespace {

bool IsDotOrDotDot(const wchar_t* AName) {
  return (AName[0] == L'.' && AName[1] == L'\0') || (AName[0] == L'.' && AName[1] == L'.' && AName[2] == L'\0');
}

class TWin32FolderReader final : public TNxFolderReader {
 public:
  bool ReadFolder(const std::string& AFolder, const TEntryHandler& AOnEntry) override {
    std::wstring pattern = Win32LongPath(AFolder);
    if (pattern.empty()) return false;
    if (pattern.back() != L'\\') pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW data;
    const HANDLE find = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                         FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE) return false;
    TNxFolderEntry entry;
    do {
      if (IsDotOrDotDot(data.cFileName)) continue;
      entry.Name = WideToUtf8(data.cFileName);
      entry.IsFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
      entry.IsLink = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
      // A link's entry tells the link's own size, not its target's.
      entry.Size = entry.IsFolder || entry.IsLink
                       ? -1
                       : static_cast<std::int64_t>((static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) |
                                                   data.nFileSizeLow);
      if (!AOnEntry(entry)) break;
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return true;
  }

  bool IdentifyFolder(const std::string& AFolder, TNxFolderIdentity& AIdentity) override {
    const std::wstring name = Win32LongPath(AFolder);
    if (name.empty()) return false;
    // No access rights asked: the identity needs none, and folders the user may not read
    // still have one. Backup semantics is what opens a folder at all.
    const HANDLE folder = CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info;
    const bool ok = GetFileInformationByHandle(folder, &info) != FALSE &&
                    (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    CloseHandle(folder);
    if (!ok) return false;
    AIdentity = {info.dwVolumeSerialNumber,
                 (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    return true;
  }
};

}  // namespace

TNxFolderReader& PlatformFolderReader() {
  static TWin32FolderReader reader;
  return reader;
}
