/*
 * Shows one TNxFileHashInfo record. OnInit builds the controls and calls Refresh, which turns the
 * record into FLook through DescribeFileDetails and copies its texts into the fields and the
 * digest list. The same FLook drives the list's custom draw: each row's colours come from
 * DetailsRowColor of its Result, and the sign column is painted after the default drawing from
 * DetailsSign. Previous and Next go through Neighbour, which uses the stepper when one is set and
 * otherwise the record's own PreviousFile and NextFile. SetFileInfo, ItemCompleted and
 * ItemsRemoving are how the owner keeps FInfo pointing at a live record, and each one refreshes
 * only once the window exists.
 */
#include "wndFileDetailsForm.h"

#include <commctrl.h>

#include <algorithm>

#include "uTranslation.h"
#include "uTextIds.h"
#include "uWin32Ui.h"
#include "uWinOwners.h"

using namespace FileDetailsIds;

namespace {

// Inserts a left-aligned report column at AIndex. LVCOLUMNW takes a non-const text pointer even
// though inserting a column only reads it, which is the reason for the const_cast.
void AddColumn(HWND AList, int AIndex, const std::wstring& AText, int AWidth) {
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
  column.fmt = LVCFMT_LEFT;
  column.cx = AWidth;
  column.pszText = const_cast<wchar_t*>(AText.c_str());
  ListView_InsertColumn(AList, AIndex, &column);
}

}  // namespace

// Only the caption text id and the two size numbers go to the base here; the controls are created
// in OnInit.
TFileDetailsForm::TFileDetailsForm() : TDialogBase(StrViewDetails, 488, 392) {}

void TFileDetailsForm::OnInit() {
  const DWORD label = SS_LEFT | SS_NOPREFIX;
  FPathLabel = Control(WC_STATICW, IdPathLabel, label, UiText(StrFileName));
  FPath = Control(WC_EDITW, IdPath, ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP, {}, WS_EX_CLIENTEDGE);
  // A limit of 0 lifts the edit's default length cap, so a long path is never cut short.
  SendMessageW(FPath, EM_SETLIMITTEXT, 0, 0);
  KeepLeftToRight(FPath);
  FSizeLabel = Control(WC_STATICW, IdSizeLabel, label, UiText(StrFileSize));
  FSize = Control(WC_STATICW, IdSize, label);
  // This caption alone ends in an ellipsis when it is wider than the caption width that OnLayout
  // gives it.
  FOffsetLabel = Control(WC_STATICW, IdOffsetLabel, label | SS_WORDELLIPSIS, UiText(StrBlockOffset));
  FOffset = Control(WC_STATICW, IdOffset, label);
  FBlockLabel = Control(WC_STATICW, IdBlockLabel, label, UiText(StrBlockSize));
  FBlock = Control(WC_STATICW, IdBlock, label);
  FDigestsLabel = Control(WC_STATICW, IdDigestsLabel, label, UiText(StrDigests));
  FList = Control(WC_LISTVIEWW, IdDigests, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_TABSTOP, {},
                  WS_EX_CLIENTEDGE);
  // A double buffer comes back mirrored onto a right-to-left list under Wine.
  ListView_SetExtendedListViewStyle(FList, LVS_EX_FULLROWSELECT | LVS_EX_LABELTIP |
                                               (RightToLeft() ? 0 : LVS_EX_DOUBLEBUFFER));
  // A report view's rows are as tall as its small images (the list frees them).
  ListView_SetImageList(FList, ImageList_Create(1, S(20), ILC_COLOR32, 1, 0), LVSIL_SMALL);
  // These widths are only starting values: OnLayout sets the two digest columns again every time
  // the window is sized, and the sign column has no header text.
  AddColumn(FList, ColAlgorithm, UiText(StrHash), S(60));
  AddColumn(FList, ColDigest, UiText(StrDigest), S(170));
  AddColumn(FList, ColSign, L"", S(18));
  AddColumn(FList, ColComparison, UiText(StrComparisonDigest), S(170));
  FPrevious = Control(WC_BUTTONW, IdPrevious, BS_PUSHBUTTON | WS_TABSTOP, UiText(StrPrevious));
  FNext = Control(WC_BUTTONW, IdNext, BS_PUSHBUTTON | WS_TABSTOP, UiText(StrNext));
  FClose = Control(WC_BUTTONW, IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, UiText(StrClose));
  // FInfo may already have been set by SetFileInfo before the window existed, because SetFileInfo
  // only stores the record at that point.
  Refresh();
  // After the dialog manager's own choice (the path, all of it selected): Close.
  PostMessageW(FWindow, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(FClose), TRUE);
}

