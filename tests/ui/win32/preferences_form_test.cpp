// The real preferences window in this process over a sandboxed settings file, driven by
// the notifications a user's clicks send; launches go to a recorder, not the shell.

#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>
#include <windowsx.h>

#include "SettingsSandbox.h"
#include "win32/ShellExecuteRecorder.h"
#include "WindowShot.h"
#include "uCommonUtils.h"
#include "uFileTypes.h"
#include "uSettings.h"
#include "uTranslation.h"
#include "uWin32Ui.h"
#include "wndPreferencesForm.h"
#include "wndSystemIntegration.h"

using namespace PreferencesFormIds;

namespace {

// Carries the control id sought into the enumeration callback and the handle found back out; Found
// stays null when no child has that id.
struct TFindControl {
  int Id;
  HWND Found;
};
// Returning TRUE lets EnumChildWindows go on to the next child, and FALSE stops it, so when two
// children share an id the first one in enumeration order is the one found.
BOOL CALLBACK FindControl(HWND AChild, LPARAM AFind) {
  auto* find = reinterpret_cast<TFindControl*>(AFind);
  if (GetDlgCtrlID(AChild) != find->Id) return TRUE;
  find->Found = AChild;
  return FALSE;
}
// A control of the form or of one of its pages.
HWND Control(HWND AForm, int AId) {
  TFindControl find{AId, nullptr};
  // EnumChildWindows also visits the children of child windows, which is how controls that sit on
  // the form's pages are reached; GetDlgItem would look only at the form's direct children.
  EnumChildWindows(AForm, FindControl, reinterpret_cast<LPARAM>(&find));
  return find.Found;
}

void Command(HWND AForm, int AId, int ACode) {
  // Sent, not posted, so the form's handler has run when this returns; lParam carries the
  // control's handle, as a real notification from the control would.
  SendMessageW(AForm, WM_COMMAND, MAKEWPARAM(AId, ACode), reinterpret_cast<LPARAM>(Control(AForm, AId)));
}
// What a click on a check box leaves behind: the new state, then the notification.
void Tick(HWND AForm, int AId, bool AChecked) {
  Button_SetCheck(Control(AForm, AId), AChecked ? BST_CHECKED : BST_UNCHECKED);
  Command(AForm, AId, BN_CLICKED);
}
// Converted to UTF-8 so that tests can compare it with narrow string literals.
std::string Text(HWND AForm, int AId) { return WideToUtf8(WindowText(Control(AForm, AId))); }
// Setting the text alone sends the form no notification; the EN_KILLFOCUS that follows is the
// point at which the form takes the field's value, as the recent-size checks below rely on.
void Type(HWND AForm, int AId, const std::string& AText) {
  SetWindowTextW(Control(AForm, AId), Utf8ToWide(AText).c_str());
  Command(AForm, AId, EN_KILLFOCUS);
}

class PreferencesForm : public testing::Test {
 protected:
  PreferencesForm() {
    // Registers the common-control window classes the forms create, including the link class of
    // the VirusTotal description that one test clicks.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_LINK_CLASS};
    InitCommonControlsEx(&controls);
    // Done before and after each test, so no test starts with a translation manager that another
    // one left behind.
    FreeTranslationManager();
  }
  ~PreferencesForm() override {
    // Several tests install a source that captures their local facts by reference; resetting it
    // here keeps later form creations from calling into a lambda whose captured variable no longer
    // exists.
    SetIntegrationFactsSource({});
    FreeTranslationManager();
  }
  static void Close(HWND AForm) {
    // The form is expected to destroy itself while handling the click, so the window is already
    // gone when the check runs.
    Command(AForm, IdClose, BN_CLICKED);
    EXPECT_FALSE(IsWindow(AForm));
  }
};

TEST_F(PreferencesForm, EachCheckBoxWritesItsKeyAndClosingWritesNothingElse) {
  TSettingsSandbox box;
  const HWND form = CreatePreferencesForm(nullptr);
  ASSERT_TRUE(form);
  Close(form);
  // No file at all is expected: merely showing the form must not write the settings it loaded.
  EXPECT_FALSE(Exists(box.UserSettingsFile())) << "opening and closing changed a setting";

  // Each entry pairs a check box with the text its key should have in the settings file once the
  // box is flipped from its default.
  const struct {
    int Id;
    const char* Key;
  } checks[] = {
      {IdStartCalc, "\"auto_start_calculation\": false"},   {IdFolderRecursion, "\"folder_recursion\": true"},
      {IdShowLanguageMenu, "\"show_language_menu_item\": false"}, {IdVTUseHttps, "\"virustotal_use_https\": false"},
      {IdVTConfirmUpload, "\"virustotal_confirm_upload\": false"},
      {IdSingleWindow, "\"single_window\": true"},           {IdUnresolvedPaths, "\"display_unresolved_file_paths\": false"},
      {IdTrackProgress, "\"track_queue_progress\": true"},   {IdAutoSelect, "\"auto_select_files\": false"},
  };
  const HWND again = CreatePreferencesForm(nullptr);
  SaveWindowShot(again, "preferences");
  for (const auto& check : checks) {
    const bool was = Button_GetCheck(Control(again, check.Id)) == BST_CHECKED;
    // The box is flipped from whatever state it had, so each expected value is the opposite of
    // that key's default; for example "auto_start_calculation": false means the box started
    // checked.
    Tick(again, check.Id, !was);
    // The file is read after every single click, which checks that each click writes at once
    // rather than only when the window closes.
    EXPECT_NE(ReadText(box.UserSettingsFile()).find(check.Key), std::string::npos) << check.Key;
  }
  Close(again);
}

// Turning HTTPS off says in one line what that means for the key.
TEST_F(PreferencesForm, WithoutHttpsAWarningShows) {
  TSettingsSandbox box;
  const HWND form = CreatePreferencesForm(nullptr);
  ASSERT_TRUE(form);
  const HWND warning = Control(form, IdVTHttpsWarning);
  // The WS_VISIBLE style bit is tested rather than IsWindowVisible, so the result does not depend
  // on whether the form itself has been shown.
  EXPECT_FALSE(GetWindowLongW(warning, GWL_STYLE) & WS_VISIBLE);
  Tick(form, IdVTUseHttps, false);
  EXPECT_TRUE(GetWindowLongW(warning, GWL_STYLE) & WS_VISIBLE);
  EXPECT_EQ(Text(form, IdVTHttpsWarning), "Without a secure connection the API key travels in clear.");
  Close(form);
  // Opened again with HTTPS off, the warning is there from the start.
  const HWND again = CreatePreferencesForm(nullptr);
  // The window is new, so its initial state comes from the stored setting and not from the earlier
  // click.
  EXPECT_TRUE(GetWindowLongW(Control(again, IdVTHttpsWarning), GWL_STYLE) & WS_VISIBLE);
  Tick(again, IdVTUseHttps, true);
  EXPECT_FALSE(GetWindowLongW(Control(again, IdVTHttpsWarning), GWL_STYLE) & WS_VISIBLE);
  Close(again);
}

TEST_F(PreferencesForm, DigestSampleRecentSizeAndKey) {
  TSettingsSandbox box;
  const HWND form = CreatePreferencesForm(nullptr);
  const char* const samples[] = {"d2f2780e251d1566edd72846d40ad97f", "D2F2780E251D1566EDD72846D40AD97F",
                                 "2LZHQDRFDUKWN3OXFBDNICWZP4======", "0vJ4DiUdFWbt1yhG1ArZfw=="};
  // Each index from 3 down to 0 is selected in turn; the sample line and the stored
  // DigestOutputType must both follow the list index one for one.
  for (int i = 3; i >= 0; --i) {
    ComboBox_SetCurSel(Control(form, IdDigestOutput), i);
    Command(form, IdDigestOutput, CBN_SELCHANGE);
    EXPECT_EQ(Text(form, IdDigestSample), std::string("Sample: ") + samples[i]);
    EXPECT_EQ(static_cast<int>(Settings()->DigestOutputType()), i);
  }
  // Typing 15 over 10 passes through 1 and 5 while the field has the focus: nothing
  // counts until it is left.
  SetWindowTextW(Control(form, IdRecentSize), L"1");
  // Still 10 because no EN_KILLFOCUS was sent after the text was set.
  EXPECT_EQ(Settings()->MaxRecentFiles(), 10);
  Type(form, IdRecentSize, "15");
  EXPECT_EQ(Settings()->MaxRecentFiles(), 15);
  Type(form, IdRecentSize, "");
  // An empty field leaves the stored value alone and, as the next check shows, puts its text back.
  EXPECT_EQ(Settings()->MaxRecentFiles(), 15);
  EXPECT_EQ(Text(form, IdRecentSize), "15");
  Type(form, IdRecentSize, "500");
  // Out-of-range input is clamped: 500 becomes 99 in the field, and the later check shows 99 was
  // also stored.
  EXPECT_EQ(Text(form, IdRecentSize), "99");

  Type(form, IdVTKey, "Key-1");
  EXPECT_EQ(Settings()->VirusTotalApiKey(), "Key-1");
  // Still in the field when the window closes: taken all the same, letter case and all.
  SetWindowTextW(Control(form, IdVTKey), L"KEY-1");
  // The key field was never left, yet closing the form takes its text, keeping the new letter
  // case.
  Close(form);
  EXPECT_EQ(Settings()->VirusTotalApiKey(), "KEY-1");
  DetectPortableMode();
  // After DetectPortableMode the clamped size and the key still read the same, so both were stored
  // and not only held by the form.
  EXPECT_EQ(Settings()->MaxRecentFiles(), 99);
  EXPECT_EQ(Settings()->VirusTotalApiKey(), "KEY-1");
}

// A dialog moved to a monitor of another scale: the same as the main window, through the
// dialogs' common base.
TEST_F(PreferencesForm, AMoveToAnotherScaleScalesFontsAndLayout) {
  TSettingsSandbox box;
  const HWND form = CreatePreferencesForm(nullptr);
  const HWND close = Control(form, IdClose);
  auto fontHeight = [](HWND AControl) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(AControl, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font.lfHeight;
  };
  const LONG font = fontHeight(close);
  RECT button{};
  GetWindowRect(close, &button);
  RECT suggested{20, 30, 20 + 900, 30 + 700};
  // The new DPI travels in both words of wParam; 144 is 1.5 times the base 96, hence the factors
  // of 3/2 below, and lParam points to the rectangle the form is expected to take exactly.
  SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(fontHeight(close), font * 3 / 2);
  RECT window{};
  GetWindowRect(form, &window);
  EXPECT_TRUE(EqualRect(&window, &suggested));
  RECT scaled{};
  GetWindowRect(close, &scaled);
  // Integer scaling can round either way; for a 23-pixel button the expected 34 accepts anything
  // from 33 to 35.
  EXPECT_NEAR(scaled.bottom - scaled.top, (button.bottom - button.top) * 3 / 2, 1);
  Close(form);
}

TEST_F(PreferencesForm, PortableModeHidesTheIntegrationGroup) {
  // Each pass builds a fresh sandbox; writing the configuration beside the program is what makes
  // DetectPortableMode report portable mode before the form is created.
  for (const bool portable : {false, true}) {
    TSettingsSandbox box;
    if (portable) box.Write(box.ProgramFile("Quorvex.json"), "{}");
    DetectPortableMode();
    ASSERT_EQ(IsPortable(), portable);
    const HWND form = CreatePreferencesForm(nullptr);
    EXPECT_EQ(IsWindowVisible(Control(form, IdIntegrationGroup)) != 0, !portable);
    EXPECT_EQ(IsWindowVisible(Control(form, IdAssociate)) != 0, !portable);
    // A control from another group stays visible, so only the integration part is hidden.
    EXPECT_TRUE(IsWindowVisible(Control(form, IdStartCalc)));
    Close(form);
  }
}

TEST_F(PreferencesForm, LanguageChoiceIsStoredAndAnnounced) {
  TSettingsSandbox box;
  int changes = 0;
  TPreferencesFormOptions options;
  options.OnLanguageChange = [&] { ++changes; };
  const HWND form = CreatePreferencesForm(nullptr, options);
  EXPECT_EQ(Button_GetCheck(Control(form, IdAutoLanguage)), BST_CHECKED);
  EXPECT_FALSE(IsWindowEnabled(Control(form, IdLanguages)));
  ListBox_SetCurSel(Control(form, IdLanguages), 0);
  // BM_SETCHECK on one option does not clear its sibling, so the test clears the other option
  // itself as a click would.
  Button_SetCheck(Control(form, IdAutoLanguage), BST_UNCHECKED);
  Tick(form, IdSelectLanguage, true);
  EXPECT_TRUE(IsWindowEnabled(Control(form, IdLanguages)));
  // Selecting the first list entry and choosing a language stores that entry.
  EXPECT_EQ(Settings()->Language(), "en-US");
  Button_SetCheck(Control(form, IdSelectLanguage), BST_UNCHECKED);
  Tick(form, IdAutoLanguage, true);
  EXPECT_EQ(Settings()->Language(), "");
  // Each switch between the two options calls OnLanguageChange once.
  EXPECT_EQ(changes, 2);
  Close(form);
}

TEST_F(PreferencesForm, MarkedButtonsLaunchElevatedAndLinksOpenPages) {
  TSettingsSandbox box;
  TIntegrationFacts facts;
  facts.VistaOrLater = true;
  facts.ExtensionPresent = true;
  facts.MachineClassesWritable = false;
  SetIntegrationFactsSource([&] { return facts; });
  // The recorder notes every launch and refuses it, so nothing actually starts.
  TShellExecuteRecorder shell(TShellExecuteRecorder::TMode::Refuse);
  const HWND form = CreatePreferencesForm(nullptr);
  EXPECT_EQ(Text(form, IdShellContextMenu), "Add integration into shell context menu");

  Command(form, IdAssociate, BN_CLICKED);
  Command(form, IdShellContextMenu, BN_CLICKED);
  // Per user: the 64-bit helper, not elevated; it is missing here, so nothing starts.
  facts.Windows64 = true;
  Tick(form, IdUserOnly, true);
  Command(form, IdShellContextMenu, BN_CLICKED);

  NMLINK link{};
  link.hdr.hwndFrom = Control(form, IdVTDescription);
  link.hdr.idFrom = IdVTDescription;
  link.hdr.code = NM_CLICK;
  wcscpy(link.item.szUrl, L"LINKVT");
  SendMessageW(form, WM_NOTIFY, IdVTDescription, reinterpret_cast<LPARAM>(&link));

  const std::vector<TShellRequest>& requests = shell.Requests();
  // Three requests: the two first clicks and the link; the per-user click after the 64-bit switch
  // adds none.
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].Verb, "runas");
  EXPECT_EQ(requests[0].File, ProgramPath());
  EXPECT_EQ(requests[0].Parameters, "/SETUP /REGISTERFILETYPES");
  EXPECT_EQ(requests[0].Show, SW_HIDE);
  EXPECT_EQ(requests[1].Verb, "runas");
  EXPECT_EQ(requests[1].File, ProgramPath());
  EXPECT_EQ(requests[1].Parameters, "/SETUP /REGISTERSHELLCTX");
  // The recorded directory has no trailing backslash, while ProgramFolder ends with one.
  EXPECT_EQ(requests[1].Directory + "\\", ProgramFolder());
  EXPECT_EQ(requests[1].Show, SW_SHOW);
  EXPECT_EQ(requests[2].Verb, "open");
  EXPECT_EQ(requests[2].File, "https://www.virustotal.com/");
  EXPECT_EQ(requests[2].Show, SW_SHOWNORMAL);
  Close(form);
}

