// The extension and the real program together: Explorer's command on two files makes
// the running window (single-window mode) queue them, and the batch file is gone after.

#include "MenuFixture.h"

#include <commctrl.h>

namespace {

class MenuWithProgram : public MenuTest {};

TEST_F(MenuWithProgram, QueuesTheSelectionInTheRunningWindow) {
  // A leftover main window of this class would be found by the FindWindowW calls below in place of
  // the one this test starts, so none may exist beforehand.
  ASSERT_EQ(FindWindowW(L"TQuorvexMainForm", nullptr), nullptr) << "no other main window may run meanwhile";
  // The real program, portable beside the extension, in single-window mode.
  ASSERT_TRUE(CopyFileW(Backslashes(Utf8ToWide(QV_QUORVEX_EXE)).c_str(), (FProgram + L"\\Quorvex.exe").c_str(), FALSE));
  // The preferences file sits beside the copied program, and "single_window" is what should make
  // the menu's start of a second copy hand its files to the window already running.
  ASSERT_TRUE(WriteBytes(FProgram + L"\\User Preferences.json",
                         R"({"ui": {"single_window": true}, "auto_start_calculation": false})"));
  // The data folder is a sibling of FTempFolder, so the two text files never count toward the
  // emptiness check that later shows the batch file was deleted.
  const std::wstring data = FTempFolder + L"\\..\\data";
  CreateDirectoryW(data.c_str(), nullptr);
  ASSERT_TRUE(WriteBytes(data + L"\\one.txt", "1"));
  ASSERT_TRUE(WriteBytes(data + L"\\two.txt", "2"));

  std::wstring cmdLine = L"\"" + FProgram + L"\\Quorvex.exe\" /READONLY";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION first{};
  ASSERT_TRUE(CreateProcessW(nullptr, cmdLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &first));
  HWND form = nullptr, list = nullptr;
  // WaitUntil polls the lambda; the list view child existing is taken as the window being ready to
  // receive files.
  EXPECT_TRUE(WaitUntil([&] {
    form = FindWindowW(L"TQuorvexMainForm", nullptr);
    list = form ? FindWindowExW(form, nullptr, WC_LISTVIEWW, nullptr) : nullptr;
    return list != nullptr;
  }));

  // If the window never appeared, the menu steps are skipped, but the process is still waited on
  // and its handles closed below.
  if (list) {
    IContextMenu* menu = NewMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(InitializeWith(menu, {data + L"\\one.txt", data + L"\\two.txt"}), S_OK);
    EXPECT_EQ(InvokeOffset(menu, 0), S_OK);
    menu->Release();
    EXPECT_TRUE(WaitUntil([&] { return ListView_GetItemCount(list) == 2; })) << "the running window queued both";
    EXPECT_TRUE(WaitUntil([&] { return FileNames(FTempFolder).empty(); })) << "the batch file was deleted";
    // Passing form as the child-after window continues the top-level search past it, so a null
    // result means no second main window of this class was opened.
    EXPECT_EQ(FindWindowExW(nullptr, form, L"TQuorvexMainForm", nullptr), nullptr) << "no second window";
    PostMessageW(form, WM_CLOSE, 0, 0);
  }
  // The program gets 30 seconds to close after WM_CLOSE; otherwise it is terminated so a running
  // window cannot break the opening check of a later run.
  if (WaitForSingleObject(first.hProcess, 30000) != WAIT_OBJECT_0) TerminateProcess(first.hProcess, 1);
  CloseHandle(first.hThread);
  CloseHandle(first.hProcess);
}

}  // namespace
