/*
 * Shows the running processes' executables in a checkable list view backed by a TProcessListModel,
 * which holds the rows, the search, the sort and the ticks. BuildList rebuilds the model from the
 * IProcessSource and reapplies the current search text. ShowRows then refills the list from the
 * model's visible rows and stores each model row index in the item's lParam. Every user action
 * (search, select all or none, column click, tick) changes the model first and is then redrawn
 * from it, so the model is the one record of the ticks. FFilling marks a refill, so the list's own
 * notifications during it are not written back.
 */
#include "wndProcessListForm.h"

#include <commctrl.h>

#include "NxLib.BusyCursor.h"
#include "uTextIds.h"
#include "uWin32Ui.h"

using namespace ProcessListIds;

namespace {

}  // namespace

TProcessListForm::TProcessListForm(IProcessSource& ASource) : TDialogBase(StrProcessListCaption, 529, 334), FSource(ASource) {}

// Creates the controls in tab order and then fills the list. The search box is still empty here,
// so the first search BuildList applies is the empty text.
void TProcessListForm::OnInit() {
  FLabel = Control(WC_STATICW, IdLabel, SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, UiText(StrSelectProcess));
  FSearch = Control(WC_EDITW, IdSearch, ES_AUTOHSCROLL | WS_TABSTOP, {}, WS_EX_CLIENTEDGE);
  SendMessageW(FSearch, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(UiText(StrSearchProcess).c_str()));
  FList = Control(WC_LISTVIEWW, IdList, LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL | WS_TABSTOP, {},
                  WS_EX_CLIENTEDGE);
  ListView_SetExtendedListViewStyle(FList, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES |
                                               LVS_EX_LABELTIP | LVS_EX_DOUBLEBUFFER);
  // The header texts are kept in named locals because LVCOLUMNW wants a non-const pointer, and
  // both insert calls finish while these strings are alive.
  const std::wstring path = UiText(StrPathColumn), id = UiText(StrProcessId);
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
  column.fmt = LVCFMT_LEFT;
  column.cx = S(390);
  column.pszText = const_cast<wchar_t*>(path.c_str());
  ListView_InsertColumn(FList, 0, &column);
  column.fmt = LVCFMT_CENTER;
  column.cx = S(80);
  column.pszText = const_cast<wchar_t*>(id.c_str());
  ListView_InsertColumn(FList, 1, &column);
  FSelectAll = Control(WC_BUTTONW, IdSelectAll, BS_PUSHBUTTON | WS_TABSTOP, UiText(StrSelectAll));
  FSelectNone = Control(WC_BUTTONW, IdSelectNone, BS_PUSHBUTTON | WS_TABSTOP, UiText(StrSelectNone));
  FRefresh = Control(WC_BUTTONW, IdRefresh, BS_PUSHBUTTON | WS_TABSTOP, UiText(StrRefresh));
  FOK = Control(WC_BUTTONW, IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, UiText(StrOk));
  FCancel = Control(WC_BUTTONW, IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, UiText(StrCancel));
  BuildList();
  SetFocus(FList);
}

// The label gets the width left of the search box minus three gaps: the left edge, the space
// between the two and the right edge. The list fills the space from the search row down to one gap
// above the button row. OK sits one button plus one gap to the left of Cancel.
void TProcessListForm::OnLayout(int AWidth, int AHeight) {
  const int gap = S(8), searchWidth = S(200);
  MoveWindow(FLabel, gap, S(12), AWidth - 3 * gap - searchWidth, S(17), TRUE);
  MoveWindow(FSearch, AWidth - gap - searchWidth, S(8), searchWidth, S(23), TRUE);
  const int buttons = AHeight - gap - S(25), top = S(39);
  MoveWindow(FList, gap, top, AWidth - 2 * gap, buttons - gap - top, TRUE);
  const int button = S(88);
  MoveWindow(FSelectAll, gap, buttons, button, S(25), TRUE);
  MoveWindow(FSelectNone, gap + button + gap, buttons, button, S(25), TRUE);
  MoveWindow(FRefresh, gap + 2 * (button + gap), buttons, button, S(25), TRUE);
  MoveWindow(FCancel, AWidth - gap - button, buttons, button, S(25), TRUE);
  MoveWindow(FOK, AWidth - 2 * (gap + button), buttons, button, S(25), TRUE);
}

