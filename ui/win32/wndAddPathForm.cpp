/*
 * Runs the dialog that asks for a path and whether to take the whole file or a block of it, given
 * as an offset and a length. OnInit builds the controls and a drop target on the path edit, and
 * the radio buttons enable the block fields through BlockChosen. OK goes through Add, which checks
 * the path and then the numbers and keeps the dialog open, with a message on the error line, until
 * both pass. ShowAddPathForm then copies the result out. OnMessage intercepts the up-down arrows
 * and steps the edits' text as 64-bit numbers.
 */
#include "wndAddPathForm.h"

#include <commctrl.h>

#include "uDropTarget.h"
#include "uTextIds.h"
#include "uTranslation.h"
#include "uWin32Ui.h"

using namespace AddPathIds;

namespace {

constexpr int NoId = 0xFFFF;

}  // namespace

TAddPathForm::TAddPathForm() : TDialogBase(StrAddPathCaption, 457, 266) {}

IDropTarget* TAddPathForm::PathDropTarget() const { return FPathDrop; }

void TAddPathForm::OnInit() {
  FPathLabel = Control(WC_STATICW, NoId, SS_LEFT, UiText(StrPathLabel));
  FPathEdit = Control(WC_EDITW, IdPath, ES_AUTOHSCROLL | WS_TABSTOP, {}, WS_EX_CLIENTEDGE);
  // Zero lifts the edit's default limit, so long paths fit.
  SendMessageW(FPathEdit, EM_SETLIMITTEXT, 0, 0);
  // WS_GROUP on the first radio starts the group within which the two auto radio buttons toggle;
  // Entire file is checked below.
  FEntireFile = Control(WC_BUTTONW, IdEntireFile, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, UiText(StrEntireFile));
  FBlockRadio = Control(WC_BUTTONW, IdBlock, BS_AUTORADIOBUTTON, UiText(StrBlock));
  SendMessageW(FEntireFile, BM_SETCHECK, BST_CHECKED, 0);
  FOffsetGroup = Control(WC_BUTTONW, IdOffsetGroup, BS_GROUPBOX | WS_GROUP, UiText(StrOffset));
  FOffset = Control(WC_EDITW, IdOffset, ES_NUMBER | ES_AUTOHSCROLL | WS_TABSTOP, L"0", WS_EX_CLIENTEDGE);
  // The arrows step the number here, in 64 bits: the control's own 32-bit position is
  // never used.
  FOffsetUpDown = Control(UPDOWN_CLASSW, IdOffsetUpDown, UDS_ARROWKEYS | UDS_ALIGNRIGHT);
  FLengthGroup = Control(WC_BUTTONW, IdLengthGroup, BS_GROUPBOX | WS_GROUP, UiText(StrLength));
  FLength = Control(WC_EDITW, IdLength, ES_NUMBER | ES_AUTOHSCROLL | WS_TABSTOP, L"0", WS_EX_CLIENTEDGE);
  FLengthUpDown = Control(UPDOWN_CLASSW, IdLengthUpDown, UDS_ARROWKEYS | UDS_ALIGNRIGHT);
  for (HWND control : {FPathEdit, FOffset, FLength}) KeepLeftToRight(control);
  // The controls' own range and position are set once and never change, because OnMessage answers
  // TRUE to every UDN_DELTAPOS from them.
  for (const auto& [upDown, edit] : {std::pair{FOffsetUpDown, FOffset}, std::pair{FLengthUpDown, FLength}}) {
    SendMessageW(upDown, UDM_SETRANGE32, 0, 100);
    SendMessageW(upDown, UDM_SETPOS32, 0, 50);
  }
  FError = Control(WC_STATICW, IdError, SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS);
  FAdd = Control(WC_BUTTONW, IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, UiText(StrAdd));
  FCancel = Control(WC_BUTTONW, IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, UiText(StrCancel));
  // Only a drop of exactly one file is accepted, as a link, and its name replaces the path text.
  FPathDrop = TDropTarget::Register(
      FPathEdit,
      [](IDataObject* AData) -> DWORD { return DataObjectFiles(AData).size() == 1 ? DROPEFFECT_LINK : DROPEFFECT_NONE; },
      [this](IDataObject* AData) {
        const std::vector<std::wstring> files = DataObjectFiles(AData);
        if (files.size() == 1) SetWindowTextW(FPathEdit, files.front().c_str());
      });
  // The dialog starts with the block fields disabled, matching the checked Entire file.
  BlockChosen();
  SetFocus(FPathEdit);
}

void TAddPathForm::OnDestroy() {
  // exchange clears the member first, so a second call does not revoke again.
  if (FPathDrop) std::exchange(FPathDrop, nullptr)->Revoke();
}

