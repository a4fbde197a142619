/*
 * Compares a typed or dropped digest with one held by a TCompareDigestsModel. SetFileHashInfo and
 * SetDigestList feed the model and refill the controls if the window exists; otherwise OnInit
 * fills them. Fill lists the hashes plus "Other" and calls HashChanged, which puts the chosen
 * computed digest in its edit and evaluates. Edits of either field go through EditChanged to
 * Evaluate, whose result the owner-drawn sign paints. FUpdating stops text set by code from being
 * treated as user input, and both edits' drop targets live from OnInit to OnDestroy.
 */
#include "wndCompareDigestForm.h"

#include <commctrl.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "uDropTarget.h"
#include "uTextIds.h"
#include "uWin32Ui.h"

using namespace CompareDigestIds;

TCompareDigestForm::TCompareDigestForm() : TDialogBase(StrCompareDigestsCaption, 441, 189) {}

TCompareDigestForm::~TCompareDigestForm() = default;

// May be called before the window exists; OnInit's Fill then shows the record.
void TCompareDigestForm::SetFileHashInfo(const TNxFileHashInfo* AInfo) {
  FModel.SetFileHashInfo(AInfo);
  if (FWindow) Fill();
}

void TCompareDigestForm::SetDigestList(const std::string& ATitle, const INxDigestList& ADigests) {
  FModel.SetDigestList(ATitle, ADigests);
  if (FWindow) Fill();
}

IDropTarget* TCompareDigestForm::ComputedDropTarget() const { return FComputedDrop; }
IDropTarget* TCompareDigestForm::DigestDropTarget() const { return FDigestDrop; }

void TCompareDigestForm::OnInit() {
  FFile = Control(WC_STATICW, IdFile, SS_LEFT | SS_NOPREFIX | SS_PATHELLIPSIS);
  FHash = Control(WC_COMBOBOXW, IdHash, CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL);
  FComputed = Control(WC_EDITW, IdComputed, ES_AUTOHSCROLL | WS_TABSTOP, {}, WS_EX_CLIENTEDGE);
  FDigest = Control(WC_EDITW, IdDigest, ES_AUTOHSCROLL | WS_TABSTOP, {}, WS_EX_CLIENTEDGE);
  FSign = Control(WC_STATICW, IdResult, SS_OWNERDRAW);
  FStatus = Control(WC_STATICW, IdStatus, SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS);
  FClose = Control(WC_BUTTONW, IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, UiText(StrClose));
  // Consolas is used only when installed; otherwise the edits keep the dialog's font.
  if (FontInstalled(L"Consolas")) {
    FDigestFont.reset(CreateUiFont(L"Consolas", 9, false, FDpi));
    for (HWND edit : {FComputed, FDigest}) SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(FDigestFont.get()), FALSE);
  }
  const std::wstring placeholder = UiText(StrTypeDigest);
  for (HWND edit : {FComputed, FDigest}) {
    KeepLeftToRight(edit);
    SendMessageW(edit, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(placeholder.c_str()));
    // A limit of zero raises the edit's text limit to its maximum instead of the default.
    SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
  }
  // Refuses drops while the edit is read-only (the computed one, unless "Other" is selected), and
  // otherwise accepts only text from which DroppedDigestText extracts a digest.
  auto accept = [](HWND AEdit) {
    return [AEdit](IDataObject* AData) -> DWORD {
      if (GetWindowLongW(AEdit, GWL_STYLE) & ES_READONLY) return DROPEFFECT_NONE;
      const std::optional<std::wstring> text = DataObjectText(AData);
      std::string digest;
      return text && DroppedDigestText(WideToUtf8(*text), digest) ? DROPEFFECT_COPY | DROPEFFECT_LINK
                                                                   : DROPEFFECT_NONE;
    };
  };
  auto drop = [](HWND AEdit) {
    // The extracted digest replaces the whole text; SetWindowTextW raises EN_CHANGE, so
    // EditChanged evaluates it.
    return [AEdit](IDataObject* AData) {
      std::string digest;
      if (const std::optional<std::wstring> text = DataObjectText(AData); text && DroppedDigestText(WideToUtf8(*text), digest))
        SetWindowTextW(AEdit, Utf8ToWide(digest).c_str());
    };
  };
  FComputedDrop = TDropTarget::Register(FComputed, accept(FComputed), drop(FComputed));
  FDigestDrop = TDropTarget::Register(FDigest, accept(FDigest), drop(FDigest));
  Fill();
  SetFocus(FDigest);
}

