/*
 * Asks before a file goes to VirusTotal: a question icon and text, a "do not ask again" box,
 * Upload and Cancel. ConfirmVirusTotalUpload skips the window when no consent is needed. Otherwise
 * it passes whether Upload was chosen, and the box's state, to VTTakeUploadAnswer, whose result is
 * the answer.
 */
#include "wndVTUploadConsentForm.h"

#include <windowsx.h>

#include "uDialogBase.h"
#include "uTextIds.h"
#include "uTranslation.h"
#include "uVirusTotal.h"
#include "uWin32Ui.h"

using namespace VTUploadConsentIds;

namespace {

class TVTUploadConsentForm final : public TDialogBase {
 public:
  // No caption here: OnInit sets it last.
  TVTUploadConsentForm() : TDialogBase(0, 0, 0, {.Style = FixedDialogStyle, .ClientWidth = 380, .ClientHeight = 128}) {}

  bool DoNotAskAgain() const { return FDoNotAskAgain; }

 protected:
  void OnInit() override {
    // Coordinates are unscaled; Add scales them through S.
    const HWND icon = Add(L"STATIC", IdQuestionIcon, SS_ICON, {}, 14, 14, 32, 32);
    SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, IDI_QUESTION)), 0);
    const std::wstring question =
        Utf8ToWide(NlsManager().GetFormattedString(StrSharedWithPartners, {std::string("VirusTotal")}));
    Add(L"STATIC", IdQuestion, SS_LEFT | SS_NOPREFIX, question, 58, 14, 310, 48);
    Add(L"BUTTON", IdDoNotAskAgain, BS_AUTOCHECKBOX | WS_TABSTOP, UiText(StrDoNotAskAgain), 58, 64, 310, 20);
    const HWND upload = Add(L"BUTTON", IdUpload, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, UiText(StrUpload), 198, 94,
                            82, 26);
    Add(L"BUTTON", IdCancel, BS_PUSHBUTTON | WS_TABSTOP, UiText(StrCancel), 286, 94, 82, 26);
    SetFirstFocus(upload);
    // Last: a window found by its caption is then complete.
    SetWindowTextW(FWindow, VTUploadConsentCaption);
  }
  // Nothing to lay out, since Add places every control once.
  void OnLayout(int, int) override {}
  void OnCommand(int AId, int ACode, HWND) override {
    if (AId != IdUpload || ACode != BN_CLICKED) return;
    // The box is read only on Upload, so after Cancel DoNotAskAgain stays false.
    FDoNotAskAgain = Button_GetCheck(GetDlgItem(FWindow, IdDoNotAskAgain)) == BST_CHECKED;
    Close(IDOK);
  }

 private:
  HWND Add(const wchar_t* AClass, int AId, DWORD AStyle, const std::wstring& AText, int AX, int AY, int AWidth,
           int AHeight) {
    const HWND control = Control(AClass, AId, AStyle, AText);
    // No repaint is needed while the window is still being built.
    MoveWindow(control, S(AX), S(AY), S(AWidth), S(AHeight), FALSE);
    return control;
  }

  bool FDoNotAskAgain = false;
};

}  // namespace

bool ConfirmVirusTotalUpload(HWND AOwner) {
  if (!VTUploadNeedsConsent()) return true;
  TVTUploadConsentForm form;
  const bool upload = form.ShowModal(AOwner) == IDOK;
  // VTTakeUploadAnswer gets the last word: its result, not the button alone, decides whether to
  // upload.
  return VTTakeUploadAnswer(upload, form.DoNotAskAgain());
}
