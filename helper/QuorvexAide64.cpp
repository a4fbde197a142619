// QuorvexAide64: registers or removes the 64-bit context-menu extension in the 64-bit
// registry view, which the 32-bit main program does not write. It has no window and
// asks for no rights of its own; it gets them from the way it is started.
//
//   /REGISTERSHELLCTX     register (wins when both actions are given)
//   /UNREGISTERSHELLCTX   unregister
//   /USER                 for the current user instead of all users
//
// Switches start with "/" or "-" and ignore letter case; other tokens (the "/SETUP"
// the main program passes) are ignored. Exit code 0 once an action ran (single
// registry calls fail silently, for instance without rights), 1 without one.

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "uContextMenuLayout.h"
#include "uWideText.h"

namespace {

// The helper's own folder, whatever its length: the extension sits beside it.
std::wstring ModuleFolder() {
  std::vector<wchar_t> buffer(MAX_PATH);
  DWORD n;
  while ((n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()))) >= buffer.size())
    buffer.resize(buffer.size() * 2);
  std::wstring path(buffer.data(), n);
  const std::size_t last = path.find_last_of(L"\\/:");
  return last == std::wstring::npos ? std::wstring() : path.substr(0, last);
}

enum class TAideAction { aaNone, aaRegister, aaUnregister };
using enum TAideAction;

bool HasSwitch(const std::vector<std::wstring>& AArgs, const wchar_t* AName) {
  for (const std::wstring& arg : AArgs)
    if (!arg.empty() && (arg[0] == L'/' || arg[0] == L'-') &&
        CompareStringOrdinal(arg.c_str() + 1, -1, AName, -1, TRUE) == CSTR_EQUAL)
      return true;
  return false;
}

TAideAction ActionOf(const std::vector<std::wstring>& AArgs) {
  if (HasSwitch(AArgs, L"REGISTERSHELLCTX")) return aaRegister;
  if (HasSwitch(AArgs, L"UNREGISTERSHELLCTX")) return aaUnregister;
  return aaNone;
}

// Without the program token; a command line that cannot be split gives none.
std::vector<std::wstring> Arguments() {
  int count = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::wstring> args;
  if (!argv) return args;
  for (int i = 1; i < count; ++i) args.emplace_back(argv[i]);
  LocalFree(argv);
  return args;
}

// The process's own view, named so that it stays the 64-bit one whatever builds this.
constexpr REGSAM View = KEY_WOW64_64KEY;

void Register(bool APerUser) {
  const std::string server = WideToUtf8(ModuleFolder()) + "\\QuorvexMenu64.dll";
  WriteContextMenuClass(APerUser, server, View, lfContinue);
  WriteContextMenuHandlers(APerUser, View, lfContinue);
}

void Unregister(bool APerUser) {
  DeleteContextMenuClass(APerUser, View);
  DeleteContextMenuHandlers(APerUser, View);
  DeleteContextMenuApproval(APerUser, View);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  const std::vector<std::wstring> args = Arguments();
  const TAideAction action = ActionOf(args);
  if (action == aaNone) return 1;
  const bool perUser = HasSwitch(args, L"USER");
  if (action == aaRegister)
    Register(perUser);
  else
    Unregister(perUser);
  SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
  return 0;
}