TEST_F(PreferencesForm, RegisteredPerUserReadsRemove) {
  TSettingsSandbox box;
  TIntegrationFacts facts;
  facts.ExtensionPresent = true;
  facts.ClassScope = facts.HandlersScope = rscCurrentUser;
  SetIntegrationFactsSource([&] { return facts; });
  const HWND form = CreatePreferencesForm(nullptr);
  EXPECT_EQ(Text(form, IdShellContextMenu), "Remove integration from shell context menu");
  // With both scopes recorded as the current user's, the per-user box is checked and cannot be
  // changed.
  EXPECT_EQ(Button_GetCheck(Control(form, IdUserOnly)), BST_CHECKED);
  EXPECT_FALSE(IsWindowEnabled(Control(form, IdUserOnly)));
  // The source reads facts by reference, so the next form sees this change when it is created.
  facts.ExtensionPresent = false;
  Close(form);
  const HWND without = CreatePreferencesForm(nullptr);
  EXPECT_FALSE(IsWindowVisible(Control(without, IdShellContextMenu)));
  EXPECT_FALSE(IsWindowVisible(Control(without, IdUserOnly)));
  Close(without);
}

// The association window of systems before Vista, over the prefix's real registry (the
// test user may write the machine's classes, as an administrator may).
class AssociationWindow : public PreferencesForm {
 protected:
  // Cleaning both before and after means each test starts and ends without this program's
  // registrations in either hive.
  AssociationWindow() { Clean(); }
  ~AssociationWindow() override { Clean(); }
  static void Clean() {
    UnregisterFileTypes(HKEY_CURRENT_USER);
    UnregisterFileTypes(HKEY_LOCAL_MACHINE);
  }
  static std::string UserDefault(const std::string& AExtension) {
    wchar_t value[64] = {};
    // RegGetValueW takes the buffer size in bytes, not characters.
    DWORD size = sizeof(value);
    const std::wstring key = L"Software\\Classes\\" + Utf8ToWide(AExtension);
    // Absent keys and values of another type both read as the empty string.
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
      return {};
    return WideToUtf8(value);
  }
  static HWND Box(HWND AForm, const char* ACaption) {
    // A box's control id is its position in AssociateBoxes added to IdFirstBox; an unknown caption
    // gives null.
    for (std::size_t i = 0; i < std::size(AssociateBoxes); ++i)
      if (std::string_view(AssociateBoxes[i].Caption) == ACaption)
        return GetDlgItem(AForm, SystemIntegrationIds::IdFirstBox + static_cast<int>(i));
    return nullptr;
  }
};

