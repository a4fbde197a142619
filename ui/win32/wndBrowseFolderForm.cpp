#include "wndBrowseFolderForm.h"

#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <windowsx.h>

#include <filesystem>
#include <memory>

#include "uDialogParts.h"
#include "uFolderBrowser.h"
#include "uWin32Ui.h"
#include "uWindowsFacts.h"

using namespace BrowseFolderFormIds;

namespace {

enum : int { StrCancel = 309, StrOk = 318, StrSelectFolder = 523, StrIncludeSubDirs = 525 };

// One tree item: its folder's interface (none for the Desktop itself) and its own ID
// relative to it and from the Desktop.
struct TShellNode {
  IShellFolder* Parent = nullptr;
  PITEMID_CHILD Child = nullptr;
  PIDLIST_ABSOLUTE Absolute = nullptr;
  bool Listed = false;  // its sub-folders are in the tree
  ~TShellNode() {
    if (Parent) Parent->Release();
    if (Child) ILFree(Child);
    if (Absolute) ILFree(Absolute);
  }
};

std::optional<std::uint32_t> AttributesOf(IShellFolder* AParent, PCITEMID_CHILD AChild) {
  if (!AParent || !AChild) return std::nullopt;
  SFGAOF attributes = SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_STREAM | SFGAO_HASSUBFOLDER;
  PCUITEMID_CHILD children[] = {AChild};
  if (FAILED(AParent->GetAttributesOf(1, children, &attributes))) return std::nullopt;
  return static_cast<std::uint32_t>(attributes);
}

int IconOf(PCIDLIST_ABSOLUTE AItem, bool AOpen) {
  SHFILEINFOW info{};
  SHGetFileInfoW(reinterpret_cast<LPCWSTR>(AItem), 0, &info, sizeof(info),
                 SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON | (AOpen ? SHGFI_OPENICON : 0));
  return info.iIcon;
}

class TBrowseFolderForm final : public TDialogForm {
 public:
  TBrowseFolderForm(bool AShowOptions, bool AIncludeSubDirs, std::optional<TBrowseFolderChoice>& AChoice)
      : FShowOptions(AShowOptions), FIncludeSubDirs(AIncludeSubDirs), FChoice(AChoice) {}
  // Freed with the window, after its controls.
  ~TBrowseFolderForm() override {
    if (FFont) DeleteObject(FFont);
  }

 private:
  INT_PTR Handle(UINT AMsg, WPARAM AWParam, LPARAM ALParam) override {
    switch (AMsg) {
      case WM_INITDIALOG: OnInit(); return FALSE;
      case WM_COMMAND:
        if (LOWORD(AWParam) == IdOk && HIWORD(AWParam) == BN_CLICKED) OnOk();
        if (LOWORD(AWParam) == IdCancel) EndForm(IDCANCEL);
        return TRUE;
      case WM_NOTIFY: return OnNotify(*reinterpret_cast<NMHDR*>(ALParam));
      case WM_SIZE: Layout(); return TRUE;
      case WM_GETMINMAXINFO:
        reinterpret_cast<MINMAXINFO*>(ALParam)->ptMinTrackSize = {Scale(345, FDpi), Scale(337, FDpi)};
        return TRUE;
      case WM_DESTROY:
        // The nodes go with their items, before the window does.
        TreeView_DeleteAllItems(Item(IdTree));
        return FALSE;
      default: return FALSE;
    }
  }

  HWND Item(int AId) const { return GetDlgItem(FWindow, AId); }

