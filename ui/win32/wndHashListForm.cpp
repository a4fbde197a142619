#include "wndHashListForm.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "uDialogParts.h"
#include "uSettingsStore.h"
#include "uTranslation.h"
#include "uTextIds.h"
#include "uWin32Ui.h"

using namespace HashListIds;

namespace {

constexpr const wchar_t* ClassName = L"TQuorvexHashList";
constexpr DWORD Style = WS_POPUP | WS_THICKFRAME | WS_CLIPCHILDREN;
constexpr DWORD ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
// A click on the button that closed the list by taking the focus comes this soon after.
constexpr DWORD ReopenGuardMs = 300;

}  // namespace

THashListForm::THashListForm(HWND AOwner) : FModel(NlsManager()) {
  FModel.SetChangeCallback([this](TNxHashes AHashes) {
    ShowChecks();
    if (FCallback) FCallback(*this, AHashes);
  });
  Create(AOwner);
}

THashListForm::~THashListForm() {
  DestroyBound();
}

void THashListForm::Create(HWND AOwner) {
  FInitForm = true;
  FOwner = AOwner;
  FRightToLeft = LanguageLayoutStyle() != 0;
  FDpi = WindowDpi(AOwner);
  FFont.reset(CreateUiFont(L"Segoe UI", 9, false, FDpi));
  FBoldFont.reset(CreateUiFont(L"Segoe UI", 9, true, FDpi));
  if (!CreateBound({ClassName, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)}, ExStyle | (FRightToLeft ? WS_EX_LAYOUTRTL : 0),
                   L"", Style, 0, 0, 0, 0, AOwner))
    return;
  FList = CreateControl(FWindow, WC_LISTVIEWW, IdList,
                        WS_VISIBLE | WS_VSCROLL | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                        FFont.get());
  // A double buffer comes back mirrored onto a right-to-left list under Wine.
  ListView_SetExtendedListViewStyle(FList, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT |
                                               (FRightToLeft ? 0 : LVS_EX_DOUBLEBUFFER));
  // Rows 20 pixels high come with small images that tall; one pixel wide, they also make
  // the indent of the algorithm rows count in pixels. The list frees them.
  ListView_SetImageList(FList, ImageList_Create(1, Scale(20, FDpi), ILC_COLOR32, 1, 0), LVSIL_SMALL);
  LVCOLUMNW column{};
  column.mask = LVCF_WIDTH;
  ListView_InsertColumn(FList, 0, &column);
  // The size the user last gave the list, else one that shows every row.
  const std::shared_ptr<TSettings> settings = Settings();
  RECT r{0, 0, settings->HashMenuWidth() > 0 ? settings->HashMenuWidth() : Scale(220, FDpi),
         settings->HashMenuHeight() > 0 ? settings->HashMenuHeight() : Scale(340, FDpi)};
  AdjustWindowRectEx(&r, Style, FALSE, ExStyle);
  SetWindowPos(FWindow, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  FModel.Rebuild();
  FillRows();
  FInitForm = false;
}

void THashListForm::SetHashes(TNxHashes AHashes) {
  FModel.SetHashes(AHashes);
  ShowChecks();
}

