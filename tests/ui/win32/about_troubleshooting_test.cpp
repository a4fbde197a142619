// The About and troubleshooting windows in this process, and the report in copies of this
// program to which Wine reports other Windows versions.

#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "SettingsSandbox.h"
#include "win32/ShellExecuteRecorder.h"
#include "WindowShot.h"
#include "uCommonUtils.h"
#include "uShellDialogs.h"
#include "uTranslation.h"
#include "uWin32Ui.h"
#include "wndAboutForm.h"
#include "wndTroubleshootingForm.h"

namespace {

// Splits on CRLF and drops any text after the last CRLF. "a\r\nb" gives {"a"}, while "a\r\nb\r\n"
// gives {"a", "b"}.
std::vector<std::string> Lines(const std::string& AText) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = AText.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(AText.substr(start, end - start));
  return lines;
}

// Returns an empty string when the clipboard cannot be opened or holds no Unicode text. Otherwise
// it returns that text converted to UTF-8.
std::string ClipboardText() {
  std::string text;
  if (!OpenClipboard(nullptr)) return text;
  if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    text = WideToUtf8(static_cast<const wchar_t*>(GlobalLock(data)));
    GlobalUnlock(data);
  }
  // Closing here lets the form under test open the clipboard again when a later copy happens.
  CloseClipboard();
  return text;
}

// Registers the common control classes, including the link class that the About form's links need.
// FreeTranslationManager runs both before and after each test, so no test inherits translation
// state from another.
class Windows : public testing::Test {
 protected:
  Windows() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_LINK_CLASS};
    InitCommonControlsEx(&controls);
    FreeTranslationManager();
  }
  ~Windows() override { FreeTranslationManager(); }
};

TEST_F(Windows, TroubleshootingReportAndCopy) {
  TSettingsSandbox box;
  // The DLL file exists but is not a program, so the report lists it as present and says its
  // version info cannot be read.
  box.Write(box.ProgramFile("QuorvexMenu.dll"), "no program");
  const std::vector<std::string> lines = BuildTroubleshootingReport();
  ASSERT_GE(lines.size(), 13u);
  EXPECT_TRUE(lines[0].starts_with("Microsoft\u00AE Windows\u00AE")) << lines[0];
  EXPECT_NE(lines[0].find(" (Version: "), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1], "- Boot mode: Normal");
  EXPECT_TRUE(lines[2].starts_with("- Wine detected")) << lines[2];
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], ProgramPath() + " (PID: " + std::to_string(GetCurrentProcessId()) + ")");
  EXPECT_EQ(lines[5], "- File version: 2.8.2.0");
  // The sandbox's program file does not exist: no build time.
  EXPECT_EQ(lines[6], "- Portable mode: off");
  EXPECT_EQ(lines[7], "- Installed: no");
  EXPECT_TRUE(lines[8].starts_with("- Account type: ")) << lines[8];
  // The last three lines: a blank line, then the two lines about the DLL.
  const std::vector<std::string> tail(lines.end() - 3, lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"", "QuorvexMenu.dll present.",
                                            "- Unable to read version info from QuorvexMenu.dll."}));

  const HWND form = CreateTroubleshootingForm(nullptr);
  ASSERT_TRUE(form);
  SaveWindowShot(form, "troubleshooting");
  // A colour request is answered with the brush itself, as dialogs answer them.
  const HWND report = GetDlgItem(form, TroubleshootingFormIds::IdReport);
  const HDC dc = GetDC(report);
  // The brush handle itself is the message's result, compared by value with the system window
  // brush.
  EXPECT_EQ(SendMessageW(form, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(report)),
            reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW)));
  ReleaseDC(report, dc);
  EXPECT_EQ(WideToUtf8(WindowText(form)), "Troubleshooting information");
  SendMessageW(form, WM_COMMAND, MAKEWPARAM(TroubleshootingFormIds::IdCopy, BN_CLICKED), 0);
  const std::string copied = ClipboardText();
  EXPECT_EQ(copied, WideToUtf8(WindowText(GetDlgItem(form, TroubleshootingFormIds::IdReport))));
  const std::vector<std::string> copiedLines = Lines(copied);
  // The copied text has one CRLF-ended line for each report line, so Lines splits it back to the
  // same count.
  ASSERT_EQ(copiedLines.size(), lines.size());
  EXPECT_EQ(copiedLines[4], lines[4]);
  // The final CRLF matters: without it, Lines would drop the last line and the count above would
  // fail.
  EXPECT_TRUE(copied.ends_with("QuorvexMenu.dll.\r\n"));
  SendMessageW(form, WM_COMMAND, IDCANCEL, 0);
  EXPECT_FALSE(IsWindow(form));
}

