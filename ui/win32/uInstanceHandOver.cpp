#include "uInstanceHandOver.h"

#include <vector>

#include "NxLib.CommandLine.h"
#include "uCommonUtils.h"
#include "uHandOver.h"
#include "uSettingsStore.h"
#include "uWideText.h"

namespace {

// Long enough for a receiver that loads a large list before answering; a hung one is
// not waited for.
constexpr UINT HandOverTimeoutMs = 10000;

std::string WorkingFolder() {
  const DWORD length = GetCurrentDirectoryW(0, nullptr);
  std::wstring folder(length, L'\0');
  if (length == 0 || GetCurrentDirectoryW(length, folder.data()) + 1 != length) return {};
  folder.resize(length - 1);
  return WideToUtf8(folder);
}

}  // namespace

bool HandOverToRunningInstance() {
  if (!Settings()->SingleWindow()) return false;
  const HWND target = FindWindowW(MainFormClassName, nullptr);
  if (!target || !IsWindow(target)) return false;
  const std::string cmdLine =
      MakeHandOverCommandLine(CurrentProcessCommandLine().CmdLine, WorkingFolder(),
                              [](const std::string& AText) { return ExpandEnvironment(AText); });
  std::vector<std::uint8_t> data = EncodeHandOverData(cmdLine);
  COPYDATASTRUCT record{0, static_cast<DWORD>(data.size()), data.data()};
  // The receiver brings itself to the front; only the process in the foreground may let it.
  DWORD targetProcess = 0;
  GetWindowThreadProcessId(target, &targetProcess);
  AllowSetForegroundWindow(targetProcess);
  DWORD_PTR answer = 0;
  return SendMessageTimeoutW(target, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record),
                             SMTO_ABORTIFHUNG | SMTO_BLOCK, HandOverTimeoutMs, &answer) != 0 &&
         answer != 0;
}

bool ReceiveHandOver(const COPYDATASTRUCT* AData, std::string& ACmdLine) {
  if (!AData) return false;
  return DecodeHandOverData(AData->lpData, AData->cbData, ACmdLine) == horText;
}