void THashListForm::ShowBelow(const RECT& AButton) {
  if (!FWindow) return;
  FModel.Rebuild();
  FillRows();
  RECT own{};
  GetWindowRect(FWindow, &own);
  const int width = own.right - own.left, height = own.bottom - own.top;
  int x = FRightToLeft ? AButton.right - width : AButton.left, y = AButton.bottom;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (GetMonitorInfoW(MonitorFromRect(&AButton, MONITOR_DEFAULTTONEAREST), &monitor)) {
    const RECT& work = monitor.rcWork;
    x = std::max<int>(work.left, std::min<int>(x, work.right - width));
    // No room below the button: above it.
    if (y + height > work.bottom) y = std::max<int>(work.top, AButton.top - height);
  }
  SetWindowPos(FWindow, HWND_TOPMOST, x, y, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
  SetForegroundWindow(FWindow);
  SetFocus(FList);
}

void THashListForm::Hide() {
  // Hiding the active window deactivates it, which asks for this again.
  if (!Visible() || FHiding) return;
  FHiding = true;
  FHiddenAt = GetTickCount();
  ShowWindow(FWindow, SW_HIDE);
  FHiding = false;
  if (FHiddenCallback) FHiddenCallback();
}

bool THashListForm::JustClosed() const { return !Visible() && FHiddenAt != 0 && GetTickCount() - FHiddenAt < ReopenGuardMs; }

void THashListForm::FillRows() {
  FFilling = true;
  SendMessageW(FList, WM_SETREDRAW, FALSE, 0);
  ListView_DeleteAllItems(FList);
  const std::vector<THashListRow>& rows = FModel.Rows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const THashListRow& row = rows[i];
    std::wstring caption = Utf8ToWide(row.Caption);
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_INDENT | LVIF_STATE;
    item.iItem = static_cast<int>(i);
    item.pszText = caption.data();
    item.iIndent = row.Kind == hlrAlgorithm ? Scale(12, FDpi) : 0;
    item.stateMask = LVIS_STATEIMAGEMASK;
    item.state = row.HasCheckBox() ? INDEXTOSTATEIMAGEMASK(row.Checked ? 2 : 1) : 0;
    // The state image again once the row is in: an insert may put its own in place.
    ListView_SetItemState(FList, ListView_InsertItem(FList, &item), item.state, LVIS_STATEIMAGEMASK);
  }
  SendMessageW(FList, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(FList, nullptr, TRUE);
  FFilling = false;
}

void THashListForm::ShowChecks() {
  FFilling = true;
  const std::vector<THashListRow>& rows = FModel.Rows();
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].HasCheckBox() && i < static_cast<std::size_t>(ListView_GetItemCount(FList)))
      ListView_SetCheckState(FList, static_cast<int>(i), rows[i].Checked);
  FFilling = false;
}

void THashListForm::StoreSize() {
  if (FInitForm) return;
  RECT client{};
  GetClientRect(FWindow, &client);
  const std::shared_ptr<TSettings> settings = Settings();
  settings->SetHashMenuWidth(client.right);
  settings->SetHashMenuHeight(client.bottom);
}

LRESULT THashListForm::CustomDraw(NMLVCUSTOMDRAW* ADraw) {
  switch (ADraw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
      const auto row = static_cast<std::size_t>(ADraw->nmcd.dwItemSpec);
      if (row >= FModel.Rows().size() || FModel.Rows()[row].Kind == hlrAlgorithm) return CDRF_DODEFAULT;
      // Title and group rows are headings: grey, the title bold, never highlighted.
      ADraw->nmcd.uItemState &= ~(CDIS_SELECTED | CDIS_FOCUS);
      ADraw->clrText = GetSysColor(COLOR_GRAYTEXT);
      ADraw->clrTextBk = GetSysColor(COLOR_WINDOW);
      SelectObject(ADraw->nmcd.hdc, FModel.Rows()[row].Kind == hlrTitle ? FBoldFont.get() : FFont.get());
      return CDRF_NEWFONT;
    }
    default: return CDRF_DODEFAULT;
  }
}

