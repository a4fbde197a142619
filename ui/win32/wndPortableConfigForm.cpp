/*
 * Shows a dialog where the user picks where portable mode keeps its settings (the program's folder
 * or another folder) and whether they are read-only. OnInit places fixed-size controls at design
 * coordinates scaled through S, then fills them from InitialPortableSetupChoice. The two radio
 * buttons enable or disable the folder edit and its browse button, and Browse writes the chosen
 * folder into the edit. Apply collects the three choices and hands them to ApplyPortableSetup.
 * Each result then becomes an error box that leaves the window open, a preferences window, or
 * closing with IDOK.
 */
#include "wndPortableConfigForm.h"

#include <commctrl.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <windowsx.h>

#include <memory>

#include "uAppConfig.h"
#include "uCommonUtils.h"
#include "uDialogBase.h"
#include "uPortableMode.h"
#include "uPortableSetup.h"
#include "uShellDialogs.h"
#include "uWin32Ui.h"
#include "wndPreferencesForm.h"

using namespace PortableConfigFormIds;

namespace {

// The folder with known prefixes written as references (%USERPROFILE%...).
std::string WithReferences(const std::string& APath) {
  // The buffer holds twice MAX_PATH; when the call fails, the path is returned as given.
  wchar_t text[MAX_PATH * 2] = {};
  if (!PathUnExpandEnvStringsW(Utf8ToWide(APath).c_str(), text, MAX_PATH * 2)) return APath;
  return WideToUtf8(text);
}

// Its texts are not translated, so it keeps left to right in every language.
class TPortableConfigForm final : public TDialogBase {
 public:
  // The client area is a fixed 430 by 292; WS_EX_APPWINDOW gives the window a taskbar button even
  // though it is created without an owner.
  TPortableConfigForm()
      : TDialogBase(0, 0, 0,
                    {.Style = FixedDialogStyle | WS_MINIMIZEBOX,
                     .ExStyle = WS_EX_APPWINDOW,
                     .FollowsLanguage = false,
                     .ClientWidth = 430,
                     .ClientHeight = 292}) {}

 protected:
  // Nothing to do: every control gets its position once, in OnInit.
  void OnLayout(int, int) override {}
  // Only the read-only note's colour message is answered: grey text on the button face. The brush
  // comes from GetSysColorBrush, so it is not deleted. Returning false lets the base class handle
  // every other message.
  bool OnMessage(UINT AMsg, WPARAM AWParam, LPARAM ALParam, LRESULT& AResult) override {
    if (AMsg != WM_CTLCOLORSTATIC || reinterpret_cast<HWND>(ALParam) != Item(IdReadOnlyNote)) return false;
    const auto dc = reinterpret_cast<HDC>(AWParam);
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    AResult = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    return true;
  }

 private:
  HWND Item(int AId) const { return GetDlgItem(FWindow, AId); }

  // Creates the control through Control, then moves it to the given design coordinates scaled by
  // S; FALSE skips the repaint while the window is still being built.
  HWND Add(const wchar_t* AClass, int AId, DWORD AStyle, const wchar_t* AText, int AX, int AY, int AWidth,
           int AHeight, DWORD AExStyle = 0) {
    const HWND control = Control(AClass, AId, AStyle, AText, AExStyle);
    MoveWindow(control, S(AX), S(AY), S(AWidth), S(AHeight), FALSE);
    return control;
  }

  void OnInit() override {
    SetWindowTextW(FWindow, L"Quorvex Portable");
    Add(L"STATIC", IdNote, SS_LEFT | SS_NOPREFIX,
        L"Portable mode is the recommended way to run Quorvex in portable storage devices. Press the OK button to "
        L"enable portable mode.",
        12, 12, 406, 54);
    Add(L"STATIC", IdChooseLabel, SS_LEFT | SS_NOPREFIX, L"Choose where configuration files should be saved:", 12, 76,
        406, 18);
    // WS_GROUP here opens the radio group and WS_GROUP on the edit closes it, so the arrow keys
    // move only between the two radio buttons.
    Add(L"BUTTON", IdApplicationFolder, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, L"Application's folder", 24, 98,
        380, 20);
    Add(L"BUTTON", IdSpecifyFolder, BS_AUTORADIOBUTTON, L"Specify folder:", 24, 122, 380, 20);
    Add(WC_EDITW, IdFolder, ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, L"", 42, 146, 334, 23, WS_EX_CLIENTEDGE);
    Add(L"BUTTON", IdBrowse, BS_PUSHBUTTON | WS_TABSTOP, L"\u2026", 382, 146, 36, 23);
    Add(L"BUTTON", IdReadOnly, BS_AUTOCHECKBOX | WS_TABSTOP, L"Enable read-only", 12, 186, 406, 20);
    Add(L"STATIC", IdReadOnlyNote, SS_LEFT | SS_NOPREFIX,
        L"You must enable this setting to run Quorvex in read-only medium (ex.: CD-ROM).", 30, 208, 388, 34);
    Add(L"BUTTON", IdOk, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, L"OK", 250, 254, 80, 26);
    Add(L"BUTTON", IdCancel, BS_PUSHBUTTON | WS_TABSTOP, L"Cancel", 338, 254, 80, 26);

    // The folder text is filled in even when the application's folder is chosen, so switching to
    // "Specify folder" shows it straight away.
    const TPortableSetupChoice choice = InitialPortableSetupChoice();
    Button_SetCheck(Item(choice.UseDataFolder ? IdSpecifyFolder : IdApplicationFolder), BST_CHECKED);
    SetWindowTextW(Item(IdFolder), Utf8ToWide(choice.DataFolder).c_str());
    Button_SetCheck(Item(IdReadOnly), choice.ReadOnly ? BST_CHECKED : BST_UNCHECKED);
    EnableFolder(choice.UseDataFolder);
    // With OK focused first, Enter accepts the choice as it was loaded.
    SetFirstFocus(Item(IdOk));
  }