// The current search text is reapplied, so Refresh keeps the filter the user typed.
void TProcessListForm::BuildList() {
  const TBusyCursor busy;
  FModel.Build(FSource);
  FModel.SetSearch(WideToUtf8(WindowText(FSearch)));
  ShowRows();
}

void TProcessListForm::ShowRows() {
  // This is set before the first insert. Inserts and SetCheckState raise LVN_ITEMCHANGED, which
  // OnMessage would otherwise take as ticks made by the user.
  FFilling = true;
  SendMessageW(FList, WM_SETREDRAW, FALSE, 0);
  ListView_DeleteAllItems(FList);
  int index = 0;
  for (int row : FModel.Visible()) {
    const TProcessInfo& info = FModel.Row(row);
    std::wstring path = Utf8ToWide(info.FileName()), ids = Utf8ToWide(info.PIDsToString(", "));
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = index;
    item.pszText = path.data();
    // The model's row index, not the list position, travels with each item.
    item.lParam = row;
    ListView_InsertItem(FList, &item);
    ListView_SetItemText(FList, index, 1, ids.data());
    ListView_SetCheckState(FList, index, FModel.Checked(row));
    ++index;
  }
  // The sort sign on the sorted column's header.
  const HWND header = ListView_GetHeader(FList);
  // Both columns lose their sort sign, and only the model's sort column gets one back, pointing by
  // the sort direction.
  for (int column = 0; column < 2; ++column) {
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    Header_GetItem(header, column, &item);
    item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
    if (column == FModel.SortColumn()) item.fmt |= FModel.Ascending() ? HDF_SORTUP : HDF_SORTDOWN;
    Header_SetItem(header, column, &item);
  }
  SendMessageW(FList, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(FList, nullptr, TRUE);
  FFilling = false;
}

void TProcessListForm::OnCommand(int AId, int ACode, HWND) {
  switch (AId) {
    case IdSearch:
      if (ACode == EN_CHANGE) {
        FModel.SetSearch(WideToUtf8(WindowText(FSearch)));
        ShowRows();
      }
      break;
    case IdSelectAll:
      FModel.SelectAllVisible();
      ShowRows();
      break;
    case IdSelectNone:
      FModel.SelectNone();
      ShowRows();
      break;
    case IdRefresh: BuildList(); break;
    case IDOK: Close(IDOK); break;
    default: break;
  }
}

// Only notifications from the list are handled. Column clicks and item changes are reported as
// handled even when the change is ignored.
bool TProcessListForm::OnMessage(UINT AMsg, WPARAM, LPARAM ALParam, LRESULT& AResult) {
  if (AMsg != WM_NOTIFY) return false;
  const auto* header = reinterpret_cast<const NMHDR*>(ALParam);
  if (header->idFrom != IdList) return false;
  AResult = 0;
  if (header->code == LVN_COLUMNCLICK) {
    FModel.ClickColumn(reinterpret_cast<const NMLISTVIEW*>(ALParam)->iSubItem);
    ShowRows();
    return true;
  }
  if (header->code == LVN_ITEMCHANGED && !FFilling) {
    // A tick belongs to its row, whatever the search later hides.
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(ALParam);
    // The XOR is nonzero only when the state-image bits (the tick) changed, not on selection or
    // focus changes alone. The list position is mapped through Visible() to the model row: item 2
    // with Visible() = {5, 8, 9} ticks row 9.
    if ((change->uChanged & LVIF_STATE) && ((change->uNewState ^ change->uOldState) & LVIS_STATEIMAGEMASK) &&
        change->iItem >= 0 && change->iItem < static_cast<int>(FModel.Visible().size()))
      FModel.SetChecked(FModel.Visible()[static_cast<std::size_t>(change->iItem)],
                        ListView_GetCheckState(FList, change->iItem) != 0);
    return true;
  }
  return false;
}

// The source is declared before the form, so it is destroyed after the form that refers to it. The
// paths stay empty unless OK ends the dialog.
std::vector<std::string> ShowProcessListForm(HWND AOwner) {
  const std::unique_ptr<IProcessSource> source = CreateSystemProcessSource();
  TProcessListForm form(*source);
  std::vector<std::string> paths;
  if (form.ShowModal(AOwner) == IDOK) form.GetSelectedProcesses(paths);
  return paths;
}