  void OnInit() {
    FDpi = WindowDpi(FWindow);
    FFont = CreateUiFont(L"Segoe UI", 9, false, FDpi);
    SetWindowTextW(FWindow, UiText(StrSelectFolder).c_str());
    // Connecting lines belong to the older look.
    const DWORD lines = WindowsIsVistaOrLater() ? 0 : TVS_HASLINES;
    const HWND tree = CreateControl(FWindow, WC_TREEVIEWW, IdTree,
                                    WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_SHOWSELALWAYS | lines, FFont,
                                    WS_EX_CLIENTEDGE);
    TreeView_SetIndent(tree, Scale(19, FDpi));
    SHFILEINFOW info{};
    const auto images = reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoW(L"C:\\", 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    if (images) TreeView_SetImageList(tree, images, TVSIL_NORMAL);
    const HWND options = CreateControl(FWindow, L"BUTTON", IdIncludeSubDirs,
                                       (FShowOptions ? WS_VISIBLE : 0) | WS_TABSTOP | BS_AUTOCHECKBOX, FFont);
    SetWindowTextW(options, UiText(StrIncludeSubDirs).c_str());
    Button_SetCheck(options, FIncludeSubDirs ? BST_CHECKED : BST_UNCHECKED);
    const HWND ok = CreateControl(FWindow, L"BUTTON", IdOk, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON | WS_DISABLED, FFont);
    SetWindowTextW(ok, UiText(StrOk).c_str());
    const HWND cancel = CreateControl(FWindow, L"BUTTON", IdCancel, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, FFont);
    SetWindowTextW(cancel, UiText(StrCancel).c_str());

    AddDesktop();
    SetClientSize(FWindow, Scale(339, FDpi), Scale(306, FDpi));
    CentreWindow(FWindow, GetWindow(FWindow, GW_OWNER));
    SetFocus(tree);
  }

  void Layout() {
    RECT client{};
    GetClientRect(FWindow, &client);
    const auto s = [this](int AValue) { return Scale(AValue, FDpi); };
    const int buttons = client.bottom - s(8) - s(25);
    const int options = FShowOptions ? s(28) : 0;
    MoveWindow(Item(IdTree), s(8), s(8), client.right - s(16), buttons - s(8) - options, TRUE);
    MoveWindow(Item(IdIncludeSubDirs), s(8), buttons - options + s(2), client.right - s(16), s(20), TRUE);
    MoveWindow(Item(IdCancel), client.right - s(8) - s(80), buttons, s(80), s(25), TRUE);
    MoveWindow(Item(IdOk), client.right - s(16) - s(160), buttons, s(80), s(25), TRUE);
  }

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

  static TShellNode* NodeOf(HWND ATree, HTREEITEM AItem) {
    TVITEMW item{};
    item.mask = TVIF_PARAM;
    item.hItem = AItem;
    return AItem && TreeView_GetItem(ATree, &item) ? reinterpret_cast<TShellNode*>(item.lParam) : nullptr;
  }

  void AddDesktop() {
    auto node = std::make_unique<TShellNode>();
    if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &node->Absolute))) return;
    SHFILEINFOW info{};
    SHGetFileInfoW(reinterpret_cast<LPCWSTR>(node->Absolute), 0, &info, sizeof(info), SHGFI_PIDL | SHGFI_DISPLAYNAME);
    const HTREEITEM desktop = Insert(TVI_ROOT, std::move(node), info.szDisplayName, true);
    TreeView_Expand(Item(IdTree), desktop, TVE_EXPAND);
  }

  // The item's sub-folders, once, when it first opens.
  void ListChildren(HTREEITEM AItem) {
    const HWND tree = Item(IdTree);
    TShellNode* node = NodeOf(tree, AItem);
    if (!node || node->Listed) return;
    node->Listed = true;
    IShellFolder* desktop = nullptr;
    if (FAILED(SHGetDesktopFolder(&desktop))) return;
    IShellFolder* folder = nullptr;
    const bool isDesktop = !node->Parent;
    const HRESULT bound = isDesktop ? (desktop->AddRef(), folder = desktop, S_OK)
                                    : desktop->BindToObject(node->Absolute, nullptr, IID_PPV_ARGS(&folder));
    desktop->Release();
    if (FAILED(bound) || !folder) return;
    IEnumIDList* items = nullptr;
    if (folder->EnumObjects(FWindow, SHCONTF_FOLDERS, &items) == S_OK && items) {
      PITEMID_CHILD child = nullptr;
      while (items->Next(1, &child, nullptr) == S_OK) {
        const std::optional<std::uint32_t> attributes = AttributesOf(folder, child);
        if (!ListsShellItem(attributes)) {
          ILFree(child);
          continue;
        }
        auto childNode = std::make_unique<TShellNode>();
        folder->AddRef();
        childNode->Parent = folder;
        childNode->Child = child;
        childNode->Absolute = ILCombine(node->Absolute, child);
        STRRET name{};
        wchar_t text[MAX_PATH] = {};
        if (SUCCEEDED(folder->GetDisplayNameOf(child, SHGDN_INFOLDER, &name))) StrRetToBufW(&name, child, text, MAX_PATH);
        const bool hasChildren = !attributes || (*attributes & SFGAO_HASSUBFOLDER) != 0;
        Insert(AItem, std::move(childNode), text, hasChildren);
      }
      items->Release();
    }
    folder->Release();
  }

  INT_PTR OnNotify(NMHDR& AHeader) {
    if (AHeader.idFrom != IdTree) return FALSE;
    const HWND tree = Item(IdTree);
    switch (AHeader.code) {
      case TVN_ITEMEXPANDINGW: {
        const auto& view = reinterpret_cast<NMTREEVIEWW&>(AHeader);
        if (view.action & TVE_EXPAND) ListChildren(view.itemNew.hItem);
        return AnswerDialogMessage(FWindow, FALSE);
      }
      case TVN_SELCHANGEDW: {
        const TShellNode* node = NodeOf(tree, reinterpret_cast<NMTREEVIEWW&>(AHeader).itemNew.hItem);
        EnableWindow(Item(IdOk), node && CanChooseShellItem(AttributesOf(node->Parent, node->Child)));
        return TRUE;
      }
      case TVN_DELETEITEMW:
        delete reinterpret_cast<TShellNode*>(reinterpret_cast<NMTREEVIEWW&>(AHeader).itemOld.lParam);
        return TRUE;
      case NM_RCLICK: {
        // A right click selects what it points at.
        TVHITTESTINFO hit{};
        GetCursorPos(&hit.pt);
        ScreenToClient(tree, &hit.pt);
        if (const HTREEITEM item = TreeView_HitTest(tree, &hit)) TreeView_SelectItem(tree, item);
        return TRUE;
      }
      default: return FALSE;
    }
  }

  void OnOk() {
    const HWND tree = Item(IdTree);
    const TShellNode* node = NodeOf(tree, TreeView_GetSelection(tree));
    wchar_t path[MAX_PATH] = {};
    std::error_code error;
    if (!node || !SHGetPathFromIDListW(node->Absolute, path) || !std::filesystem::is_directory(path, error)) {
      EnableWindow(Item(IdOk), FALSE);
      return;
    }
    FChoice = TBrowseFolderChoice{WideToUtf8(path), Button_GetCheck(Item(IdIncludeSubDirs)) == BST_CHECKED};
    EndForm(IDOK);
  }

  bool FShowOptions;
  bool FIncludeSubDirs;
  std::optional<TBrowseFolderChoice>& FChoice;
  HFONT FFont = nullptr;
  int FDpi = 96;
};

constexpr DWORD BrowseFolderStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME;

}  // namespace

std::optional<TBrowseFolderChoice> ShowBrowseFolderForm(HWND AOwner, bool AShowOptions, bool AIncludeSubDirs) {
  std::optional<TBrowseFolderChoice> choice;
  TDialogForm::RunModal(std::make_unique<TBrowseFolderForm>(AShowOptions, AIncludeSubDirs, choice), AOwner,
                        BrowseFolderStyle, LanguageLayoutStyle());
  return choice;
}

HWND CreateBrowseFolderForm(HWND AOwner, bool AShowOptions, bool AIncludeSubDirs,
                            std::optional<TBrowseFolderChoice>& AChoice) {
  return TDialogForm::CreateModeless(std::make_unique<TBrowseFolderForm>(AShowOptions, AIncludeSubDirs, AChoice),
                                     AOwner, BrowseFolderStyle, LanguageLayoutStyle());
}