// The report of a copy of the report-writing tool that Wine tells AVersion ("winxp", "win10").
std::vector<std::string> ReportUnderVersion(const char* AVersion) {
  // Copies the probe under its fixed name, because the Wine AppDefaults key below is looked up by
  // executable name. It sets that key's Version value and runs the copy, waiting up to 120 s. The
  // key is deleted whether or not the run succeeded. Returns no lines if the copy fails.
  TTempFiles files;
  const std::string probe = files.Root() + "\\qv_version_probe.exe", report = files.Root() + "\\report.txt";
  if (!CopyFileW(Utf8ToWide(QV_TROUBLESHOOTING_PROBE_EXE).c_str(), Utf8ToWide(probe).c_str(), FALSE)) return {};
  const std::wstring key = L"Software\\Wine\\AppDefaults\\qv_version_probe.exe";
  const std::wstring version = Utf8ToWide(AVersion);
  // The byte count includes the NUL: "winxp" takes (5+1)*2 = 12 bytes.
  RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), L"Version", REG_SZ, version.c_str(),
                  static_cast<DWORD>((version.size() + 1) * sizeof(wchar_t)));
  // Both paths are quoted, so a temporary folder whose path has spaces still yields exactly two
  // arguments.
  std::wstring command = L"\"" + Utf8ToWide(probe) + L"\" \"" + Utf8ToWide(report) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  // command.data() gives a writable buffer, which CreateProcessW requires because it may modify
  // the command line.
  if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    WaitForSingleObject(process.hProcess, 120000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  RegDeleteKeyW(HKEY_CURRENT_USER, key.c_str());
  return Lines(ReadText(report));
}

TEST(TroubleshootingVersions, XpAndTen) {
  const std::vector<std::string> xp = ReportUnderVersion("winxp");
  ASSERT_FALSE(xp.empty());
  EXPECT_EQ(xp[0], "Microsoft\u00AE Windows\u00AE XP Professional x64 Edition (Version: 5.1.2600, Service Pack 3, "
                   "64-bit Edition)");
  const std::vector<std::string> ten = ReportUnderVersion("win10");
  ASSERT_FALSE(ten.empty());
  // Newer than the table: the system's own caption, then the version numbers.
  EXPECT_NE(ten[0].find("Windows 10"), std::string::npos) << ten[0];
  EXPECT_NE(ten[0].find("(Version: 10.0."), std::string::npos) << ten[0];
  // Pointers avoid copying the vectors. The checked lines are the same under both versions.
  for (const auto* report : {&xp, &ten}) {
    ASSERT_GE(report->size(), 5u);
    EXPECT_TRUE((*report)[2].starts_with("- Wine detected"));
    EXPECT_NE((*report)[4].find("qv_version_probe.exe (PID: "), std::string::npos);
  }
}

TEST_F(Windows, AboutNamesTheProgramAndShowsTheLicenceWhenThere) {
  // Each pass gets its own sandbox. The portable pass adds the JSON file and a licence, then
  // detects the mode again before creating the form.
  for (const bool portable : {false, true}) {
    TSettingsSandbox box;
    if (portable) {
      box.Write(box.ProgramFile("Quorvex.json"), "{}");
      box.Write(box.ProgramFile("license.txt"), "Line one\nLine two\n");
      DetectPortableMode();
    }
    const HWND form = CreateAboutForm(nullptr);
    ASSERT_TRUE(form);
    SaveWindowShot(form, portable ? "about-portable" : "about");
    EXPECT_EQ(WideToUtf8(WindowText(form)), "About Quorvex");
    EXPECT_EQ(WideToUtf8(WindowText(GetDlgItem(form, AboutFormIds::IdAppName))),
              portable ? "Quorvex Portable 2.8.2" : "Quorvex 2.8.2");
    // The second tab appears only when a licence file is found, as the next check confirms.
    EXPECT_EQ(TabCtrl_GetItemCount(GetDlgItem(form, AboutFormIds::IdTabs)), portable ? 2 : 1);
    EXPECT_EQ(FindLicenseFile().empty(), !portable);
    if (portable) {  // the licence saved where the save dialog says, under the proposed name
      const std::string target = box.ProgramFile("saved-license.txt");
      std::vector<TFileSaveRequest> asked;
      // The substitute dialog records each request and answers with target. The previous function
      // is restored right after the click, so later code sees the real dialog.
      const TFileSaveDialogFunc previous = SetFileSaveDialogFunc([&](HWND, TFileSaveRequest& ARequest) {
        asked.push_back(ARequest);
        return std::optional<std::string>(target);
      });
      SendMessageW(form, WM_COMMAND, MAKEWPARAM(AboutFormIds::IdSaveLicense, BN_CLICKED), 0);
      SetFileSaveDialogFunc(previous);
      ASSERT_EQ(asked.size(), 1u);
      EXPECT_EQ(asked[0].FileName, L"license.txt");
      std::ifstream saved(std::filesystem::path(Utf8ToWide(target)), std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), std::istreambuf_iterator<char>()),
                "Line one\nLine two\n");
    }

    // The links open their pages only by their own name, letter case included.
    TShellExecuteRecorder shell(TShellExecuteRecorder::TMode::Refuse);
    // Four clicks are sent (two names for each of two links), but only the two with the exact
    // lowercase name may open a page.
    for (const wchar_t* name : {L"openLink", L"OPENLINK"})
      for (const int id : {AboutFormIds::IdWebsite, AboutFormIds::IdReportBug}) {
        NMLINK link{};
        link.hdr.idFrom = static_cast<UINT_PTR>(id);
        link.hdr.code = NM_CLICK;
        wcscpy(link.item.szUrl, name);
        SendMessageW(form, WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&link));
      }
    // One request per link, in the order the ids were clicked.
    ASSERT_EQ(shell.Requests().size(), 2u);
    EXPECT_EQ(shell.Requests()[0].Verb, "open");
    EXPECT_EQ(shell.Requests()[0].File, "https://quorvex.example/");
    EXPECT_EQ(shell.Requests()[1].File, "https://quorvex.example/support/");
    EXPECT_EQ(shell.Requests()[1].Show, SW_SHOWNORMAL);
    // Cancel destroys the form, which the next check confirms.
    SendMessageW(form, WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(IsWindow(form));
  }
}

}  // namespace
