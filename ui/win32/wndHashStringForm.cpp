/*
 * A dialog that hashes text. The edit's text, the chosen encoding and the ticked algorithms are
 * fed into FModel, and ShowResults writes FModel's output lines and enables Compare when FModel
 * allows it. The ticks are read from settings in OnInit and written back whenever the user changes
 * them. Text given before the window exists waits in FInitialText until the end of OnInit, and
 * FInitialising keeps EN_CHANGE and list notifications out while OnInit fills the controls. The
 * drop target is registered on the edit in OnInit and revoked in OnDestroy.
 */
#include "wndHashStringForm.h"

#include <commctrl.h>

#include "uDropTarget.h"
#include "uSettingsStore.h"
#include "uTextIds.h"
#include "uWin32Ui.h"
#include "wndCompareDigestForm.h"

using namespace HashStringIds;

namespace {

// The id given to the two labels; no handler looks for it.
constexpr int NoId = 0xFFFF;

}  // namespace

THashStringForm::THashStringForm() : TDialogBase(StrHashTextCaption, 488, 281) {}

THashStringForm::~THashStringForm() = default;

IDropTarget* THashStringForm::TextDropTarget() const { return FTextDrop; }

void THashStringForm::SetTextString(const std::wstring& AText) {
  // Before OnInit the text is only kept, and OnInit passes it back through here once the controls
  // exist.
  if (!FWindow) {
    FInitialText = AText;
    return;
  }
  SetWindowTextW(FText, AText.c_str());
  TextChanged();
  // Empty text is shown but not calculated.
  if (!AText.empty()) Calculate();
}

void THashStringForm::OnInit() {
  FInitialising = true;
  FTextLabel = Control(WC_STATICW, NoId, SS_LEFT, UiText(StrText));
  FText = Control(WC_EDITW, IdText, ES_AUTOHSCROLL | WS_TABSTOP, {}, WS_EX_CLIENTEDGE);
  // Whatever its length: the digests are of the whole text.
  SendMessageW(FText, EM_SETLIMITTEXT, 0, 0);
  FEncodingLabel = Control(WC_STATICW, NoId, SS_LEFT, UiText(StrEncoding));
  FEncoding = Control(WC_COMBOBOXW, IdEncoding, CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL);
  // The names go in order, so a combo box index equals a TStringEncoding value, which both
  // CB_SETCURSEL below and the CBN_SELCHANGE handler rely on.
  for (std::string_view name : StringEncodingNames)
    SendMessageW(FEncoding, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Utf8ToWide(name).c_str()));
  SendMessageW(FEncoding, CB_SETCURSEL, static_cast<WPARAM>(FModel.Encoding()), 0);
  FHashes = Control(WC_LISTVIEWW, IdHashes, LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL | WS_TABSTOP, {},
                    WS_EX_CLIENTEDGE);
  ListView_SetExtendedListViewStyle(FHashes, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
  LVCOLUMNW column{};
  column.mask = LVCF_WIDTH;
  column.cx = S(120);
  ListView_InsertColumn(FHashes, 0, &column);
  // Row i is always HashAt(i), so HashesChanged can rebuild the set from the list indexes. Setting
  // the check states here sends no settings write, because OnMessage ignores notifications while
  // FInitialising is set.
  const TNxHashes checked = Settings()->SelectedTextHashes();
  for (int i = 0; i < HashCount; ++i) {
    std::wstring name = Utf8ToWide(HashDisplayName(HashAt(i)));
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = i;
    item.pszText = name.data();
    ListView_InsertItem(FHashes, &item);
    ListView_SetCheckState(FHashes, i, checked.Contains(HashAt(i)));
  }
  FModel.SetHashes(checked);
  FOutput = Control(WC_EDITW, IdOutput,
                    ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL | ES_AUTOVSCROLL | WS_HSCROLL | WS_VSCROLL | WS_TABSTOP,
                    {}, WS_EX_CLIENTEDGE);
  KeepLeftToRight(FOutput);
  // A monospace font keeps the digests in columns; Consolas is used when it is installed,
  // otherwise Courier New.
  FOutputFont.reset(CreateUiFont(FontInstalled(L"Consolas") ? L"Consolas" : L"Courier New", 9, false, FDpi));
  SendMessageW(FOutput, WM_SETFONT, reinterpret_cast<WPARAM>(FOutputFont.get()), FALSE);
  FCompare = Control(WC_BUTTONW, IdCompare, BS_PUSHBUTTON | WS_TABSTOP, UiText(StrCompareDigests));
  EnableWindow(FCompare, FALSE);
  FCalculate = Control(WC_BUTTONW, IdCalculate, BS_DEFPUSHBUTTON | WS_TABSTOP, UiText(StrCalculate));
  // Together with BS_DEFPUSHBUTTON, this makes Enter press Calculate.
  SendMessageW(FWindow, DM_SETDEFID, IdCalculate, 0);
  FClose = Control(WC_BUTTONW, IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, UiText(StrClose));
  // A drop is accepted only when text can be read from it. Dropped text replaces the edit's
  // contents, and the resulting EN_CHANGE updates the model.
  FTextDrop = TDropTarget::Register(
      FText, [](IDataObject* AData) -> DWORD { return DataObjectText(AData) ? DROPEFFECT_COPY | DROPEFFECT_LINK : 0; },
      [this](IDataObject* AData) {
        if (const std::optional<std::wstring> text = DataObjectText(AData)) SetWindowTextW(FText, text->c_str());
      });
  FInitialising = false;
  SetFocus(FText);
  if (!FInitialText.empty()) SetTextString(FInitialText);
}

