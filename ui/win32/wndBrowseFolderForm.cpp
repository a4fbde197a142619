/*
 * Shows the shell's folders as a tree rooted at the Desktop, with each tree item's lParam owning a
 * heap TShellNode that holds its item IDs. A folder's sub-folders are enumerated only the first
 * time it expands. Each selection change enables or disables OK from the node's attributes. OK
 * turns the selected item into a file-system path, checks that it is an existing directory, and
 * writes the choice into the caller's optional before closing. Nodes are deleted in
 * TVN_DELETEITEM, so OnDestroy empties the tree while the window still exists.
 */
#include "wndBrowseFolderForm.h"

#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <windowsx.h>

#include <filesystem>
#include <memory>

#include "uDialogBase.h"
#include "uDialogParts.h"
#include "uFolderBrowser.h"
#include "uTextIds.h"
#include "uWin32Ui.h"
#include "uWinOwners.h"
#include "uWindowsFacts.h"

using namespace BrowseFolderFormIds;

namespace {

// One tree item: its folder's interface (none for the Desktop itself) and its own ID
// relative to it and from the Desktop.
struct TShellNode {
  // Null only for the Desktop node; ListChildren checks this to use the desktop folder itself
  // instead of binding to it.
  ComPtr<IShellFolder> Parent;
  PITEMID_CHILD Child = nullptr;
  PIDLIST_ABSOLUTE Absolute = nullptr;
  bool Listed = false;  // its sub-folders are in the tree
  // Child comes from the folder's enumerator and Absolute from ILCombine or
  // SHGetSpecialFolderLocation; the node owns both and frees them here.
  ~TShellNode() {
    if (Child) ILFree(Child);
    if (Absolute) ILFree(Absolute);
  }
};

// None for the Desktop (no parent or child) or a failed query; attributes is in and out: it asks
// for these four bits and receives those that apply.
std::optional<std::uint32_t> AttributesOf(IShellFolder* AParent, PCITEMID_CHILD AChild) {
  if (!AParent || !AChild) return std::nullopt;
  SFGAOF attributes = SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_STREAM | SFGAO_HASSUBFOLDER;
  PCUITEMID_CHILD children[] = {AChild};
  if (FAILED(AParent->GetAttributesOf(1, children, &attributes))) return std::nullopt;
  return static_cast<std::uint32_t>(attributes);
}

// With SHGFI_PIDL the ID list is passed in the path parameter; the result indexes the system image
// list, and the zeroed info gives 0 if the call fails.
int IconOf(PCIDLIST_ABSOLUTE AItem, bool AOpen) {
  SHFILEINFOW info{};
  SHGetFileInfoW(reinterpret_cast<LPCWSTR>(AItem), 0, &info, sizeof(info),
                 SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON | (AOpen ? SHGFI_OPENICON : 0));
  return info.iIcon;
}

class TQuorvexBrowseFolderForm final : public TDialogBase {
 public:
  // FChoice is a reference, so the caller's optional must outlive the form.
  TQuorvexBrowseFolderForm(bool AShowOptions, bool AIncludeSubDirs, std::optional<TBrowseFolderChoice>& AChoice)
      : TDialogBase(StrSelectFolder, 345, 337, {.ClientWidth = 339, .ClientHeight = 306}),
        FShowOptions(AShowOptions),
        FIncludeSubDirs(AIncludeSubDirs),
        FChoice(AChoice) {}

 protected:
  void OnCommand(int AId, int ACode, HWND) override {
    if (AId == IdOk && ACode == BN_CLICKED) OnOk();
  }
  // Messages other than WM_NOTIFY go on to the base dialog.
  bool OnMessage(UINT AMsg, WPARAM, LPARAM ALParam, LRESULT& AResult) override {
    if (AMsg != WM_NOTIFY) return false;
    AResult = OnNotify(*reinterpret_cast<NMHDR*>(ALParam));
    return true;
  }
  // The nodes go with their items, before the window does.
  void OnDestroy() override { TreeView_DeleteAllItems(Item(IdTree)); }

 private:
  HWND Item(int AId) const { return GetDlgItem(FWindow, AId); }