// Stacks the rows from the top and anchors the buttons to the bottom. If S leaves numbers
// unchanged and AHeight is 392, the path label sits at 8, the path at 27, the three rows at 58, 79
// and 100, the digests label at 125 and the list at 144, with the buttons at 392-8-25 = 359, so
// the list gets 359-8-144 = 207 pixels.
void TFileDetailsForm::OnLayout(int AWidth, int AHeight) {
  const int gap = S(8), labelHeight = S(17), lineHeight = S(21), captionWidth = S(110);
  int y = gap;
  MoveWindow(FPathLabel, gap, y, AWidth - 2 * gap, labelHeight, TRUE);
  y += labelHeight + S(2);
  MoveWindow(FPath, gap, y, AWidth - 2 * gap, S(23), TRUE);
  y += S(23) + gap;
  const HWND rows[3][2] = {{FSizeLabel, FSize}, {FOffsetLabel, FOffset}, {FBlockLabel, FBlock}};
  for (const auto& row : rows) {
    MoveWindow(row[0], gap, y, captionWidth, labelHeight, TRUE);
    MoveWindow(row[1], gap + captionWidth + gap, y, AWidth - 3 * gap - captionWidth, labelHeight, TRUE);
    y += lineHeight;
  }
  y += S(4);
  MoveWindow(FDigestsLabel, gap, y, AWidth - 2 * gap, labelHeight, TRUE);
  y += labelHeight + S(2);
  const int buttonWidth = S(88), buttonHeight = S(25), buttons = AHeight - gap - buttonHeight;
  // std::max keeps the list height at 0 rather than negative when the window is shorter than the
  // fixed rows above it.
  MoveWindow(FList, gap, y, AWidth - 2 * gap, std::max(0, buttons - gap - y), TRUE);
  // The two digest columns share what the window gives beyond the fixed ones.
  RECT client{};
  GetClientRect(FList, &client);
  // Spare width is the list's client width minus the two fixed columns and a scroll bar. For
  // example 470-60-18-17 = 375 gives each digest column 187, while a narrower list keeps both
  // columns at S(170), so they then run past the list's edge.
  const int spare = client.right - ListView_GetColumnWidth(FList, ColAlgorithm) - ListView_GetColumnWidth(FList, ColSign) -
                    GetSystemMetrics(SM_CXVSCROLL);
  const int digestWidth = std::max(S(170), spare / 2);
  ListView_SetColumnWidth(FList, ColDigest, digestWidth);
  ListView_SetColumnWidth(FList, ColComparison, digestWidth);
  MoveWindow(FPrevious, gap, buttons, buttonWidth, buttonHeight, TRUE);
  MoveWindow(FNext, 2 * gap + buttonWidth, buttons, buttonWidth, buttonHeight, TRUE);
  MoveWindow(FClose, AWidth - gap - buttonWidth, buttons, buttonWidth, buttonHeight, TRUE);
}

void TFileDetailsForm::SetFileInfo(TNxFileHashInfo* AInfo) {
  // A null AInfo keeps the current record, so SetFileInfo(nullptr) only redraws it.
  if (AInfo) FInfo = AInfo;
  if (FWindow) Refresh();
}

void TFileDetailsForm::ItemCompleted(const TNxFileHashInfo& AInfo) {
  // The test compares addresses, so only the exact record being shown causes a refresh.
  if (&AInfo == FInfo && FWindow) Refresh();
}

