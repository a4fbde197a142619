#pragma once
// The folder browser: the shell's folders in a tree rooted at the Desktop, with
// "Include sub-folders" (which the caller may hide). Only a folder of the file system
// can be chosen.

#include <windows.h>

#include <optional>
#include <string>

struct TBrowseFolderChoice {
  std::string Folder;
  bool IncludeSubDirs = false;
};

// Shown modally; none when cancelled. "Include sub-folders" starts as AIncludeSubDirs.
std::optional<TBrowseFolderChoice> ShowBrowseFolderForm(HWND AOwner, bool AShowOptions, bool AIncludeSubDirs);
// Without a modal loop, for tests: OK fills AChoice (which must outlive the window) and
// destroys the window, as Cancel does.
HWND CreateBrowseFolderForm(HWND AOwner, bool AShowOptions, bool AIncludeSubDirs,
                            std::optional<TBrowseFolderChoice>& AChoice);

namespace BrowseFolderFormIds {
enum : int { IdTree = 100, IdIncludeSubDirs, IdOk = IDOK, IdCancel = IDCANCEL };
}
