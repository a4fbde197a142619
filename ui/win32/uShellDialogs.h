#pragma once
// The shell's file dialogs: open with multiple selection and the program's own check boxes
// below the file name, save with a choice of file types, and the folder picker. Tests put
// their own dialogs in place.

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using TFileDialogTypes = std::vector<std::pair<std::wstring, std::wstring>>;  // name, patterns

struct TFileDialogCheckBox {
  DWORD Id;
  std::wstring Text;
  bool Checked = false;  // as the dialog starts; as the user left it when confirmed
};

struct TFileOpenRequest {
  std::wstring Title;
  TFileDialogTypes Types;
  std::vector<TFileDialogCheckBox> CheckBoxes;
};

struct TFileSaveRequest {
  std::wstring Title{};
  TFileDialogTypes Types{};
  UINT TypeIndex = 1;       // counted from 1; as the dialog starts; the user's choice when confirmed
  std::wstring FileName{};  // proposed; empty for none
  std::wstring Folder{};    // where the dialog starts; empty for the shell's choice
};

struct TFolderRequest {
  std::wstring Title;
  std::wstring Folder;  // where the dialog starts; empty for the shell's choice
};

// The chosen files (existing ones only), none when cancelled; the request's check boxes
// hold their states when the user confirmed.
std::vector<std::string> ShowFileOpenDialog(HWND AOwner, TFileOpenRequest& ARequest);
// The file to write (the shell asked before overwriting), empty when cancelled; nothing
// when the dialog could not be opened at all. The request's type index holds the user's
// choice when confirmed.
std::optional<std::string> ShowFileSaveDialog(HWND AOwner, TFileSaveRequest& ARequest);
// The chosen folder, empty when cancelled or when the dialog could not be opened.
std::string ShowFolderDialog(HWND AOwner, const TFolderRequest& ARequest);

using TFileOpenDialogFunc = std::function<std::vector<std::string>(HWND, TFileOpenRequest&)>;
using TFileSaveDialogFunc = std::function<std::optional<std::string>(HWND, TFileSaveRequest&)>;
using TFolderDialogFunc = std::function<std::string(HWND, const TFolderRequest&)>;
// Each returns the dialog it replaced; an empty function restores the shell's.
TFileOpenDialogFunc SetFileOpenDialogFunc(TFileOpenDialogFunc AFunc);
TFileSaveDialogFunc SetFileSaveDialogFunc(TFileSaveDialogFunc AFunc);
TFolderDialogFunc SetFolderDialogFunc(TFolderDialogFunc AFunc);
