// Single-window mode with two real processes: a second start hands its files to the
// window that runs already and ends, leaving no window of its own.

#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempFiles.h"
#include "WaitUntil.h"
#include "uWideText.h"

namespace {

BOOL CALLBACK CollectMainWindow(HWND AWindow, LPARAM AList) {
  wchar_t name[64] = {};
  GetClassNameW(AWindow, name, 64);
  if (std::wstring(name) == L"TQuorvexMainForm") reinterpret_cast<std::vector<HWND>*>(AList)->push_back(AWindow);
  return TRUE;
}

std::vector<HWND> MainWindows() {
  std::vector<HWND> windows;
  EnumWindows(CollectMainWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

// A copy of the program in its own folder, portable, read-only, with single-window mode on.
class TPortableProgram {
 public:
  explicit TPortableProgram(const TTempFiles& AFolder) {
    FProgram = TTempFiles::FromUtf8(AFolder.Path("Quorvex.exe"));
    std::filesystem::copy_file(std::filesystem::path(QV_QUORVEX_EXE), FProgram);
    AFolder.Write("User Preferences.json", R"({"ui": {"single_window": true}, "auto_start_calc": false})");
  }

  // Started in AWorkingFolder with AArgs after the program token.
  PROCESS_INFORMATION Start(const std::wstring& AArgs, const std::wstring& AWorkingFolder) const {
    std::wstring cmdLine = L"\"" + FProgram.wstring() + L"\" /READONLY " + AArgs;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    EXPECT_TRUE(CreateProcessW(FProgram.c_str(), cmdLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               AWorkingFolder.c_str(), &startup, &process));
    return process;
  }

 private:
  std::filesystem::path FProgram;
};

// The first instance ends with the test, also when the test fails half-way.
class TRunningProgram {
 public:
  explicit TRunningProgram(PROCESS_INFORMATION AProcess) : FProcess(AProcess) {}
  ~TRunningProgram() {
    if (FProcess.hProcess && WaitForSingleObject(FProcess.hProcess, 0) == WAIT_TIMEOUT)
      TerminateProcess(FProcess.hProcess, 1);
    if (FProcess.hProcess) CloseHandle(FProcess.hProcess);
    if (FProcess.hThread) CloseHandle(FProcess.hThread);
  }
  TRunningProgram(const TRunningProgram&) = delete;
  TRunningProgram& operator=(const TRunningProgram&) = delete;
  HANDLE Process() const { return FProcess.hProcess; }

 private:
  PROCESS_INFORMATION FProcess;
};

DWORD WaitForExit(const PROCESS_INFORMATION& AProcess) {
  DWORD code = 259;
  if (WaitForSingleObject(AProcess.hProcess, 30000) == WAIT_OBJECT_0) GetExitCodeProcess(AProcess.hProcess, &code);
  CloseHandle(AProcess.hThread);
  CloseHandle(AProcess.hProcess);
  return code;
}

std::wstring NewBatchFileName() {
  GUID id;
  EXPECT_EQ(CoCreateGuid(&id), S_OK);
  wchar_t text[64];
  StringFromGUID2(id, text, 64);
  wchar_t temp[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, temp);
  return std::wstring(temp) + std::wstring(text + 1, 36) + L".tmp";
}

TEST(HandOver, SecondStartQueuesInTheRunningWindowAndEnds) {
  ASSERT_TRUE(MainWindows().empty()) << "no other main window may run during this test";
  TTempFiles programFolder, data;
  const TPortableProgram program(programFolder);
  const std::string a = data.Write("a.txt", PatternBytes(100));
  data.Write("relative b.txt", PatternBytes(200));
  const std::wstring dataFolder = TTempFiles::FromUtf8(data.Root()).wstring();

  const TRunningProgram first(program.Start(L"", dataFolder));
  HWND form = nullptr, list = nullptr;
  // The window exists before its children do.
  ASSERT_TRUE(WaitUntil([&] {
    const std::vector<HWND> windows = MainWindows();
    form = windows.size() == 1 ? windows.front() : nullptr;
    list = form ? FindWindowExW(form, nullptr, WC_LISTVIEWW, nullptr) : nullptr;
    return list != nullptr;
  }));
  EXPECT_EQ(ListView_GetItemCount(list), 0);

  // What the context-menu extension writes: UTF-16 LE with its mark, a line feed after each path.
  const std::wstring batch = NewBatchFileName();
  {
    const std::wstring lines = L"\xFEFF" + TTempFiles::FromUtf8(a).wstring() + L"\n";
    HANDLE file = CreateFileW(batch.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, lines.data(), static_cast<DWORD>(lines.size() * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(file);
  }
  EXPECT_EQ(WaitForExit(program.Start(L"/BATCH /DELETEBATCH \"" + batch + L"\"", dataFolder)), 0u);
  EXPECT_TRUE(WaitUntil([&] { return ListView_GetItemCount(list) == 1; }));
  EXPECT_TRUE(WaitUntil([&] { return GetFileAttributesW(batch.c_str()) == INVALID_FILE_ATTRIBUTES; }))
      << "the batch file is deleted once read";

  // A relative name means the second start's working folder, not the first one's: the
  // same name from another folder is another file (resolved in the running window's
  // folder it would be the queued one again, which the queue refuses).
  const std::wstring otherFolder = TTempFiles::FromUtf8(programFolder.Root()).wstring();
  programFolder.Write("relative b.txt", PatternBytes(300));
  EXPECT_EQ(WaitForExit(program.Start(L"\"relative b.txt\"", dataFolder)), 0u);
  EXPECT_TRUE(WaitUntil([&] { return ListView_GetItemCount(list) == 2; }));
  EXPECT_EQ(WaitForExit(program.Start(L"\"relative b.txt\"", otherFolder)), 0u);
  EXPECT_TRUE(WaitUntil([&] { return ListView_GetItemCount(list) == 3; }))
      << "the name was not resolved in the folder of the start that gave it";
  EXPECT_EQ(MainWindows().size(), 1u) << "the second starts opened no window";

  SendMessageW(form, WM_CLOSE, 0, 0);
  ASSERT_EQ(WaitForSingleObject(first.Process(), 30000), WAIT_OBJECT_0);
  DWORD code = 1;
  GetExitCodeProcess(first.Process(), &code);
  EXPECT_EQ(code, 0u);
}

}  // namespace