TEST_F(AssociationWindow, TickedTypesAreAssociatedAndClearedOnesRestored) {
  TIntegrationFacts facts;
  facts.VistaOrLater = false;
  facts.MachineClassesWritable = true;
  SetIntegrationFactsSource([&] { return facts; });
  const HWND form = CreateSystemIntegrationForm(nullptr);
  ASSERT_TRUE(form);
  EXPECT_EQ(WideToUtf8(WindowText(form)), "Associate file types");
  SaveWindowShot(form, "associate-file-types");
  EXPECT_TRUE(IsWindowVisible(Box(form, ".SFV")));
  Button_SetCheck(Box(form, ".MD5"), BST_CHECKED);
  Button_SetCheck(Box(form, ".SFV"), BST_CHECKED);
  SendMessageW(form, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_FALSE(IsWindow(form));
  // Every prog id is registered although only two types were ticked; the ticks decide only which
  // extensions point at them.
  EXPECT_EQ(GetRegisteredProgIds(), AllProgIds);
  // Wine's merged classes root leaves out the user's classes: read them where they are.
  EXPECT_EQ(UserDefault(".md5"), "Quorvex.FileSum");
  EXPECT_EQ(UserDefault(".sfv"), "Quorvex.SFV");
  EXPECT_EQ(UserDefault(".qvd"), "");

  const HWND again = CreateSystemIntegrationForm(nullptr);
  Button_SetCheck(Box(again, ".MD5"), BST_UNCHECKED);
  Button_SetCheck(Box(again, ".SFV"), BST_CHECKED);
  SendMessageW(again, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_EQ(UserDefault(".md5"), "");
  // On the second pass unticking .MD5 removes its default while the still ticked .SFV keeps its
  // own.
  EXPECT_EQ(UserDefault(".sfv"), "Quorvex.SFV");
}

TEST_F(AssociationWindow, WithoutRightsNothingCanBeChosenAndAMarkedOkElevates) {
  TIntegrationFacts facts;
  facts.VistaOrLater = false;
  SetIntegrationFactsSource([&] { return facts; });
  const HWND form = CreateSystemIntegrationForm(nullptr);
  // Without write access to the machine's classes, neither OK nor the type boxes can be used.
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(form, IDOK)));
  EXPECT_FALSE(IsWindowEnabled(Box(form, ".QVD")));
  SendMessageW(form, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  EXPECT_FALSE(IsWindow(form));

  // A declined elevation registers nothing and so associates nothing.
  TShellExecuteRecorder shell(TShellExecuteRecorder::TMode::Refuse);
  EXPECT_FALSE(AssociateChosenFileTypes(nullptr, 1 << 2, true));
  ASSERT_EQ(shell.Requests().size(), 1u);
  EXPECT_EQ(shell.Requests()[0].Verb, "runas");
  EXPECT_EQ(shell.Requests()[0].File, ProgramPath());
  EXPECT_EQ(shell.Requests()[0].Parameters, "/SETUP /REGISTERFILETYPES");
  EXPECT_EQ(shell.Requests()[0].Show, SW_HIDE);
  EXPECT_FALSE(shell.Requests()[0].HasDirectory);
  // The refused elevation leaves nothing registered, so no type ends up associated.
  EXPECT_EQ(GetAssociatedFileTypes(), 0);
}

// The icons the file-type entries name by position are in the program file.
TEST(ProgramIcons, EveryRegisteredIconIndexIsThere) {
  const std::wstring program = Utf8ToWide(QV_QUORVEX_EXE);
  // An index of -1 makes ExtractIconExW return the number of icons in the file rather than extract
  // one.
  EXPECT_EQ(ExtractIconExW(program.c_str(), -1, nullptr, nullptr, 0), 4u);
  for (const TFileTypeInfo& type : FileTypes) {
    HICON icon = nullptr;
    EXPECT_EQ(ExtractIconExW(program.c_str(), type.IconIndex, &icon, nullptr, 1), 1u) << type.Extension;
    // Each extracted icon handle is released once counted.
    if (icon) DestroyIcon(icon);
  }
}

}  // namespace