void TCompareDigestForm::OnDestroy() {
  // Exchanging with null revokes each target only once, even if OnDestroy runs again.
  for (TDropTarget** target : {&FComputedDrop, &FDigestDrop})
    if (*target) std::exchange(*target, nullptr)->Revoke();
}

void TCompareDigestForm::OnLayout(int AWidth, int AHeight) {
  const int edits = S(126);
  MoveWindow(FFile, S(8), S(10), AWidth - S(16), S(17), TRUE);
  MoveWindow(FHash, S(8), S(34), S(110), S(200), TRUE);
  MoveWindow(FComputed, edits, S(34), AWidth - edits - S(8), S(23), TRUE);
  MoveWindow(FDigest, edits, S(64), AWidth - edits - S(8), S(23), TRUE);
  const int bottom = AHeight - S(8);
  MoveWindow(FSign, S(8), bottom - S(22), S(20), S(20), TRUE);
  MoveWindow(FStatus, S(34), bottom - S(20), AWidth - S(34) - S(100), S(17), TRUE);
  MoveWindow(FClose, AWidth - S(8) - S(80), bottom - S(25), S(80), S(25), TRUE);
}

void TCompareDigestForm::Fill() {
  SetWindowTextW(FFile, Utf8ToWide(FModel.Title()).c_str());
  // The list is rebuilt from scratch each time; "Other" is always last, so its index equals the
  // number of hashes.
  SendMessageW(FHash, CB_RESETCONTENT, 0, 0);
  for (TNxHash hash : FModel.Hashes())
    SendMessageW(FHash, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Utf8ToWide(HashDisplayName(hash)).c_str()));
  SendMessageW(FHash, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(UiText(StrOther).c_str()));
  SendMessageW(FHash, CB_SETCURSEL, 0, 0);
  // With no hashes the combo is disabled and stays on "Other", its only entry.
  EnableWindow(FHash, !FModel.Hashes().empty());
  HashChanged();  // a selection set by code sends no notification
}

void TCompareDigestForm::HashChanged() {
  const LRESULT index = SendMessageW(FHash, CB_GETCURSEL, 0, 0);
  // CB_ERR (-1) maps to the hash count, that is, to "Other".
  FModel.Select(index < 0 ? FModel.Hashes().size() : static_cast<std::size_t>(index));
  const bool other = FModel.OtherSelected();
  // The computed edit can be typed in only for "Other".
  SendMessageW(FComputed, EM_SETREADONLY, !other, 0);
  // Without this flag, the EN_CHANGE from this text would run EditChanged.
  FUpdating = true;
  SetWindowTextW(FComputed, Utf8ToWide(FModel.ComputedDigest()).c_str());
  FUpdating = false;
  // Repaints the edit whose read-only state may have changed.
  InvalidateRect(FComputed, nullptr, TRUE);
  Evaluate();
}

