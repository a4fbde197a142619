#include "uWebSearch.h"

#include <windows.h>

#include <optional>

#include "uSearchOnline.h"
#include "uWideText.h"

namespace {

TStartProcessFunc& StartProcessFunc() {
  static TStartProcessFunc start;
  return start;
}

bool StartProcess(const std::wstring& ACommandLine) {
  if (StartProcessFunc()) return StartProcessFunc()(ACommandLine);
  std::wstring line = ACommandLine;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return false;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

// The default value of HKEY_CLASSES_ROOT\http\shell\open\command, environment variables
// expanded; empty when there is none.
std::wstring BrowserCommand() {
  // REG_SZ alone admits REG_EXPAND_SZ too, expanded (asking for the latter by name is
  // refused unless expansion is switched off).
  constexpr DWORD flags = RRF_RT_REG_SZ;
  std::wstring value(256, L'\0');
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD bytes = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    const LSTATUS status =
        RegGetValueW(HKEY_CLASSES_ROOT, L"http\\shell\\open\\command", nullptr, flags, nullptr, value.data(), &bytes);
    if (status == ERROR_SUCCESS) {
      value.resize(wcsnlen(value.c_str(), value.size()));
      return value;
    }
    if (status != ERROR_MORE_DATA) break;
    // An expanded value can outgrow the size asked for first.
    value.assign(bytes / sizeof(wchar_t) + 64, L'\0');
  }
  return {};
}

}  // namespace

bool SearchOnline(const std::string& AText) {
  const std::optional<std::string> command = BuildSearchOnlineCommand(WideToUtf8(BrowserCommand()), AText);
  return command && StartProcess(Utf8ToWide(*command));
}

TStartProcessFunc SetStartProcessFunc(TStartProcessFunc AStart) {
  TStartProcessFunc previous = std::move(StartProcessFunc());
  StartProcessFunc() = std::move(AStart);
  return previous;
}