  void OnInit() override {
    // Connecting lines belong to the older look.
    const DWORD lines = WindowsIsVistaOrLater() ? 0 : TVS_HASLINES;
    const HWND tree = Control(WC_TREEVIEWW, IdTree, WS_TABSTOP | TVS_HASBUTTONS | TVS_SHOWSELALWAYS | lines, {},
                              WS_EX_CLIENTEDGE);
    TreeView_SetIndent(tree, S(19));
    SHFILEINFOW info{};
    // With SHGFI_SYSICONINDEX the return value is the system image list itself; the indexes from
    // IconOf point into it.
    const auto images = reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoW(L"C:\\", 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    if (images) TreeView_SetImageList(tree, images, TVSIL_NORMAL);
    // The check box is always created, hidden when options are off, and OnOk still reads it, so a
    // hidden box returns its initial state.
    const HWND options = CreateControl(FWindow, L"BUTTON", IdIncludeSubDirs,
                                       (FShowOptions ? WS_VISIBLE : 0) | WS_TABSTOP | BS_AUTOCHECKBOX, FFont.get(), 0,
                                       UiText(StrIncludeSubDirs));
    Button_SetCheck(options, FIncludeSubDirs ? BST_CHECKED : BST_UNCHECKED);
    // OK starts disabled until a selection that can be chosen enables it.
    Control(L"BUTTON", IdOk, WS_TABSTOP | BS_DEFPUSHBUTTON | WS_DISABLED, UiText(StrOk));
    Control(L"BUTTON", IdCancel, WS_TABSTOP | BS_PUSHBUTTON, UiText(StrCancel));

    AddDesktop();
    SetFirstFocus(tree);
  }

  void OnLayout(int AWidth, int AHeight) override {
    // The button row sits a margin and a button height above the bottom; the tree ends one margin
    // above it, less the check box's row when that is shown.
    const int buttons = AHeight - S(8) - S(25);
    const int options = FShowOptions ? S(28) : 0;
    MoveWindow(Item(IdTree), S(8), S(8), AWidth - S(16), buttons - S(8) - options, TRUE);
    MoveWindow(Item(IdIncludeSubDirs), S(8), buttons - options + S(2), AWidth - S(16), S(20), TRUE);
    MoveWindow(Item(IdCancel), AWidth - S(8) - S(80), buttons, S(80), S(25), TRUE);
    MoveWindow(Item(IdOk), AWidth - S(16) - S(160), buttons, S(80), S(25), TRUE);
  }

  // The node passes to the item's lParam and is released only if the insert succeeded; otherwise
  // the unique_ptr deletes it. A cChildren of 1 shows an expand button before any child is listed.
  HTREEITEM Insert(HTREEITEM AParent, std::unique_ptr<TShellNode> ANode, const std::wstring& AText, bool AHasChildren) {
    TVINSERTSTRUCTW insert{};
    insert.hParent = AParent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
    insert.item.pszText = const_cast<wchar_t*>(AText.c_str());
    insert.item.iImage = IconOf(ANode->Absolute, false);
    insert.item.iSelectedImage = IconOf(ANode->Absolute, true);
    insert.item.cChildren = AHasChildren ? 1 : 0;
    insert.item.lParam = reinterpret_cast<LPARAM>(ANode.get());
    const HTREEITEM item = TreeView_InsertItem(Item(IdTree), &insert);
    if (item) ANode.release();
    return item;
  }

  // Null for a null item or when the item cannot be read.
  static TShellNode* NodeOf(HWND ATree, HTREEITEM AItem) {
    TVITEMW item{};
    item.mask = TVIF_PARAM;
    item.hItem = AItem;
    return AItem && TreeView_GetItem(ATree, &item) ? reinterpret_cast<TShellNode*>(item.lParam) : nullptr;
  }

  void AddDesktop() {
    auto node = std::make_unique<TShellNode>();
    // If the Desktop's ID cannot be had, the tree stays empty and the node is freed.
    if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &node->Absolute))) return;
    SHFILEINFOW info{};
    SHGetFileInfoW(reinterpret_cast<LPCWSTR>(node->Absolute), 0, &info, sizeof(info), SHGFI_PIDL | SHGFI_DISPLAYNAME);
    const HTREEITEM desktop = Insert(TVI_ROOT, std::move(node), info.szDisplayName, true);
    // Expanding sends TVN_ITEMEXPANDING, which lists the Desktop's sub-folders at once.
    TreeView_Expand(Item(IdTree), desktop, TVE_EXPAND);
  }

  // The item's sub-folders, once, when it first opens.
  void ListChildren(HTREEITEM AItem) {
    const HWND tree = Item(IdTree);
    TShellNode* node = NodeOf(tree, AItem);
    if (!node || node->Listed) return;
    // Marked before any step that can fail, so a failed bind or enumeration is not retried; that
    // item then simply shows no children.
    node->Listed = true;
    ComPtr<IShellFolder> desktop;
    if (FAILED(SHGetDesktopFolder(&desktop))) return;
    ComPtr<IShellFolder> folder;
    // The Desktop node uses the desktop folder directly; every other node binds to its absolute ID
    // from the desktop.
    const HRESULT bound = !node->Parent ? (folder = desktop, S_OK)
                                        : desktop->BindToObject(node->Absolute, nullptr, IID_PPV_ARGS(&folder));
    if (FAILED(bound) || !folder) return;
    ComPtr<IEnumIDList> items;
    // Only S_OK counts; any other result leaves the item without children.
    if (folder->EnumObjects(FWindow, SHCONTF_FOLDERS, &items) == S_OK && items) {
      PITEMID_CHILD child = nullptr;
      // Each child ID is owned here until it is freed or moved into a node.
      while (items->Next(1, &child, nullptr) == S_OK) {
        const std::optional<std::uint32_t> attributes = AttributesOf(folder.Get(), child);
        if (!ListsShellItem(attributes)) {
          ILFree(child);
          continue;
        }
        auto childNode = std::make_unique<TShellNode>();
        childNode->Parent = folder;
        childNode->Child = child;
        // The parent's absolute ID plus this child; for a child of the Desktop the parent part is
        // the Desktop's ID.
        childNode->Absolute = ILCombine(node->Absolute, child);
        STRRET name{};
        wchar_t text[MAX_PATH] = {};
        // If the name cannot be read, the item is inserted with empty text.
        if (SUCCEEDED(folder->GetDisplayNameOf(child, SHGDN_INFOLDER, &name))) StrRetToBufW(&name, child, text, MAX_PATH);
        // Unknown attributes still get an expand button, so the user can try to open the item.
        const bool hasChildren = !attributes || (*attributes & SFGAO_HASSUBFOLDER) != 0;
        Insert(AItem, std::move(childNode), text, hasChildren);
      }
    }
  }

  // What the notification returns.
  LRESULT OnNotify(NMHDR& AHeader) {
    // Only the tree's notifications are handled; everything else returns 0.
    if (AHeader.idFrom != IdTree) return 0;
    const HWND tree = Item(IdTree);
    switch (AHeader.code) {
      case TVN_ITEMEXPANDINGW: {
        const auto& view = reinterpret_cast<NMTREEVIEWW&>(AHeader);
        // Returning 0 lets the expansion go ahead, after the children were added.
        if (view.action & TVE_EXPAND) ListChildren(view.itemNew.hItem);
        return 0;  // expand it
      }
      case TVN_SELCHANGEDW: {
        const TShellNode* node = NodeOf(tree, reinterpret_cast<NMTREEVIEWW&>(AHeader).itemNew.hItem);
        EnableWindow(Item(IdOk), node && CanChooseShellItem(AttributesOf(node->Parent.Get(), node->Child)));
        return 0;
      }
      case TVN_DELETEITEMW:
        // Each node is deleted with its item, including those removed by OnDestroy.
        delete reinterpret_cast<TShellNode*>(reinterpret_cast<NMTREEVIEWW&>(AHeader).itemOld.lParam);
        return 0;
      case NM_RCLICK: {
        // A right click selects what it points at.
        TVHITTESTINFO hit{};
        // NM_RCLICK carries no point, so the cursor position is read and converted to tree
        // coordinates.
        GetCursorPos(&hit.pt);
        ScreenToClient(tree, &hit.pt);
        if (const HTREEITEM item = TreeView_HitTest(tree, &hit)) TreeView_SelectItem(tree, item);
        return 0;
      }
      default: return 0;
    }
  }

  void OnOk() {
    const HWND tree = Item(IdTree);
    const TShellNode* node = NodeOf(tree, TreeView_GetSelection(tree));
    wchar_t path[MAX_PATH] = {};
    std::error_code error;
    // The error_code overload keeps is_directory from throwing; a node with no file-system path,
    // or one that is not a directory, disables OK and leaves the dialog open.
    if (!node || !SHGetPathFromIDListW(node->Absolute, path) || !std::filesystem::is_directory(path, error)) {
      EnableWindow(Item(IdOk), FALSE);
      return;
    }
    // The path is converted to UTF-8, and the check box state is read even when the box is hidden.
    FChoice = TBrowseFolderChoice{WideToUtf8(path), Button_GetCheck(Item(IdIncludeSubDirs)) == BST_CHECKED};
    Close(IDOK);
  }

  bool FShowOptions;
  bool FIncludeSubDirs;
  std::optional<TBrowseFolderChoice>& FChoice;
};

}  // namespace

std::optional<TBrowseFolderChoice> ShowBrowseFolderForm(HWND AOwner, bool AShowOptions, bool AIncludeSubDirs) {
  // Stays empty unless OnOk filled it before the dialog closed.
  std::optional<TBrowseFolderChoice> choice;
  TQuorvexBrowseFolderForm form(AShowOptions, AIncludeSubDirs, choice);
  form.ShowModal(AOwner);
  return choice;
}

HWND CreateBrowseFolderForm(HWND AOwner, bool AShowOptions, bool AIncludeSubDirs,
                            std::optional<TBrowseFolderChoice>& AChoice) {
  // The form passes to CreateOwned, and the caller's AChoice must outlive the window.
  return TDialogBase::CreateOwned(std::make_unique<TQuorvexBrowseFolderForm>(AShowOptions, AIncludeSubDirs, AChoice), AOwner);
}