LRESULT THashListForm::OnNotify(NMHDR* AHeader) {
  if (AHeader->hwndFrom != FList) return 0;
  const std::vector<THashListRow>& rows = FModel.Rows();
  auto rowOf = [&](int AItem) -> const THashListRow* {
    return AItem >= 0 && AItem < static_cast<int>(rows.size()) ? &rows[static_cast<std::size_t>(AItem)] : nullptr;
  };
  switch (AHeader->code) {
    case NM_CUSTOMDRAW: return CustomDraw(reinterpret_cast<NMLVCUSTOMDRAW*>(AHeader));
    case LVN_ITEMCHANGING: {
      const auto* change = reinterpret_cast<const NMLISTVIEW*>(AHeader);
      const THashListRow* row = rowOf(change->iItem);
      if (FFilling || !row || !(change->uChanged & LVIF_STATE)) return FALSE;
      // The title takes neither focus nor selection; headings take no tick.
      if (!row->Focusable() && (change->uNewState & (LVIS_SELECTED | LVIS_FOCUSED))) return TRUE;
      if (!row->HasCheckBox() && ((change->uNewState ^ change->uOldState) & LVIS_STATEIMAGEMASK)) return TRUE;
      return FALSE;
    }
    case LVN_ITEMCHANGED: {
      const auto* change = reinterpret_cast<const NMLISTVIEW*>(AHeader);
      const THashListRow* row = rowOf(change->iItem);
      if (!FFilling && row && row->HasCheckBox() && (change->uChanged & LVIF_STATE) &&
          ((change->uNewState ^ change->uOldState) & LVIS_STATEIMAGEMASK))
        FModel.SetChecked(change->iItem, ListView_GetCheckState(FList, change->iItem) != 0);
      return 0;
    }
    case NM_DBLCLK: {
      const auto* activate = reinterpret_cast<const NMITEMACTIVATE*>(AHeader);
      LVHITTESTINFO hit{};
      hit.pt = activate->ptAction;
      const int item = ListView_SubItemHitTest(FList, &hit);
      // A double click on the check box itself was already two clicks on it.
      if (item >= 0 && !(hit.flags & LVHT_ONITEMSTATEICON)) FModel.Toggle(item);
      return 0;
    }
    case LVN_KEYDOWN: {
      const WORD key = reinterpret_cast<const NMLVKEYDOWN*>(AHeader)->wVKey;
      if (key == VK_ESCAPE) {
        Hide();
        FHiddenAt = 0;
      } else if (key >= '0' && key <= '9') {
        FModel.DigitKey(static_cast<char>(key));
      } else if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) {
        FModel.DigitKey(static_cast<char>('0' + (key - VK_NUMPAD0)));
      }
      return 0;
    }
    default: return 0;
  }
}

LRESULT THashListForm::HandleMessage(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  switch (AMsg) {
    case WM_SIZE: {
      const int width = LOWORD(ALParam), height = HIWORD(ALParam);
      MoveWindow(FList, 0, 0, width, height, TRUE);
      // Room for the vertical scroll bar always: never a horizontal one.
      ListView_SetColumnWidth(FList, 0, std::max(0, width - GetSystemMetrics(SM_CXVSCROLL) - 2));
      return 0;
    }
    case WM_GETMINMAXINFO:
      reinterpret_cast<MINMAXINFO*>(ALParam)->ptMinTrackSize = {Scale(176, FDpi), Scale(190, FDpi)};
      return 0;
    case WM_EXITSIZEMOVE: StoreSize(); return 0;
    case WM_ACTIVATE:
      if (LOWORD(AWParam) == WA_INACTIVE) {
        Hide();
        // Another program took the focus: the main window's title bar shows it now.
        if (FOwner && reinterpret_cast<HWND>(ALParam) != FOwner) SendMessageW(FOwner, WM_NCACTIVATE, FALSE, 0);
      } else {
        // The list belongs to the main window: its title bar stays drawn active.
        if (FOwner) SendMessageW(FOwner, WM_NCACTIVATE, TRUE, 0);
        SetFocus(FList);
      }
      return 0;
    case WM_NOTIFY: return OnNotify(reinterpret_cast<NMHDR*>(ALParam));
    case WM_CONTEXTMENU: {
      POINT at{GET_X_LPARAM(ALParam), GET_Y_LPARAM(ALParam)};
      if (at.x == -1 && at.y == -1) {
        RECT r{};
        GetWindowRect(FWindow, &r);
        at = {r.left + Scale(8, FDpi), r.top + Scale(8, FDpi)};
      }
      const HMENU menu = CreatePopupMenu();
      AppendMenuW(menu, MF_STRING, IdSelectAll, UiText(StrSelectAll).c_str());
      AppendMenuW(menu, MF_STRING, IdSelectNone, UiText(StrSelectNone).c_str());
      TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, FWindow, nullptr);
      DestroyMenu(menu);
      return 0;
    }
    case WM_COMMAND:
      if (LOWORD(AWParam) == IdSelectAll) FModel.SelectAll();
      if (LOWORD(AWParam) == IdSelectNone) FModel.SelectNone();
      return 0;
    case WM_DESTROY:
      // The owner went first: the object lives on without a window.
      FList = nullptr;
      return 0;
    default: return Default(AMsg, AWParam, ALParam);
  }
}
