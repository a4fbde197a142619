/*
 * Shows the shell's file open dialog through COM, or whatever dialog function
 * SetFileOpenDialogFunc installed in its place. ShellFileOpenDialog creates the dialog and adds
 * the request's options, file types and check boxes. After Show it writes the check box states
 * back into the request and hands the chosen items to ChosenPaths, which turns them into UTF-8
 * file system paths. TReleasing releases each COM pointer when it leaves scope, so every early
 * return frees what was made so far.
 */
#include "uFileOpenDialog.h"

#include <shobjidl.h>

#include "uWideText.h"

namespace {

// A function-local static, made on first use; while it is empty, ShowFileOpenDialog falls back to
// the shell's dialog.
TFileOpenDialogFunc& DialogFunc() {
  static TFileOpenDialogFunc func;
  return func;
}

template <typename T>
struct TReleasing {
  T* Ptr = nullptr;
  ~TReleasing() {
    if (Ptr) Ptr->Release();
  }
};

std::vector<std::string> ChosenPaths(IFileOpenDialog* ADialog) {
  std::vector<std::string> chosen;
  TReleasing<IShellItemArray> items;
  // With no results the list stays empty, which callers read as nothing chosen.
  if (FAILED(ADialog->GetResults(&items.Ptr))) return chosen;
  DWORD count = 0;
  items.Ptr->GetCount(&count);
  for (DWORD i = 0; i < count; ++i) {
    TReleasing<IShellItem> item;
    PWSTR path = nullptr;
    // An item with no file system path is skipped rather than ending the loop; the shell-allocated
    // text is freed only after it has been copied.
    if (SUCCEEDED(items.Ptr->GetItemAt(i, &item.Ptr)) && SUCCEEDED(item.Ptr->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
      chosen.push_back(WideToUtf8(path));
      CoTaskMemFree(path);
    }
  }
  return chosen;
}

std::vector<std::string> ShellFileOpenDialog(HWND AOwner, TFileOpenRequest& ARequest) {
  TReleasing<IFileOpenDialog> dialog;
  if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&dialog.Ptr))))
    return {};
  // The dialog's default options are kept and the extra flags are ORed onto them.
  FILEOPENDIALOGOPTIONS options = 0;
  dialog.Ptr->GetOptions(&options);
  dialog.Ptr->SetOptions(options | FOS_ALLOWMULTISELECT | FOS_PATHMUSTEXIST | FOS_FILEMUSTEXIST | FOS_DONTADDTORECENT |
                         FOS_FORCEFILESYSTEM);
  dialog.Ptr->SetTitle(ARequest.Title.c_str());
  // The filter specs point into ARequest's strings, which outlive Show, so no copies are needed.
  std::vector<COMDLG_FILTERSPEC> types;
  for (const auto& [name, patterns] : ARequest.Types) types.push_back({name.c_str(), patterns.c_str()});
  if (!types.empty()) dialog.Ptr->SetFileTypes(static_cast<UINT>(types.size()), types.data());
  TReleasing<IFileDialogCustomize> custom;
  if (!ARequest.CheckBoxes.empty() && SUCCEEDED(dialog.Ptr->QueryInterface(IID_PPV_ARGS(&custom.Ptr))))
    for (const TFileDialogCheckBox& box : ARequest.CheckBoxes)
      custom.Ptr->AddCheckButton(box.Id, box.Text.c_str(), box.Checked);
  // Show fails when the user cancels as well; the check boxes then keep the states the request
  // came with.
  if (FAILED(dialog.Ptr->Show(AOwner))) return {};
  if (custom.Ptr)
    for (TFileDialogCheckBox& box : ARequest.CheckBoxes) {
      // Seeded with the current state, so a failed read leaves the box as it was.
      BOOL checked = box.Checked;
      if (SUCCEEDED(custom.Ptr->GetCheckButtonState(box.Id, &checked))) box.Checked = checked != FALSE;
    }
  return ChosenPaths(dialog.Ptr);
}

}  // namespace

std::vector<std::string> ShowFileOpenDialog(HWND AOwner, TFileOpenRequest& ARequest) {
  return DialogFunc() ? DialogFunc()(AOwner, ARequest) : ShellFileOpenDialog(AOwner, ARequest);
}

TFileOpenDialogFunc SetFileOpenDialogFunc(TFileOpenDialogFunc AFunc) {
  TFileOpenDialogFunc previous = std::move(DialogFunc());
  DialogFunc() = std::move(AFunc);
  return previous;
}
