#pragma once
// The shell's file open dialog with multiple selection and the program's own check
// boxes below the file name. Tests put their own dialog in place.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

struct TFileDialogCheckBox {
  DWORD Id;
  std::wstring Text;
  bool Checked = false;  // as the dialog starts; as the user left it when confirmed
};

struct TFileOpenRequest {
  std::wstring Title;
  std::vector<std::pair<std::wstring, std::wstring>> Types;  // name, patterns
  std::vector<TFileDialogCheckBox> CheckBoxes;
};

// The chosen files (existing ones only), none when cancelled; the request's check boxes
// hold their states when the user confirmed.
std::vector<std::string> ShowFileOpenDialog(HWND AOwner, TFileOpenRequest& ARequest);

using TFileOpenDialogFunc = std::function<std::vector<std::string>(HWND, TFileOpenRequest&)>;
// Returns the dialog it replaced; an empty function restores the shell's.
TFileOpenDialogFunc SetFileOpenDialogFunc(TFileOpenDialogFunc AFunc);
