/*
 * Offers open, save and folder dialogs. Each Show function calls a replacement function when one
 * is set and the shell's IFileDialog otherwise. The replacements live in function-local statics,
 * and the Set functions swap them and return the previous one. Each shell path creates its dialog
 * through COM, applies the title, types and starting folder in Prepare, shows it, and turns the
 * confirmed shell items into UTF-8 file system paths.
 */
#include "uShellDialogs.h"

#include <shobjidl.h>

#include "uWideText.h"
#include "uWinOwners.h"

namespace {

template <class TFunc>
TFunc Replace(TFunc& ASlot, TFunc AFunc) {
  // The old function is moved out before the new one moves in, so the caller can put it back
  // later.
  TFunc previous = std::move(ASlot);
  ASlot = std::move(AFunc);
  return previous;
}

TFileOpenDialogFunc& OpenDialogFunc() {
  // Built on first call and empty until a Set function fills it; an empty function selects the
  // shell dialog.
  static TFileOpenDialogFunc func;
  return func;
}

TFileSaveDialogFunc& SaveDialogFunc() {
  static TFileSaveDialogFunc func;
  return func;
}

TFolderDialogFunc& FolderDialogFunc() {
  static TFolderDialogFunc func;
  return func;
}

// The item's file system path; empty when it has none.
std::string FileSystemPath(IShellItem* AItem) {
  PWSTR path = nullptr;
  // A cancelled or failed request, or an item with no file system path, gives an empty string.
  if (!AItem || FAILED(AItem->GetDisplayName(SIGDN_FILESYSPATH, &path))) return {};
  const TCoTaskText owned(path);
  return WideToUtf8(owned.get());
}

// The title, the types and the starting folder every dialog here takes.
void Prepare(IFileDialog* ADialog, FILEOPENDIALOGOPTIONS AOptions, const std::wstring& ATitle,
             const TFileDialogTypes& ATypes, const std::wstring& AFolder) {
  FILEOPENDIALOGOPTIONS options = 0;
  ADialog->GetOptions(&options);
  // The dialog's own defaults are kept and extended. FOS_FORCEFILESYSTEM limits choices to file
  // system items, so FileSystemPath can later find a path.
  ADialog->SetOptions(options | AOptions | FOS_FORCEFILESYSTEM);
  ADialog->SetTitle(ATitle.c_str());
  std::vector<COMDLG_FILTERSPEC> types;
  // The filter specs borrow the strings of ATypes, which outlive this call. With no types,
  // SetFileTypes is skipped entirely.
  for (const auto& [name, patterns] : ATypes) types.push_back({name.c_str(), patterns.c_str()});
  if (!types.empty()) ADialog->SetFileTypes(static_cast<UINT>(types.size()), types.data());
  ComPtr<IShellItem> folder;
  // A folder that does not parse is ignored, and the shell picks the start.
  if (!AFolder.empty() && SUCCEEDED(SHCreateItemFromParsingName(AFolder.c_str(), nullptr, IID_PPV_ARGS(&folder))))
    ADialog->SetFolder(folder.Get());
}

// The one item the user confirmed in a single-choice dialog; empty when cancelled.
std::string ConfirmedPath(IFileDialog* ADialog, HWND AOwner) {
  ComPtr<IShellItem> item;
  // Cancelling makes Show fail, so a cancel and an error both give an empty path.
  if (FAILED(ADialog->Show(AOwner)) || FAILED(ADialog->GetResult(&item))) return {};
  return FileSystemPath(item.Get());
}

std::vector<std::string> ChosenPaths(IFileOpenDialog* ADialog) {
  std::vector<std::string> chosen;
  ComPtr<IShellItemArray> items;
  if (FAILED(ADialog->GetResults(&items))) return chosen;
  DWORD count = 0;
  // If GetCount fails, count stays 0 and no paths are returned.
  items->GetCount(&count);
  for (DWORD i = 0; i < count; ++i) {
    ComPtr<IShellItem> item;
    if (SUCCEEDED(items->GetItemAt(i, &item)))
      if (std::string path = FileSystemPath(item.Get()); !path.empty()) chosen.push_back(std::move(path));
  }
  return chosen;
}

std::vector<std::string> ShellFileOpenDialog(HWND AOwner, TFileOpenRequest& ARequest) {
  ComPtr<IFileOpenDialog> dialog;
  if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&dialog))))
    return {};
  Prepare(dialog.Get(), FOS_ALLOWMULTISELECT | FOS_PATHMUSTEXIST | FOS_FILEMUSTEXIST | FOS_DONTADDTORECENT,
          ARequest.Title, ARequest.Types, {});
  ComPtr<IFileDialogCustomize> custom;
  // If the dialog cannot be customised, the check boxes are not shown and keep their starting
  // states.
  if (!ARequest.CheckBoxes.empty() && SUCCEEDED(dialog.As(&custom)))
    for (const TFileDialogCheckBox& box : ARequest.CheckBoxes)
      custom->AddCheckButton(box.Id, box.Text.c_str(), box.Checked);
  // On cancel, the check boxes are left exactly as the caller set them.
  if (FAILED(dialog->Show(AOwner))) return {};
  if (custom)
    for (TFileDialogCheckBox& box : ARequest.CheckBoxes) {
      // The old value is the starting point, so a failed query keeps it.
      BOOL checked = box.Checked;
      if (SUCCEEDED(custom->GetCheckButtonState(box.Id, &checked))) box.Checked = checked != FALSE;
    }
  return ChosenPaths(dialog.Get());
}

