// "/SETUP /PORTABLE" in a copy of the real program in a scratch folder: the set-up
// window alone, driven from here across processes, and what it leaves beside the program;
// and the same window in this process for its folder button.

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SettingsSandbox.h"
#include "TempFiles.h"
#include "WaitUntil.h"
#include "WindowShot.h"
#include "uCommonUtils.h"
#include "uShellDialogs.h"
#include "uWideText.h"
#include "wndPortableConfigForm.h"

using namespace PortableConfigFormIds;

namespace {

class TSetupProcess {
 public:
  explicit TSetupProcess(const std::string& AProgram) {
    std::wstring command = L"\"" + Utf8ToWide(AProgram) + L"\" /SETUP /PORTABLE";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    FStarted = CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &FInfo);
  }
  ~TSetupProcess() {
    if (!FStarted) return;
    if (WaitForSingleObject(FInfo.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(FInfo.hProcess, 1);
    CloseHandle(FInfo.hThread);
    CloseHandle(FInfo.hProcess);
  }
  TSetupProcess(const TSetupProcess&) = delete;
  TSetupProcess& operator=(const TSetupProcess&) = delete;

  // A top-level window of this process with that title; null when none came in time.
  HWND WaitForWindow(const wchar_t* ATitle) const {
    HWND found = nullptr;
    WaitUntil([&] {
      for (HWND window = FindWindowExW(nullptr, nullptr, L"#32770", ATitle); FStarted && window;
           window = FindWindowExW(nullptr, window, L"#32770", ATitle)) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process == FInfo.dwProcessId && IsWindowVisible(window)) found = window;
      }
      return found != nullptr || !FStarted;
    });
    return found;
  }
  bool WaitForEnd() const { return FStarted && WaitForSingleObject(FInfo.hProcess, 30000) == WAIT_OBJECT_0; }
  bool Running() const { return FStarted && WaitForSingleObject(FInfo.hProcess, 0) == WAIT_TIMEOUT; }

 private:
  PROCESS_INFORMATION FInfo{};
  bool FStarted = false;
};

void Choose(HWND AForm, bool ADataFolder, const wchar_t* AFolder, bool AReadOnly) {
  SendDlgItemMessageW(AForm, IdApplicationFolder, BM_SETCHECK, ADataFolder ? BST_UNCHECKED : BST_CHECKED, 0);
  SendDlgItemMessageW(AForm, IdSpecifyFolder, BM_SETCHECK, ADataFolder ? BST_CHECKED : BST_UNCHECKED, 0);
  SendDlgItemMessageW(AForm, IdFolder, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(AFolder));
  SendDlgItemMessageW(AForm, IdReadOnly, BM_SETCHECK, AReadOnly ? BST_CHECKED : BST_UNCHECKED, 0);
  PostMessageW(AForm, WM_COMMAND, MAKEWPARAM(IdOk, BN_CLICKED), 0);
}

TEST(PortableSetupProcess, WritesTheConfigurationAndTheSettingsWhereChosen) {
  TTempFiles files;
  const std::string folder = files.Root() + "\\App\\";
  MakeFolders(folder);
  const std::string program = folder + "Quorvex.exe";
  ASSERT_TRUE(CopyFileW(Utf8ToWide(QV_QUORVEX_EXE).c_str(), Utf8ToWide(program).c_str(), FALSE));

  {  // A data folder below the program's.
    TSetupProcess setup(program);
    const HWND form = setup.WaitForWindow(L"Quorvex Portable");
    ASSERT_TRUE(form);
    SaveWindowShot(form, "portable-setup");
    Choose(form, true, L"Data", false);
    ASSERT_TRUE(setup.WaitForEnd());
    EXPECT_NE(ReadText(folder + "Quorvex.json").find("\"appdata_dir\": \"Data\""), std::string::npos)
        << ReadText(folder + "Quorvex.json");
    EXPECT_TRUE(Exists(folder + "Data\\User Preferences.json"));
    EXPECT_FALSE(Exists(folder + "User Preferences.json"));
  }
  {  // The program's folder, read-only: the configuration goes and the preferences follow.
    TSetupProcess setup(program);
    const HWND form = setup.WaitForWindow(L"Quorvex Portable");
    ASSERT_TRUE(form);
    Choose(form, false, L"", true);
    const HWND preferences = setup.WaitForWindow(L"Preferences");
    ASSERT_TRUE(preferences);
    SaveWindowShot(preferences, "preferences-portable");
    PostMessageW(preferences, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    ASSERT_TRUE(setup.WaitForEnd());
    EXPECT_FALSE(Exists(folder + "Quorvex.json"));
    EXPECT_NE(ReadText(folder + "User Preferences.json").find("\"read_only\": true"), std::string::npos)
        << ReadText(folder + "User Preferences.json");
  }
  {  // A data folder that cannot be written: said in a box, and the window stays.
    MakeFolders(folder + "Blocked\\User Preferences.json");
    TSetupProcess setup(program);
    const HWND form = setup.WaitForWindow(L"Quorvex Portable");
    ASSERT_TRUE(form);
    Choose(form, true, L"Blocked", false);
    const HWND box = setup.WaitForWindow(L"Quorvex");
    ASSERT_TRUE(box);
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    // A message sent to the window is answered once its thread is back in a message loop,
    // that is once whatever followed the box has been done.
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(form, WM_NULL, 0, 0, SMTO_NORMAL, static_cast<UINT>(WaitDeadline.count()), &answer);
    EXPECT_TRUE(setup.Running());
    EXPECT_TRUE(IsWindow(form));
    PostMessageW(form, WM_COMMAND, MAKEWPARAM(IdCancel, BN_CLICKED), 0);
    ASSERT_TRUE(setup.WaitForEnd());
  }
}

// The folder button asks the folder dialog, starting in the program's folder, and shows a
// folder chosen directly in it relative to it; a cancelled dialog leaves the field alone.
TEST(PortableSetupForm, TheChosenFolderFillsTheFieldRelativeToTheProgram) {
  std::vector<TFolderRequest> asked;
  std::string answer = ProgramFolder() + "Data";
  const TFolderDialogFunc previous = SetFolderDialogFunc([&](HWND, const TFolderRequest& ARequest) {
    asked.push_back(ARequest);
    return answer;
  });
  const HWND form = CreatePortableConfigForm();
  ASSERT_TRUE(form);
  const auto folderText = [&] {
    wchar_t text[MAX_PATH] = {};
    GetDlgItemTextW(form, IdFolder, text, MAX_PATH);
    return std::wstring(text);
  };
  SendMessageW(form, WM_COMMAND, MAKEWPARAM(IdBrowse, BN_CLICKED), 0);
  EXPECT_EQ(folderText(), L"Data");
  answer.clear();
  SendMessageW(form, WM_COMMAND, MAKEWPARAM(IdBrowse, BN_CLICKED), 0);
  EXPECT_EQ(folderText(), L"Data");
  SendMessageW(form, WM_COMMAND, MAKEWPARAM(IdCancel, BN_CLICKED), 0);
  SetFolderDialogFunc(previous);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].Title, L"Select folder");
  EXPECT_EQ(asked[0].Folder, Utf8ToWide(ProgramFolder()));
}

}  // namespace