void TFileDetailsForm::ItemsRemoving(const std::vector<TNxFileHashInfo*>& AItems, bool AAll) {
  if (!FInfo) return;
  // With AAll the record is dropped without searching; otherwise only if it is in AItems.
  if (!AAll && std::find(AItems.begin(), AItems.end(), FInfo) == AItems.end()) return;
  // FInfo is cleared before the dialog closes, so no later Refresh or Neighbour call can reach the
  // freed record.
  FInfo = nullptr;
  if (FWindow) Close(IDCANCEL);
}

TNxFileHashInfo* TFileDetailsForm::Neighbour(int ADirection) const {
  // With no record there is no neighbour, which leaves both step buttons disabled.
  if (!FInfo) return nullptr;
  if (FStepper) return FStepper(*FInfo, ADirection);
  return ADirection < 0 ? FInfo->PreviousFile() : FInfo->NextFile();
}

void TFileDetailsForm::Refresh() {
  if (!FInfo) {
    // An empty look clears every field and the list.
    FLook = {};
  } else {
    FLook = DescribeFileDetails(*FInfo, NlsManager(), ByteSizeText, ThousandsText);
    // The main window decides what comes before and after (the rows it shows).
    FLook.PreviousEnabled = Neighbour(-1) != nullptr;
    FLook.NextEnabled = Neighbour(1) != nullptr;
  }
  // Without a record the caption falls back to the dialog's plain title.
  SetWindowTextW(FWindow, FInfo ? Utf8ToWide(FLook.Caption).c_str() : UiText(StrViewDetails).c_str());
  SetWindowTextW(FPath, Utf8ToWide(FLook.FullPath).c_str());
  SetWindowTextW(FSize, Utf8ToWide(FLook.FileSize).c_str());
  SetWindowTextW(FOffset, Utf8ToWide(FLook.Offset).c_str());
  SetWindowTextW(FBlock, Utf8ToWide(FLook.BlockSize).c_str());
  // Redraw is off while the list is rebuilt, so it paints once; InvalidateRect forces that paint
  // after redraw is turned back on.
  SendMessageW(FList, WM_SETREDRAW, FALSE, 0);
  ListView_DeleteAllItems(FList);
  int index = 0;
  for (const TFileDetailsRow& row : FLook.Rows) {
    std::wstring algorithm = Utf8ToWide(row.Algorithm), digest = Utf8ToWide(row.Digest),
                 comparison = Utf8ToWide(row.ComparisonDigest);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    // Item index equals the index into FLook.Rows, which CustomDraw relies on to find each row's
    // verdict. The sign column gets no text because CustomDraw draws it.
    item.iItem = index;
    item.pszText = algorithm.data();
    ListView_InsertItem(FList, &item);
    ListView_SetItemText(FList, index, ColDigest, digest.data());
    ListView_SetItemText(FList, index, ColComparison, comparison.data());
    ++index;
  }
  SendMessageW(FList, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(FList, nullptr, TRUE);
  // A button about to be disabled hands the focus on first, or the keyboard is lost.
  const HWND focus = GetFocus();
  // The focus moves before EnableWindow runs, trying Previous, then Next, then Close.
  if ((focus == FPrevious && !FLook.PreviousEnabled) || (focus == FNext && !FLook.NextEnabled))
    SendMessageW(FWindow, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(FLook.PreviousEnabled ? FPrevious : FLook.NextEnabled ? FNext : FClose), TRUE);
  EnableWindow(FPrevious, FLook.PreviousEnabled);
  EnableWindow(FNext, FLook.NextEnabled);
}

void TFileDetailsForm::OnCommand(int AId, int, HWND) {
  switch (AId) {
    case IdPrevious:
    case IdNext:
      // A step replaces the record through SetFileInfo, which refreshes the dialog; a null
      // neighbour leaves everything as it is.
      if (TNxFileHashInfo* to = Neighbour(AId == IdPrevious ? -1 : 1)) SetFileInfo(to);
      break;
    case IDOK: Close(IDOK); break;
    default: break;
  }
}

// Asks for item and then subitem notifications, and takes each row's colours and sign from FLook
// by its item index.
LRESULT TFileDetailsForm::CustomDraw(NMLVCUSTOMDRAW* ADraw) const {
  const auto row = static_cast<std::size_t>(ADraw->nmcd.dwItemSpec);
  switch (ADraw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
      // The row's colour is its verdict: a selection must not paint over it.
      ADraw->nmcd.uItemState &= ~(CDIS_SELECTED | CDIS_FOCUS);
      return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
      // Rows beyond FLook are drawn the default way.
      if (row >= FLook.Rows.size()) return CDRF_DODEFAULT;
      const std::optional<std::uint32_t> color = DetailsRowColor(FLook.Rows[row].Result);
      ADraw->clrTextBk = color ? ColorRefOf(*color) : GetSysColor(COLOR_WINDOW);
      // On a verdict colour the text is always black; with no colour both colours follow the
      // system window colours.
      ADraw->clrText = color ? RGB(0, 0, 0) : GetSysColor(COLOR_WINDOWTEXT);
      // The sign cell asks for a post-paint pass so the sign is drawn over it; the other cells
      // return CDRF_NEWFONT so the colours set above take effect.
      return ADraw->iSubItem == ColSign ? CDRF_NOTIFYPOSTPAINT : CDRF_NEWFONT;
    }
    case CDDS_ITEMPOSTPAINT | CDDS_SUBITEM: {
      if (row >= FLook.Rows.size() || ADraw->iSubItem != ColSign) return CDRF_DODEFAULT;
      RECT cell{};
      ListView_GetSubItemRect(FList, static_cast<int>(row), ColSign, LVIR_BOUNDS, &cell);
      // DetailsSign gets the cell's size and returns offsets from the cell's top left corner.
      const TDetailsSign sign = DetailsSign(FLook.Rows[row].Result, cell.right - cell.left, cell.bottom - cell.top);
      if (!sign.Present) return CDRF_DODEFAULT;
      const HDC dc = ADraw->nmcd.hdc;
      const TGdiObject<HBRUSH> brush(CreateSolidBrush(ColorRefOf(sign.Color)));
      for (int y : {sign.Y1, sign.Y2}) {
        // Each stroke is two pixels tall: FillRect leaves out the bottom edge, so Y1 = 7 fills the
        // rows from top+6 through top+7.
        const RECT stroke{cell.left + sign.X1, cell.top + y - 1, cell.left + sign.X2, cell.top + y + 1};
        FillRect(dc, &stroke, brush.get());
      }
      if (sign.Slash) {
        const TGdiObject<HPEN> pen(CreatePen(PS_SOLID, 2, ColorRefOf(sign.Color)));
        const HGDIOBJ old = SelectObject(dc, pen.get());
        MoveToEx(dc, cell.left + sign.SlashX1, cell.top + sign.SlashY1, nullptr);
        LineTo(dc, cell.left + sign.SlashX2, cell.top + sign.SlashY2);
        // The old pen goes back into the DC before the pen object goes out of scope.
        SelectObject(dc, old);
      }
      return CDRF_DODEFAULT;
    }
    default: return CDRF_DODEFAULT;
  }
}

bool TFileDetailsForm::OnMessage(UINT AMsg, WPARAM, LPARAM ALParam, LRESULT& AResult) {
  // Only WM_NOTIFY is handled here; returning false passes every other message on.
  if (AMsg != WM_NOTIFY) return false;
  const auto* header = reinterpret_cast<const NMHDR*>(ALParam);
  if (header->hwndFrom == FList && header->code == NM_CUSTOMDRAW) {
    AResult = CustomDraw(reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(header)));
    return true;
  }
  // The sign column keeps its width.
  if (header->hwndFrom == ListView_GetHeader(FList) && (header->code == HDN_BEGINTRACKW || header->code == HDN_BEGINTRACKA ||
                                                        header->code == HDN_DIVIDERDBLCLICKW) &&
      reinterpret_cast<const NMHEADERW*>(ALParam)->iItem == ColSign) {
    // TRUE from a begin-track notification cancels the drag.
    AResult = TRUE;
    return true;
  }
  // Other notifications are left unhandled.
  return false;
}