  void EnableFolder(bool AEnable) {
    EnableWindow(Item(IdFolder), AEnable);
    EnableWindow(Item(IdBrowse), AEnable);
  }

  void OnCommand(int AId, int ACode, HWND) override {
    // Only BN_CLICKED notifications are acted on; edit notifications and the Cancel id fall
    // through unhandled.
    if (ACode != BN_CLICKED) return;
    switch (AId) {
      case IdApplicationFolder: EnableFolder(false); break;
      case IdSpecifyFolder:
        EnableFolder(true);
        SetFocus(Item(IdFolder));
        break;
      case IdBrowse: Browse(); break;
      case IdOk: Apply(); break;
      default: break;
    }
  }

  void Browse() {
    // The folder dialog opens at the program's folder; an empty result means it was cancelled, and
    // the edit is left as it is.
    const std::string folder = ShowFolderDialog(FWindow, {L"Select folder", Utf8ToWide(ProgramFolder())});
    if (folder.empty()) return;
    // PortableFolderText turns the chosen folder into the edit's text, given the program's folder
    // and WithReferences to rewrite known prefixes.
    const std::string text = PortableFolderText(folder, ProgramFolder(), WithReferences);
    SetWindowTextW(Item(IdFolder), Utf8ToWide(text).c_str());
    SetFocus(Item(IdFolder));
  }

  void Apply() {
    TPortableSetupChoice choice;
    choice.UseDataFolder = Button_GetCheck(Item(IdSpecifyFolder)) == BST_CHECKED;
    choice.DataFolder = WideToUtf8(WindowText(Item(IdFolder)));
    choice.ReadOnly = Button_GetCheck(Item(IdReadOnly)) == BST_CHECKED;
    // An empty or all-space folder is rejected only when "Specify folder" is chosen; with the
    // application's folder, the edit's text is not checked.
    if (choice.UseDataFolder && choice.DataFolder.find_first_not_of(' ') == std::string::npos) {
      ShowErrorBox(FWindow, L"Enter the folder where configuration files should be saved.");
      SetFocus(Item(IdFolder));
      return;
    }
    // Each failure shows its message and returns, so the window stays open for another try.
    // psrShowPreferences and psrDone both end at Close(IDOK).
    switch (ApplyPortableSetup(choice)) {
      case psrConfigNotWritten:
        ShowErrorBox(FWindow, L"The configuration file could not be written:\r\n" +
                                  Utf8ToWide(AppConfigFile().GetFullPath()));
        return;
      case psrSettingsNotSaved:
        ShowErrorBox(FWindow, L"The settings could not be saved in the chosen folder. Choose a folder that can be "
                              L"written to.");
        return;
      case psrShowPreferences: {
        TPreferencesFormOptions options;
        // Handed to the preferences model, which is built with this flag.
        options.OverrideReadOnly = true;
        ShowPreferencesForm(FWindow, options);
        break;
      }
      case psrDone: break;
    }
    Close(IDOK);
  }
};

}  // namespace

// Modal: the form lives on this stack frame and the call returns when the window closes.
void ShowPortableConfigForm() {
  TPortableConfigForm form;
  form.ShowModal(nullptr);
}

// Ownership of the form passes to TDialogBase::CreateOwned; the window has no owner.
HWND CreatePortableConfigForm() { return TDialogBase::CreateOwned(std::make_unique<TPortableConfigForm>(), nullptr); }
