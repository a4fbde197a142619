/*
 * A fixed dialog that ticks checksum-list file types and, on OK, registers and associates them.
 * The constructor reads the integration facts once into FLook, which decides whether the boxes are
 * shown and enabled, and whether OK is enabled and carries the elevation shield. OnInit builds one
 * box per AssociateBoxes entry and ticks it from the associated-types bit mask. OnFirstSize drops
 * the group's height when there are no boxes. OK gathers the ticks into a mask for
 * AssociateChosenFileTypes, which registers the types directly or through an elevated copy and
 * associates them only once every prog id is registered.
 */
#include "wndSystemIntegration.h"

#include <commctrl.h>
#include <windowsx.h>

#include <memory>
#include <string>

#include "NxLib.PathNames.h"
#include "uCommonUtils.h"
#include "uDialogBase.h"
#include "uFileTypes.h"
#include "uPreferences.h"
#include "uShellLaunch.h"
#include "uSystemIntegration.h"
#include "uTextIds.h"
#include "uWin32Ui.h"
#include "wndPreferencesForm.h"

using namespace SystemIntegrationIds;

namespace {

// Sizes the checked array in OnCommand and the id range IdFirstBox to IdFirstBox + BoxCount - 1.
constexpr int BoxCount = static_cast<int>(std::size(AssociateBoxes));
// Box i goes to column i % 4 and row i / 4, so box 5 sits in column 1 of the second row.
constexpr int BoxColumns = 4;
// Unscaled; OnFirstSize takes exactly this much off the window when the boxes are hidden.
constexpr int GroupHeight = 86;

class TSystemIntegrationForm final : public TDialogBase {
 public:
  TSystemIntegrationForm()
      : TDialogBase(StrAssociateFileTypes, 0, 0, {.Style = FixedDialogStyle, .ClientWidth = 400, .ClientHeight = 143}),
        FLook(AssociateFormLook(ReadIntegrationFacts())) {}

 protected:
  void OnInit() override {
    const std::uint8_t associated = GetAssociatedFileTypes();
    const DWORD shown = FLook.BoxesVisible ? WS_VISIBLE : 0;
    // Inverted on purpose: the flag adds WS_DISABLED only when the boxes may not be changed.
    const DWORD enabled = FLook.BoxesEnabled ? 0 : WS_DISABLED;
    Control(WC_BUTTONW, IdGroup, BS_GROUPBOX, UiText(StrAssociateWith));
    ShowWindow(Item(IdGroup), FLook.BoxesVisible ? SW_SHOW : SW_HIDE);
    for (int i = 0; i < BoxCount; ++i) {
      const HWND box = Control(WC_BUTTONW, IdFirstBox + i, BS_AUTOCHECKBOX | WS_TABSTOP | enabled,
                               Utf8ToWide(AssociateBoxes[i].Caption));
      ShowWindow(box, shown ? SW_SHOW : SW_HIDE);
      // A box is ticked when bit FileType of the mask is set; FileType 2, for example, tests
      // associated & 4.
      Button_SetCheck(box, associated & (1u << AssociateBoxes[i].FileType) ? BST_CHECKED : BST_UNCHECKED);
    }
    const HWND ok = Control(WC_BUTTONW, IdOk, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, UiText(StrOk));
    // The same Marked flag goes to AssociateChosenFileTypes, so the shield and the elevated path
    // always agree.
    Button_SetElevationRequiredState(ok, FLook.Ok.Marked);
    EnableWindow(ok, FLook.Ok.Enabled);
    Control(WC_BUTTONW, IdCancel, BS_PUSHBUTTON | WS_TABSTOP, UiText(StrCancel));
  }

  // Without the boxes there is nothing above the buttons.
  SIZE OnFirstSize(SIZE ASize) override {
    if (!FLook.BoxesVisible) ASize.cy -= S(GroupHeight);
    return ASize;
  }

  void OnLayout(int AWidth, int AHeight) override {
    const int gap = S(8), groupWidth = AWidth - 2 * gap;
    MoveWindow(Item(IdGroup), gap, gap, groupWidth, S(GroupHeight), TRUE);
    // With S(8) = 8 and a width of 400: groupWidth is 384 and column is (384 - 16) / 4 = 92, so
    // box 5 lands at x = 16 + 92 = 108 and y = 8 + 24 + 28 = 60.
    const int column = (groupWidth - 2 * gap) / BoxColumns;
    for (int i = 0; i < BoxCount; ++i)
      MoveWindow(Item(IdFirstBox + i), 2 * gap + (i % BoxColumns) * column, gap + S(24) + (i / BoxColumns) * S(28),
                 column - gap, S(20), TRUE);
    // Both buttons sit on one bottom row, Cancel rightmost and OK one button width plus a gap to
    // its left.
    const int buttons = AHeight - gap - S(25);
    MoveWindow(Item(IdCancel), AWidth - gap - S(88), buttons, S(88), S(25), TRUE);
    MoveWindow(Item(IdOk), AWidth - 2 * gap - 2 * S(88), buttons, S(88), S(25), TRUE);
  }

  void OnCommand(int AId, int ACode, HWND) override {
    if (AId != IdOk || ACode != BN_CLICKED) return;
    bool checked[BoxCount] = {};
    for (int i = 0; i < BoxCount; ++i) checked[i] = Button_GetCheck(Item(IdFirstBox + i)) == BST_CHECKED;
    // A failure only shows the error; the dialog closes with IDOK either way.
    if (!AssociateChosenFileTypes(FWindow, AssociateMask(checked), FLook.Ok.Marked))
      ShowErrorBox(FWindow, UiText(StrFileTypesNotRegistered));
    Close(IDOK);
  }

 private:
  HWND Item(int AId) const { return GetDlgItem(FWindow, AId); }

  TAssociateFormLook FLook;
};

}  // namespace

bool AssociateChosenFileTypes(HWND AOwner, std::uint8_t AMask, bool AMarked) {
  if (AMarked) {
    // A declined elevation leaves everything as it was; only the outcome counts.
    if (GetRegisteredProgIds() != AllProgIds) {
      std::uint32_t exitCode = 0;
      ShellExecuteAndWait(AOwner, "runas", ProgramPath(), exitCode, SW_HIDE, "", RegisterFileTypesParams);
    }
  } else {
    try {
      // Without elevation the types are written by this process itself.
      RegisterFileTypes();
    } catch (const std::exception&) {
      // What was written stays; the check below tells whether it is enough.
    }
  }
  // Nothing is associated until all the types are registered, so a partial registration leaves the
  // user's associations untouched.
  if (GetRegisteredProgIds() != AllProgIds) return false;
  AssociateFileTypesForUser(AMask);
  // Runs after the per-user associations are written, so that they are already in place when
  // notice is given.
  NotifyAssociationsChanged();
  return true;
}

void ShowSystemIntegrationForm(HWND AOwner) {
  TSystemIntegrationForm form;
  form.ShowModal(AOwner);
}

HWND CreateSystemIntegrationForm(HWND AOwner) {
  return TDialogBase::CreateOwned(std::make_unique<TSystemIntegrationForm>(), AOwner);
}
