// The folder browser in this process over Wine's shell: what may be chosen, and what
// OK hands back.

#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>
#include <windowsx.h>

#include <optional>
#include <string>

#include "WindowShot.h"
#include "uWideText.h"
#include "wndBrowseFolderForm.h"

using namespace BrowseFolderFormIds;

namespace {

// Reads at most MAX_PATH characters into a zeroed buffer. If the read fails, the result is an
// empty string.
std::wstring ItemText(HWND ATree, HTREEITEM AItem) {
  wchar_t text[MAX_PATH] = {};
  TVITEMW item{};
  item.mask = TVIF_TEXT;
  item.hItem = AItem;
  item.pszText = text;
  item.cchTextMax = MAX_PATH;
  TreeView_GetItem(ATree, &item);
  return text;
}

// The first child of AParent whose text holds APart.
HTREEITEM Child(HWND ATree, HTREEITEM AParent, const std::wstring& APart) {
  // Walks only the direct children of AParent in tree order. Returns null when none matches or
  // when AParent has not been expanded yet.
  for (HTREEITEM item = TreeView_GetChild(ATree, AParent); item; item = TreeView_GetNextSibling(ATree, item))
    if (ItemText(ATree, item).find(APart) != std::wstring::npos) return item;
  return nullptr;
}

TEST(BrowseFolderForm, OnlyFileSystemFoldersCanBeChosen) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  // The shell folder tree runs in a single-threaded apartment. The matching CoUninitialize ends
  // the test.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  std::optional<TBrowseFolderChoice> choice;
  const HWND form = CreateBrowseFolderForm(nullptr, true, true, choice);
  ASSERT_TRUE(form);
  const HWND tree = GetDlgItem(form, IdTree), ok = GetDlgItem(form, IdOk);
  EXPECT_EQ(Button_GetCheck(GetDlgItem(form, IdIncludeSubDirs)), BST_CHECKED);

  const HTREEITEM desktop = TreeView_GetRoot(tree);
  ASSERT_TRUE(desktop);
  // Wine's shell names the computer node "My Computer".
  const HTREEITEM computer = Child(tree, desktop, L"My Computer");
  ASSERT_TRUE(computer);
  TreeView_SelectItem(tree, computer);
  EXPECT_FALSE(IsWindowEnabled(ok)) << "the computer is no folder of the file system";
  // The node must be expanded before its drive children exist for Child to find.
  TreeView_Expand(tree, computer, TVE_EXPAND);
  const HTREEITEM drive = Child(tree, computer, L"(C:)");
  ASSERT_TRUE(drive);
  TreeView_SelectItem(tree, drive);
  EXPECT_TRUE(IsWindowEnabled(ok));
  SaveWindowShot(form, "browse-folder");

  // The check box is read when OK is pressed, so clearing it here gives IncludeSubDirs false.
  Button_SetCheck(GetDlgItem(form, IdIncludeSubDirs), BST_UNCHECKED);
  SendMessageW(form, WM_COMMAND, MAKEWPARAM(IdOk, BN_CLICKED), 0);
  EXPECT_FALSE(IsWindow(form));
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->Folder, "C:\\");
  EXPECT_FALSE(choice->IncludeSubDirs);

  std::optional<TBrowseFolderChoice> cancelled;
  // With both flags false, the subfolder box is hidden and OK starts disabled. Cancelling leaves
  // the choice empty.
  const HWND plain = CreateBrowseFolderForm(nullptr, false, false, cancelled);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(plain, IdIncludeSubDirs)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(plain, IdOk)));
  SendMessageW(plain, WM_COMMAND, IDCANCEL, 0);
  EXPECT_FALSE(IsWindow(plain));
  EXPECT_FALSE(cancelled);
  CoUninitialize();
}

}  // namespace