void THashStringForm::OnDestroy() {
  // std::exchange clears the pointer before Revoke, so the target is revoked at most once.
  if (FTextDrop) std::exchange(FTextDrop, nullptr)->Revoke();
}

void THashStringForm::OnLayout(int AWidth, int AHeight) {
  const int gap = S(8), right = AWidth - gap;
  MoveWindow(FTextLabel, gap, S(10), AWidth - 2 * gap, S(17), TRUE);
  MoveWindow(FText, gap, S(28), AWidth - 2 * gap, S(23), TRUE);
  MoveWindow(FEncodingLabel, gap, S(65), S(90), S(17), TRUE);
  MoveWindow(FEncoding, gap + S(92), S(61), S(200), S(200), TRUE);
  // With S leaving numbers unchanged and AHeight 281, the buttons sit at 281-8-25 = 248 and the
  // list and the output get 248-8-94 = 146 pixels of height.
  const int top = S(94), buttons = AHeight - gap - S(25), listHeight = buttons - gap - top;
  MoveWindow(FHashes, gap, top, S(150), listHeight, TRUE);
  // The single column leaves room for a vertical scroll bar plus four pixels, so no horizontal bar
  // appears.
  ListView_SetColumnWidth(FHashes, 0, S(150) - S(4) - GetSystemMetrics(SM_CXVSCROLL));
  MoveWindow(FOutput, gap + S(158), top, right - gap - S(158), listHeight, TRUE);
  MoveWindow(FCompare, gap, buttons, S(150), S(25), TRUE);
  MoveWindow(FClose, right - S(88), buttons, S(88), S(25), TRUE);
  MoveWindow(FCalculate, right - S(88) - gap - S(88), buttons, S(88), S(25), TRUE);
}

std::wstring THashStringForm::Text() const { return WindowText(FText); }

void THashStringForm::ShowResults() {
  std::wstring output;
  for (const std::string& line : FModel.OutputLines(Settings()->DigestOutputType()))
    output += Utf8ToWide(line) + L"\r\n";
  SetWindowTextW(FOutput, output.c_str());
  EnableWindow(FCompare, FModel.CanCompare());
}

void THashStringForm::TextChanged() {
  const std::wstring text = Text();
  // wchar_t is 16 bits on Windows, so the copy keeps the same code units. Results are redrawn only
  // when SetText reports a change.
  if (FModel.SetText(std::u16string(text.begin(), text.end()))) ShowResults();
}

void THashStringForm::HashesChanged() {
  TNxHashes hashes;
  for (int i = 0; i < HashCount; ++i)
    if (ListView_GetCheckState(FHashes, i)) hashes.Include(HashAt(i));
  // Nothing is redrawn or saved when the ticked set is unchanged; settings are written only when
  // they differ from the new set.
  if (!FModel.SetHashes(hashes)) return;
  ShowResults();
  if (Settings()->SelectedTextHashes() != hashes) {
    Settings()->SetSelectedTextHashes(hashes);
    SaveSettings();
  }
}

void THashStringForm::Calculate() {
  // TextChanged runs first so the model holds the edit's latest text before it calculates.
  TextChanged();
  FModel.Calculate();
  ShowResults();
}

void THashStringForm::Compare() {
  if (!FModel.CanCompare()) return;
  const std::string title = WideToUtf8(Text());
  // The text itself becomes the comparison's title; an OnCompare handler takes the place of the
  // standard compare form.
  if (OnCompare)
    OnCompare(FWindow, title, FModel.Digests());
  else
    ShowCompareDigestForm(FWindow, title, FModel.Digests());
}

void THashStringForm::OnCommand(int AId, int ACode, HWND) {
  switch (AId) {
    case IdText:
      if (ACode == EN_CHANGE && !FInitialising) TextChanged();
      break;
    case IdEncoding:
      if (ACode == CBN_SELCHANGE) {
        const LRESULT index = SendMessageW(FEncoding, CB_GETCURSEL, 0, 0);
        // CB_GETCURSEL returns CB_ERR, which is negative, when nothing is selected; the bounds
        // check turns that away.
        if (index >= 0 && index < StringEncodingCount && FModel.SetEncoding(static_cast<TStringEncoding>(index)))
          ShowResults();
      }
      break;
    case IdCalculate: Calculate(); break;
    case IdCompare: Compare(); break;
    default: break;
  }
}

bool THashStringForm::OnMessage(UINT AMsg, WPARAM, LPARAM ALParam, LRESULT& AResult) {
  // Skipped while OnInit inserts and ticks rows, so filling the list does not count as a user
  // change.
  if (AMsg != WM_NOTIFY || FInitialising) return false;
  const auto* header = reinterpret_cast<const NMHDR*>(ALParam);
  if (header->idFrom != IdHashes || header->code != LVN_ITEMCHANGED) return false;
  // Only a change of the check box (the state image) counts.
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(ALParam);
  if ((change->uChanged & LVIF_STATE) && ((change->uNewState ^ change->uOldState) & LVIS_STATEIMAGEMASK))
    HashesChanged();
  // The notification is marked handled with a result of 0.
  AResult = 0;
  return true;
}

void ShowHashStringForm(HWND AOwner, const std::wstring& AText) {
  // The form lives on the stack for the modal run; the text is kept until OnInit applies it.
  THashStringForm form;
  form.SetTextString(AText);
  form.ShowModal(AOwner);
}