void TCompareDigestForm::EditChanged(HWND AEdit) {
  if (FUpdating) return;
  const std::wstring text = WindowText(AEdit);
  // Only a hexadecimal digest is shown in upper case: Base64's letter case is its value.
  const std::wstring upper = Utf8ToWide(FModel.ShownText(WideToUtf8(text)));
  if (upper != text) {
    DWORD start = 0, end = 0;
    // The selection is saved and restored so the caret does not jump after the text is replaced;
    // typing "a" after "ab" with the caret at 3 gives "ABA" with the caret still at 3.
    SendMessageW(AEdit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    FUpdating = true;
    SetWindowTextW(AEdit, upper.c_str());
    FUpdating = false;
    SendMessageW(AEdit, EM_SETSEL, start, end);
  }
  Evaluate();
}

void TCompareDigestForm::Evaluate() {
  // Both edits are read as they are now, so either field's change re-evaluates the pair.
  FResult = FModel.Evaluate(WideToUtf8(WindowText(FComputed)), WideToUtf8(WindowText(FDigest)));
  // Only the text is used here; the size matches the sign control's layout, and DrawSign computes
  // the sign again at the real width.
  const TComparisonSign sign = DescribeComparisonSign(FResult, S(20), FDpi);
  SetWindowTextW(FStatus, UiText(sign.Text).c_str());
  InvalidateRect(FSign, nullptr, TRUE);
}

void TCompareDigestForm::DrawSign(const DRAWITEMSTRUCT& AItem) const {
  const HDC dc = AItem.hDC;
  const RECT& r = AItem.rcItem;
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  const int width = r.right - r.left, height = r.bottom - r.top;
  const TComparisonSign sign = DescribeComparisonSign(FResult, width, FDpi);
  // The circle as a polygon, centred.
  const double radius = width / 2.0, cx = r.left + width / 2.0, cy = r.top + height / 2.0;
  std::vector<POINT> corners;
  for (int i = 0; i < sign.CirclePoints; ++i) {
    const double angle = 2 * std::numbers::pi * i / sign.CirclePoints;
    corners.push_back({static_cast<LONG>(std::lround(cx + radius * std::cos(angle))),
                       static_cast<LONG>(std::lround(cy + radius * std::sin(angle)))});
  }
  const TGdiObject<HBRUSH> brush(CreateSolidBrush(ColorRefOf(sign.Circle)));
  const TGdiObject<HPEN> outline(CreatePen(PS_SOLID, 1, ColorRefOf(sign.Circle)));
  const HGDIOBJ oldBrush = SelectObject(dc, brush.get()), oldPen = SelectObject(dc, outline.get());
  // No circle is drawn when the sign asks for no points.
  if (!corners.empty()) Polygon(dc, corners.data(), static_cast<int>(corners.size()));
  // The sign inside, in the rectangle one pixel in.
  const RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  const int w = inner.right - inner.left, h = inner.bottom - inner.top, m = sign.Margin;
  // The marks are drawn with a 2-pixel white pen; the old brush and pen are selected back at the
  // end, before the owned objects are deleted.
  const TGdiObject<HPEN> white(CreatePen(PS_SOLID, 2, RGB(255, 255, 255)));
  SelectObject(dc, white.get());
  auto at = [&](int AX, int AY) { return POINT{inner.left + AX, inner.top + AY}; };
  if (sign.Mark == TComparisonSign::smCheck) {
    // Left middle, bottom centre, top right: with w 18, h 18 and m 4 the points are (4,9), (9,14)
    // and (14,4).
    const POINT check[] = {at(m, h / 2), at(w / 2, h - m), at(w - m, m)};
    Polyline(dc, check, 3);
  } else if (sign.Mark == TComparisonSign::smCross) {
    const POINT first[] = {at(m, m), at(w - m, h - m)}, second[] = {at(w - m, m), at(m, h - m)};
    Polyline(dc, first, 2);
    Polyline(dc, second, 2);
  } else {
    // Any mark other than a check or a cross draws a centred "?".
    const TGdiObject<HFONT> font(CreateUiFont(L"Tahoma", 9, true, FDpi));
    const HGDIOBJ oldFont = SelectObject(dc, font.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    RECT text = inner;
    DrawTextW(dc, L"?", 1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, oldFont);
  }
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
}

void TCompareDigestForm::OnCommand(int AId, int ACode, HWND) {
  if (AId == IdHash && ACode == CBN_SELCHANGE) HashChanged();
  // Both edits' changes go through EditChanged, which ignores changes made by code.
  if ((AId == IdComputed || AId == IdDigest) && ACode == EN_CHANGE) EditChanged(AId == IdComputed ? FComputed : FDigest);
}

bool TCompareDigestForm::OnMessage(UINT AMsg, WPARAM, LPARAM ALParam, LRESULT& AResult) {
  if (AMsg != WM_DRAWITEM) return false;
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(ALParam);
  // Only the sign control is drawn here; other owner-drawn items go to the base dialog.
  if (item->CtlID != IdResult) return false;
  DrawSign(*item);
  AResult = TRUE;
  return true;
}

void ShowCompareDigestForm(HWND AOwner, const TNxFileHashInfo* AInfo) {
  TCompareDigestForm form;
  // The model is filled before ShowModal, so the first Fill in OnInit already shows it.
  form.SetFileHashInfo(AInfo);
  form.ShowModal(AOwner);
}

void ShowCompareDigestForm(HWND AOwner, const std::string& ATitle, const INxDigestList& ADigests) {
  TCompareDigestForm form;
  form.SetDigestList(ATitle, ADigests);
  form.ShowModal(AOwner);
}
