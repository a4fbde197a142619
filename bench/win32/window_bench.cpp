// Quorvex.exe measured from outside, as a user meets it: a folder handed to a fresh
// program until its queue is listed, and a run over the queue until it ends; the longest
// time the window did not answer meanwhile, and the memory each queued record costs; with
// "search", after the run: keystrokes in the search box, Select all into the output pane,
// and Remove of the rows a search shows; with "pane" (files named f000000 on, ALGORITHMS the
// settings' names with commas between): Select all of 1,000, 10,000 and every row into the
// output pane, filled and painted, Copy of it, the pane's memory per character, and, in a
// second program, a run that selects every record at its end; with "list", <folder> is a
// checksum list of that many lines opened from the command line instead (its files need
// not exist): the time to its rows, and the window's answers while its files are looked up.
//   window_bench.exe <Quorvex.exe> <folder> <files in it> [calculate|search|pane ALGORITHMS|list]
// The program runs from a scratch copy with its own read-only settings.

#include <windows.h>

#include <commctrl.h>
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include <Scintilla.h>

#include "wndMainFormIds.h"

namespace {

using TClock = std::chrono::steady_clock;

double MsSince(TClock::time_point AStart) {
  return std::chrono::duration<double, std::milli>(TClock::now() - AStart).count();
}

std::wstring TextOf(HWND AWindow) {
  wchar_t text[256] = {};
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(AWindow, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_BLOCK, 5000, &ignored);
  return text;
}

struct TProgram {
  PROCESS_INFORMATION Process{};
  HWND Form = nullptr, List = nullptr, Status = nullptr;
};

TProgram Start(const std::filesystem::path& AProgram, const std::wstring& AArgs) {
  TProgram program;
  std::wstring cmdLine = L"\"" + AProgram.wstring() + L"\" /READONLY " + AArgs;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (!CreateProcessW(AProgram.c_str(), cmdLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &program.Process)) {
    std::fprintf(stderr, "cannot start the program\n");
    std::exit(2);
  }
  while (!program.List) {
    program.Form = FindWindowW(L"TQuorvexMainForm", nullptr);
    if (program.Form) program.List = FindWindowExW(program.Form, nullptr, WC_LISTVIEWW, nullptr);
    Sleep(5);
  }
  return program;
}

void Stop(TProgram& AProgram) {
  PostMessageW(AProgram.Form, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(AProgram.Process.hProcess, 30000) != WAIT_OBJECT_0) TerminateProcess(AProgram.Process.hProcess, 1);
  CloseHandle(AProgram.Process.hThread);
  CloseHandle(AProgram.Process.hProcess);
}

// Wine reports no private usage; its pagefile usage is the private memory committed.
double PrivateMiB(const TProgram& AProgram) {
  PROCESS_MEMORY_COUNTERS counters{};
  if (!GetProcessMemoryInfo(AProgram.Process.hProcess, &counters, sizeof counters)) return 0;
  return counters.PagefileUsage / 1048576.0;
}

// Waits until ADone holds, asking the window every 10 ms; the longest answer is the
// longest time the window was stuck.
template <typename TDone>
double WaitAnswering(const TProgram& AProgram, TDone&& ADone, double& ALongestStallMs) {
  const auto start = TClock::now();
  while (!ADone()) {
    const auto asked = TClock::now();
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(AProgram.Form, WM_NULL, 0, 0, SMTO_BLOCK, 60000, &ignored);
    if (const double stall = MsSince(asked); stall > ALongestStallMs) ALongestStallMs = stall;
    Sleep(10);
  }
  return MsSince(start);
}

// The time a message takes to be answered (the window does the work before it answers).
template <typename TSend>
double AnsweredMs(TSend&& ASend) {
  const auto start = TClock::now();
  ASend();
  return MsSince(start);
}

void SetSearch(const TProgram& AProgram, HWND ASearch, const wchar_t* AText) {
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(ASearch, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(AText), SMTO_BLOCK, 60000, &ignored);
  SendMessageTimeoutW(AProgram.Form, WM_NULL, 0, 0, SMTO_BLOCK, 60000, &ignored);  // and painted
}

void MeasureSearch(const TProgram& AProgram) {
  using namespace MainFormIds;
  const HWND search = GetDlgItem(AProgram.Form, IdSearch), output = GetDlgItem(AProgram.Form, IdOutput);
  // Each text as a keystroke would leave it: every name or a part of them, and none.
  for (const wchar_t* text : {L"f", L"f01", L"f0123", L"no such name", L""}) {
    const double ms = AnsweredMs([&] { SetSearch(AProgram, search, text); });
    std::printf("search \"%ls\": %d rows shown, %.0f ms\n", text, ListView_GetItemCount(AProgram.List), ms);
  }
  // RichEdit under Wine needs minutes and gigabytes for the text of 10 000 records: the
  // pane is filled from the 100 and then the 1 000 other rows a search shows.
  for (const wchar_t* text : {L"f0123", L"f045"}) {
    SetSearch(AProgram, search, text);
    const int rows = ListView_GetItemCount(AProgram.List);
    DWORD_PTR length = 0;
    const double selectAll = AnsweredMs([&] {
      PostMessageW(AProgram.Form, WM_COMMAND, CmdSelectAll, 0);
      do {
        Sleep(5);
        SendMessageTimeoutW(output, WM_GETTEXTLENGTH, 0, 0, SMTO_BLOCK, 600000, &length);
      } while (length == 0);
    });
    std::printf("Select all of %d rows to a filled output pane: %.0f ms (%lu characters)\n", rows, selectAll,
                static_cast<unsigned long>(length));
  }

  // Half the files are in folders d00 to d09.
  SetSearch(AProgram, search, L"\\d0");
  const int shown = ListView_GetItemCount(AProgram.List);
  // Select all and Remove posted together, as two quick keystrokes arrive: the window
  // handles both before the output pane's rebuild it posts meanwhile, so RichEdit's share
  // (above) stays out of the figure.
  const double remove = AnsweredMs([&] {
    PostMessageW(AProgram.Form, WM_COMMAND, CmdSelectAll, 0);
    PostMessageW(AProgram.Form, WM_COMMAND, IdRemove, 0);
    DWORD_PTR count = 0;
    do {
      Sleep(1);
      SendMessageTimeoutW(AProgram.List, LVM_GETITEMCOUNT, 0, 0, SMTO_BLOCK, 60000, &count);
    } while (static_cast<int>(count) == shown);
  });
  SetSearch(AProgram, search, L"");
  std::printf("Remove of the %d rows a search shows: %.0f ms, %d rows left\n", shown, remove,
              ListView_GetItemCount(AProgram.List));
}

// Select all of the rows each search shows, from 1,000 to every row, until the output
// pane holds their text and has painted it; then Copy of the last one and the pane's
// memory per character of its text.
void MeasurePane(const TProgram& AProgram, int AFiles) {
  using namespace MainFormIds;
  const HWND search = GetDlgItem(AProgram.Form, IdSearch), output = GetDlgItem(AProgram.Form, IdOutput);
  auto paneBytes = [&] {
    DWORD_PTR length = 0;
    SendMessageTimeoutW(output, SCI_GETLENGTH, 0, 0, SMTO_BLOCK, 600000, &length);
    return static_cast<std::size_t>(length);
  };
  const double emptyMiB = PrivateMiB(AProgram);
  std::size_t bytes = 0;
  for (const wchar_t* text : {L"f000", L"f00", L""}) {
    SetSearch(AProgram, search, text);
    const int rows = ListView_GetItemCount(AProgram.List);
    if (rows > AFiles) break;
    const std::size_t before = paneBytes();
    const double selectAll = AnsweredMs([&] {
      PostMessageW(AProgram.Form, WM_COMMAND, CmdSelectAll, 0);
      while ((bytes = paneBytes()) == before) Sleep(1);
      RedrawWindow(output, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    });
    std::printf("Select all of %d rows to a filled and painted output pane: %.0f ms (%.1f MB of text)\n", rows,
                selectAll, bytes / 1e6);
  }
  const double filledMiB = PrivateMiB(AProgram);
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(output, SCI_SELECTALL, 0, 0, SMTO_BLOCK, 60000, &ignored);
  const double copy = AnsweredMs([&] { SendMessageTimeoutW(output, WM_COPY, 0, 0, SMTO_BLOCK, 600000, &ignored); });
  std::printf("Copy of the pane's %.1f MB to the clipboard: %.0f ms\n", bytes / 1e6, copy);
  std::printf("memory: %.1f MiB before, %.1f MiB with the pane filled: %.2f bytes per character of its text\n",
              emptyMiB, filledMiB, (filledMiB - emptyMiB) * 1048576.0 / static_cast<double>(bytes));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: window_bench <Quorvex.exe> <folder> <files> [calculate]\n");
    return 2;
  }
  const int files = _wtoi(argv[3]);
  const bool search = argc > 4 && std::wstring(argv[4]) == L"search";
  const bool pane = argc > 5 && std::wstring(argv[4]) == L"pane";
  const bool list = argc > 4 && std::wstring(argv[4]) == L"list";
  const bool calculate = argc > 4 && !list;
  // The settings' list of algorithms, from "sha1,md5" to ["sha1","md5"].
  std::wstring algorithms = L"[\"";
  for (const wchar_t c : std::wstring(pane ? argv[5] : L"sha1")) algorithms += c == L',' ? std::wstring(L"\",\"") : std::wstring(1, c);
  algorithms += L"\"]";
  wchar_t temp[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, temp);
  const std::filesystem::path folder = std::filesystem::path(temp) / L"quorvex-window-bench";
  std::filesystem::create_directories(folder);
  const std::filesystem::path program = folder / L"Quorvex.exe";
  std::filesystem::copy_file(argv[1], program, std::filesystem::copy_options::overwrite_existing);
  auto writeSettings = [&](bool ASelectAtEnd) {
    FILE* settings = _wfopen((folder / L"User Preferences.json").c_str(), L"wb");
    std::fprintf(settings,
                 R"({"auto_start_calculation": %s, "folder_recursion": true, "hashes": %ls,)"
                 R"( "ui": {"main_window": {"auto_select_files": %s}}})",
                 calculate ? "true" : "false", algorithms.c_str(), ASelectAtEnd ? "true" : "false");
    std::fclose(settings);
  };
  // Nothing selected when the run ends: Select all is measured on its own.
  writeSettings(false);

  TProgram idle = Start(program, L"");
  Sleep(500);
  const double idleMiB = PrivateMiB(idle);
  Stop(idle);

  const auto start = TClock::now();
  TProgram run = Start(program, L"\"" + std::wstring(argv[2]) + L"\"");
  double longestStall = 0;
  // A list the program cannot take within the limit is reported as far as it got.
  const double limitMs = list ? 300000 : 1e12;
  WaitAnswering(run, [&] { return ListView_GetItemCount(run.List) >= files || MsSince(start) > limitMs; },
                longestStall);
  if (ListView_GetItemCount(run.List) < files) {
    std::printf("not queued within %.0f s: %d of %d rows, longest stall %.0f ms\n", limitMs / 1000,
                ListView_GetItemCount(run.List), files, longestStall);
    Stop(run);
    std::filesystem::remove_all(folder);
    return 1;
  }
  // Painted: the window has answered once more after the rows were in.
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(run.Form, WM_NULL, 0, 0, SMTO_BLOCK, 60000, &ignored);
  const double queued = MsSince(start);
  const double queuedMiB = PrivateMiB(run);
  std::printf("queued %d files: %.0f ms from the start, longest stall %.0f ms\n", files, queued, longestStall);
  std::printf("memory: %.1f MiB idle, %.1f MiB queued: %.0f bytes per record\n", idleMiB, queuedMiB,
              (queuedMiB - idleMiB) * 1048576.0 / files);
  if (calculate) {
    const std::wstring done = std::to_wstring(files) + L" file(s).";
    const HWND status = GetDlgItem(run.Form, MainFormIds::IdStatus);
    const HWND calculateButton = GetDlgItem(run.Form, MainFormIds::IdCalculate);
    const auto runStart = TClock::now();
    double runStall = 0;
    WaitAnswering(run, [&] { return TextOf(status) == done && TextOf(calculateButton) == L"Calculate"; }, runStall);
    std::printf("calculated %d files: %.0f ms after they were queued, longest stall %.0f ms\n", files,
                MsSince(runStart), runStall);
  }
  if (list) {
    // The files are being looked up meanwhile: the window answers all the same.
    double probeStall = 0;
    const auto probeStart = TClock::now();
    WaitAnswering(run, [&] { return MsSince(probeStart) > 10000; }, probeStall);
    std::printf("the 10 s after: longest stall %.0f ms, status \"%ls\", %.1f MiB\n", probeStall,
                TextOf(GetDlgItem(run.Form, MainFormIds::IdStatus)).c_str(), PrivateMiB(run));
  }
  if (search) MeasureSearch(run);
  if (pane) MeasurePane(run, files);
  Stop(run);
  if (pane) {
    // The run selects every record at its end: how long the window is stuck then.
    writeSettings(true);
    TProgram selecting = Start(program, L"\"" + std::wstring(argv[2]) + L"\"");
    const HWND calculateButton = GetDlgItem(selecting.Form, MainFormIds::IdCalculate);
    const HWND output = GetDlgItem(selecting.Form, MainFormIds::IdOutput);
    double listing = 0, stall = 0;
    WaitAnswering(selecting, [&] { return ListView_GetItemCount(selecting.List) >= files; }, listing);
    const double ms = WaitAnswering(selecting, [&] {
      DWORD_PTR length = 0;
      SendMessageTimeoutW(output, SCI_GETLENGTH, 0, 0, SMTO_BLOCK, 600000, &length);
      return length > 0 && TextOf(calculateButton) == L"Calculate";
    }, stall);
    std::printf("a run selecting all %d records at its end: %.0f ms from queued to the filled pane, longest stall %.0f ms\n",
                files, ms, stall);
    Stop(selecting);
  }
  std::filesystem::remove_all(folder);
  return 0;
}
