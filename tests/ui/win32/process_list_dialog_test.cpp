// The process list over the real processes: two copies of a 64-bit program, seen from
// this 32-bit one, make one row with both ids and the program's drive-letter path;
// "/PID=<id>" queues that program.

#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <filesystem>

#include "NxLib.NT.FileSystem.h"
#include "NxLib.Processes.h"
#include "TempFiles.h"
#include "ToolDialogSupport.h"
#include "WaitUntil.h"
#include "WindowShot.h"
#include "uText.h"
#include "uWideText.h"
#include "wndMainForm.h"
#include "wndProcessListForm.h"

using namespace ProcessListIds;

namespace {

#ifdef QV_SLEEPER64_EXE

// Two running copies of the 64-bit sleeper, copied to a folder of this test; ended with it.
class TwoSleepers : public ToolDialogs {
 protected:
  // Copying the sleeper into this test's folder gives both copies one image path, and the test
  // expects the list to show that path as a single row.
  void SetUp() override {
    Program = Files.Path("qvsleeper64.exe");
    std::filesystem::copy_file(TTempFiles::FromUtf8(QV_SLEEPER64_EXE), TTempFiles::FromUtf8(Program));
    // Each of the two slots gets its own process. A failed start stops SetUp, and the slot's
    // handles stay null.
    for (PROCESS_INFORMATION& process : Processes) {
      STARTUPINFOW startup{};
      startup.cb = sizeof startup;
      // Quoting the path makes CreateProcessW read it as one token, even when it holds spaces.
      std::wstring cmdLine = L"\"" + Utf8ToWide(Program) + L"\"";
      // CreateProcessW may write into the command-line buffer, so it is given the non-const data()
      // of a local string rather than a literal.
      ASSERT_TRUE(CreateProcessW(nullptr, cmdLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                 &process));
    }
    // Both are listed by their image once they have started.
    for (const PROCESS_INFORMATION& process : Processes)
      ASSERT_TRUE(WaitUntil([&] {
        // Without a drive list the answer is a device path; only being non-empty is checked here,
        // as a sign the process has started.
        std::string image;
        GetProcessImagePath(process.dwProcessId, nullptr, image);
        return !image.empty();
      }));
  }
  void TearDown() override {
    for (PROCESS_INFORMATION& process : Processes) {
      // Slots start zeroed, so a copy that never started has no handle and is skipped.
      if (!process.hProcess) continue;
      TerminateProcess(process.hProcess, 0);
      // The wait of up to 5 s lets the process end before its handles are closed.
      WaitForSingleObject(process.hProcess, 5000);
      CloseHandle(process.hProcess);
      CloseHandle(process.hThread);
    }
  }
  std::uint32_t Id(int AIndex) const { return Processes[AIndex].dwProcessId; }

  TTempFiles Files;
  std::string Program;
  // Zeroed so TearDown can tell unstarted slots apart; Id reads index 0 or 1.
  PROCESS_INFORMATION Processes[2] = {};
};

std::wstring ItemText(HWND AList, int AItem, int AColumn) {
  wchar_t text[1024] = {};
  // Text longer than the 1024-character buffer is cut off.
  ListView_GetItemText(AList, AItem, AColumn, text, 1024);
  return text;
}

TEST_F(TwoSleepers, OneRowWithBothIdsAndThePath) {
  const std::unique_ptr<IProcessSource> source = CreateSystemProcessSource();
  TProcessListForm form(*source);
  const HWND window = form.Create(Owner);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(TextOf(window), L"Process List");
  const HWND list = GetDlgItem(window, IdList), search = GetDlgItem(window, IdSearch);
  // Before any search the list holds every process on the system, so more than one row.
  EXPECT_GT(ListView_GetItemCount(list), 1);

  // The search is upper case while the file name is lower case, so the filter has to ignore case.
  SetWindowTextW(search, L"QVSLEEPER64");
  ASSERT_EQ(ListView_GetItemCount(list), 1);
  // The ids column lists both ids in ascending order: ids 812 and 304 give "304, 812".
  const std::uint32_t low = std::min(Id(0), Id(1)), high = std::max(Id(0), Id(1));
  EXPECT_EQ(ItemText(list, 0, 1), std::to_wstring(low) + L", " + std::to_wstring(high));
  EXPECT_TRUE(SameTextAscii(WideToUtf8(ItemText(list, 0, 0)), Program)) << WideToUtf8(ItemText(list, 0, 0));
  SaveWindowShot(window, "process-list");

  // Ticked, then found by its other id: the tick stays with the row.
  ListView_SetCheckState(list, 0, TRUE);
  SetWindowTextW(search, std::to_wstring(high).c_str());
  // At least one row, because other processes may also match the digits of the id.
  ASSERT_GE(ListView_GetItemCount(list), 1);
  EXPECT_TRUE(ListView_GetCheckState(list, 0));
  SetWindowTextW(search, L"no such process here");
  std::vector<std::string> chosen;
  // The row is still ticked, but a row hidden by the search is not counted.
  EXPECT_EQ(form.GetSelectedProcesses(chosen), 0) << "hidden by the search";
  SetWindowTextW(search, L"qvsleeper64");
  EXPECT_EQ(form.GetSelectedProcesses(chosen), 1);
  // Each command is sent as a WM_COMMAND with a zero lParam, as a menu or accelerator would send
  // it.
  SendMessageW(window, WM_COMMAND, IdSelectNone, 0);
  chosen.clear();
  EXPECT_EQ(form.GetSelectedProcesses(chosen), 0);
  SendMessageW(window, WM_COMMAND, IdSelectAll, 0);
  EXPECT_TRUE(ListView_GetCheckState(list, 0));
  SendMessageW(window, WM_COMMAND, IdRefresh, 0);
  EXPECT_EQ(ListView_GetItemCount(list), 1) << "the search stays over a refresh";
  SendMessageW(window, WM_COMMAND, IDOK, 0);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(form.Result(), IDOK);
}

TEST_F(TwoSleepers, ImagePathOfA64BitProcess) {
  // Without a drive list the image-file-name answer stays a device path.
  std::string device;
  GetProcessImagePath(Id(0), nullptr, device);
  EXPECT_TRUE(device.starts_with("\\Device\\")) << device;
  EXPECT_TRUE(device.ends_with("\\qvsleeper64.exe")) << device;
  const TNxDriveList drives;
  std::string path;
  GetProcessImagePath(Id(0), &drives, path);
  EXPECT_TRUE(SameTextAscii(path, Program)) << path;
  std::string gone;
  // No process has this id, so the path comes back empty.
  GetProcessImagePath(0xFFFFFFF0u, &drives, gone);
  EXPECT_EQ(gone, "");
  std::vector<std::uint32_t> ids;
  EXPECT_GT(GetProcessIds(ids), 0);
  // The id list has no entry for id 0 and exactly one entry for the second sleeper.
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 0u), 0);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), Id(1)), 1);
}

TEST_F(TwoSleepers, ProcessIdSwitchQueuesTheProgram) {
  // The switch lists the sleeper's id, then 0, then "junk"; only one row reaches the queue.
  ASSERT_TRUE(ShowMainForm(SW_SHOWNORMAL, "Quorvex.exe /PID=" + std::to_string(Id(0)) + ",0,junk"));
  const HWND form = FindWindowW(L"TQuorvexMainForm", nullptr);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(ListView_GetItemCount(GetDlgItem(form, MainFormIds::IdList)), 1);
  CloseMainForm(form);
}

#endif

}  // namespace