void TAddPathForm::OnLayout(int AWidth, int AHeight) {
  const int gap = S(8), full = AWidth - 2 * gap;
  MoveWindow(FPathLabel, gap, S(10), full, S(17), TRUE);
  MoveWindow(FPathEdit, gap, S(28), full, S(23), TRUE);
  MoveWindow(FEntireFile, gap, S(62), full, S(20), TRUE);
  MoveWindow(FBlockRadio, gap, S(86), full, S(20), TRUE);
  // For example, with S(n) = n and AWidth 457: full is 441, half is (441 - 8) / 2 = 216, and each
  // edit is 216 - 16 - 18 = 182 wide beside its 18-wide arrows.
  const int half = (full - gap) / 2, groupTop = S(114), groupHeight = S(56);
  const int editWidth = half - S(16) - S(18);
  MoveWindow(FOffsetGroup, gap, groupTop, half, groupHeight, TRUE);
  MoveWindow(FOffset, gap + S(8), groupTop + S(22), editWidth, S(23), TRUE);
  MoveWindow(FOffsetUpDown, gap + S(8) + editWidth, groupTop + S(22), S(18), S(23), TRUE);
  const int right = gap + half + gap;
  MoveWindow(FLengthGroup, right, groupTop, half, groupHeight, TRUE);
  MoveWindow(FLength, right + S(8), groupTop + S(22), editWidth, S(23), TRUE);
  MoveWindow(FLengthUpDown, right + S(8) + editWidth, groupTop + S(22), S(18), S(23), TRUE);
  const int buttons = AHeight - gap - S(25);
  MoveWindow(FCancel, AWidth - gap - S(88), buttons, S(88), S(25), TRUE);
  // Add sits one gap to the left of Cancel.
  MoveWindow(FAdd, AWidth - 2 * gap - 2 * S(88), buttons, S(88), S(25), TRUE);
  MoveWindow(FError, gap, groupTop + groupHeight + S(8), full, S(17), TRUE);
}

void TAddPathForm::BlockChosen() {
  const bool block = SendMessageW(FBlockRadio, BM_GETCHECK, 0, 0) == BST_CHECKED;
  for (HWND control : {FOffsetGroup, FOffset, FOffsetUpDown, FLengthGroup, FLength, FLengthUpDown})
    EnableWindow(control, block);
  // Changing the choice clears any earlier error.
  SetWindowTextW(FError, L"");
}

void TAddPathForm::Step(HWND AEdit, int ADelta) {
  // Text that does not parse counts as 0. The stepped number replaces it and is selected, so
  // typing overwrites it.
  const std::int64_t value = ParseBlockNumber(WideToUtf8(WindowText(AEdit))).value_or(0);
  SetWindowTextW(AEdit, std::to_wstring(StepBlockNumber(value, ADelta)).c_str());
  SendMessageW(AEdit, EM_SETSEL, 0, -1);
}

void TAddPathForm::Add() {
  // nullopt means AddPathName refused the text; the focus then goes back to the path edit.
  const std::optional<std::string> path = AddPathName(WideToUtf8(WindowText(FPathEdit)));
  if (!path) {
    SetWindowTextW(FError, UiText(StrEnterPath).c_str());
    SetFocus(FPathEdit);
    MessageBeep(MB_ICONWARNING);
    return;
  }
  const bool block = SendMessageW(FBlockRadio, BM_GETCHECK, 0, 0) == BST_CHECKED;
  TAddPathField bad = apfNone;
  // On failure, bad names the field that failed.
  const std::optional<TAddPathBlock> answer =
      ReadAddPathBlock(block, WideToUtf8(WindowText(FOffset)), WideToUtf8(WindowText(FLength)), bad);
  if (!answer) {
    // The dialog stays: the user corrects the number in place, nothing is lost.
    const HWND field = bad == apfOffset ? FOffset : FLength;
    const std::string text = NlsManager().GetFormattedString(StrNotANumber, {WideToUtf8(WindowText(field))});
    SetWindowTextW(FError, Utf8ToWide(text).c_str());
    SetFocus(field);
    SendMessageW(field, EM_SETSEL, 0, -1);
    MessageBeep(MB_ICONWARNING);
    return;
  }
  // The results are stored only after both checks pass.
  FPath = *path;
  FBlock = *answer;
  Close(IDOK);
}

void TAddPathForm::OnCommand(int AId, int ACode, HWND) {
  switch (AId) {
    case IDOK: Add(); break;
    case IdEntireFile:
    case IdBlock:
      if (ACode == BN_CLICKED) BlockChosen();
      break;
    case IdOffset:
    case IdLength:
      // Editing a number clears the error shown for it.
      if (ACode == EN_CHANGE) SetWindowTextW(FError, L"");
      break;
    default: break;
  }
}

bool TAddPathForm::OnMessage(UINT AMsg, WPARAM, LPARAM ALParam, LRESULT& AResult) {
  if (AMsg != WM_NOTIFY) return false;
  const auto* header = reinterpret_cast<const NMHDR*>(ALParam);
  if (header->code != UDN_DELTAPOS || (header->idFrom != IdOffsetUpDown && header->idFrom != IdLengthUpDown))
    return false;
  const auto* change = reinterpret_cast<const NMUPDOWN*>(ALParam);
  Step(header->idFrom == IdOffsetUpDown ? FOffset : FLength, change->iDelta);
  AResult = TRUE;  // the control keeps its own position
  return true;
}

bool ShowAddPathForm(HWND AOwner, std::string& APath, TAddPathBlock& ABlock) {
  TAddPathForm form;
  // The outputs are written only on OK; otherwise the caller's values stay unchanged.
  if (form.ShowModal(AOwner) != IDOK) return false;
  APath = form.GetPath();
  ABlock = {form.GetOffset(), form.GetLength()};
  return true;
}