std::optional<std::string> ShellFileSaveDialog(HWND AOwner, TFileSaveRequest& ARequest) {
  ComPtr<IFileSaveDialog> dialog;
  if (FAILED(CoCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&dialog))))
    return std::nullopt;
  Prepare(dialog.Get(), FOS_OVERWRITEPROMPT, ARequest.Title, ARequest.Types, ARequest.Folder);
  // The index counts from 1 and means nothing without types.
  if (!ARequest.Types.empty()) dialog->SetFileTypeIndex(ARequest.TypeIndex);
  if (!ARequest.FileName.empty()) dialog->SetFileName(ARequest.FileName.c_str());
  std::string chosen = ConfirmedPath(dialog.Get(), AOwner);
  // The type index is read back only on confirmation. A cancel returns an empty string, while a
  // dialog that could not be created returns nullopt.
  if (!chosen.empty()) dialog->GetFileTypeIndex(&ARequest.TypeIndex);
  return chosen;
}

std::string ShellFolderDialog(HWND AOwner, const TFolderRequest& ARequest) {
  ComPtr<IFileOpenDialog> dialog;
  if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&dialog))))
    return {};
  // A folder picker takes no file types.
  Prepare(dialog.Get(), FOS_PICKFOLDERS | FOS_PATHMUSTEXIST, ARequest.Title, {}, ARequest.Folder);
  return ConfirmedPath(dialog.Get(), AOwner);
}

}  // namespace

std::vector<std::string> ShowFileOpenDialog(HWND AOwner, TFileOpenRequest& ARequest) {
  // A set replacement wins over the shell dialog.
  return OpenDialogFunc() ? OpenDialogFunc()(AOwner, ARequest) : ShellFileOpenDialog(AOwner, ARequest);
}

std::optional<std::string> ShowFileSaveDialog(HWND AOwner, TFileSaveRequest& ARequest) {
  return SaveDialogFunc() ? SaveDialogFunc()(AOwner, ARequest) : ShellFileSaveDialog(AOwner, ARequest);
}

std::string ShowFolderDialog(HWND AOwner, const TFolderRequest& ARequest) {
  return FolderDialogFunc() ? FolderDialogFunc()(AOwner, ARequest) : ShellFolderDialog(AOwner, ARequest);
}

// The previous function is handed back so a test can restore it.
TFileOpenDialogFunc SetFileOpenDialogFunc(TFileOpenDialogFunc AFunc) { return Replace(OpenDialogFunc(), std::move(AFunc)); }

TFileSaveDialogFunc SetFileSaveDialogFunc(TFileSaveDialogFunc AFunc) { return Replace(SaveDialogFunc(), std::move(AFunc)); }

TFolderDialogFunc SetFolderDialogFunc(TFolderDialogFunc AFunc) { return Replace(FolderDialogFunc(), std::move(AFunc)); }
