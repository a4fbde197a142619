/*
 * Launches files through ShellExecuteExW, reached through a replaceable function so tests can
 * stand in for the shell, and waits for the processes it starts. ShellExecuteAndWait converts the
 * UTF-8 arguments to wide strings, starts the file and blocks on its process handle. RunSelf and
 * RunHelper choose the verb, window mode and target, and the two context-menu functions build the
 * helper's switches. The only shared state is the installed replacement function.
 */
#include "uShellLaunch.h"

#include "NxLib.PathNames.h"
#include "uCommonUtils.h"
#include "uWideText.h"

namespace {

// A function-local static, so the replacement exists on first use whatever the initialization
// order; empty means ShellExecuteExW is called.
TShellExecuteExFunc& ShellExecuteExFunc() {
  static TShellExecuteExFunc func;
  return func;
}

BOOL CallShellExecuteEx(SHELLEXECUTEINFOW& AInfo) {
  const TShellExecuteExFunc& func = ShellExecuteExFunc();
  return func ? func(AInfo) : ShellExecuteExW(&AInfo);
}

}  // namespace

TShellExecuteExFunc SetShellExecuteExFunc(TShellExecuteExFunc AFunc) {
  TShellExecuteExFunc previous = std::move(ShellExecuteExFunc());
  ShellExecuteExFunc() = std::move(AFunc);
  return previous;
}

bool ShellExecuteAndWait(HWND AWindow, const std::string& AVerb, const std::string& AFile, std::uint32_t& AExitCode,
                         int AShow, const std::string& ADirectory, const std::string& AParams) {
  const std::wstring verb = Utf8ToWide(AVerb);
  const std::wstring file = Utf8ToWide(AFile);
  const std::wstring params = Utf8ToWide(AParams);
  const std::wstring directory = Utf8ToWide(ADirectory);
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof(info);
  // SEE_MASK_NOCLOSEPROCESS makes the shell hand back a process handle to wait on; a hidden launch
  // also suppresses the shell's error dialogs.
  info.fMask = SEE_MASK_NOCLOSEPROCESS | (AShow == SW_HIDE ? SEE_MASK_FLAG_NO_UI : 0);
  info.hwnd = AWindow;
  info.lpVerb = verb.c_str();
  info.lpFile = file.c_str();
  info.lpParameters = params.empty() ? nullptr : params.c_str();
  info.lpDirectory = directory.empty() ? nullptr : directory.c_str();
  info.nShow = AShow;
  // An hInstApp above 32 means success; 32 or less is the shell's error number, reported through
  // AExitCode below. A successful start without a process handle also ends in false, with that
  // instance value as the code.
  const bool started = CallShellExecuteEx(info) && reinterpret_cast<INT_PTR>(info.hInstApp) > 32;
  if (started && info.hProcess) {
    DWORD exitCode = 0;
    const bool ended = WaitForSingleObject(info.hProcess, INFINITE) == WAIT_OBJECT_0 &&
                       GetExitCodeProcess(info.hProcess, &exitCode);
    CloseHandle(info.hProcess);
    if (ended) {
      AExitCode = exitCode;
      return true;
    }
  } else if (info.hProcess) {
    CloseHandle(info.hProcess);
  }
  // Reached on a failed start, a missing handle, or a failed wait or exit-code query; in the last
  // two cases AExitCode gets a success value above 32, not a program's exit code.
  AExitCode = static_cast<std::uint32_t>(reinterpret_cast<INT_PTR>(info.hInstApp));
  return false;
}

bool OpenWithShell(HWND AWindow, const std::string& AAddress) {
  const std::wstring address = Utf8ToWide(AAddress);
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof(info);
  info.hwnd = AWindow;
  info.lpVerb = L"open";
  info.lpFile = address.c_str();
  info.nShow = SW_SHOWNORMAL;
  return CallShellExecuteEx(info) && reinterpret_cast<INT_PTR>(info.hInstApp) > 32;
}

bool RunSelf(HWND AWindow, const std::string& AParams, const std::string& ADirectory, bool AHidden, bool AElevate) {
  std::uint32_t exitCode = 0;
  return ShellExecuteAndWait(AWindow, AElevate ? "runas" : "open", ProgramPath(), exitCode,
                             AHidden ? SW_HIDE : SW_SHOWNORMAL, ADirectory, AParams);
}

std::string HelperProgramPath() { return ProgramFolder() + HelperProgramName; }

bool RunHelper(const std::string& AParams, std::uint32_t& AExitCode, HWND AWindow, bool AElevate) {
  const std::string helper = HelperProgramPath();
  if (!FileExistsByName(helper)) return false;
  return ShellExecuteAndWait(AWindow, AElevate ? "runas" : "open", helper, AExitCode, SW_SHOW,
                             ExtractFileDir(helper), AParams);
}

bool RegisterShellContextMenu64(std::uint32_t& AExitCode, bool APerUser, HWND AWindow, bool AElevate) {
  return RunHelper(std::string("/SETUP /REGISTERSHELLCTX") + (APerUser ? " /USER" : ""), AExitCode, AWindow,
                   AElevate);
}

bool UnregisterShellContextMenu64(std::uint32_t& AExitCode, bool APerUser, HWND AWindow, bool AElevate) {
  return RunHelper(std::string("/SETUP /UNREGISTERSHELLCTX") + (APerUser ? " /USER" : ""), AExitCode, AWindow,
                   AElevate);
}
