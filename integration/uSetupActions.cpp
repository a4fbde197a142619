#include "uSetupActions.h"

#include <windows.h>

#include <cstdint>

#include "uContextMenuRegistration.h"
#include "uFileTypes.h"
#include "uShellLaunch.h"
#include "uSystemIntegration.h"
#include "uText.h"
#include "uWindowsFacts.h"

namespace {

bool HasSwitch(const std::vector<std::string>& AArgs, std::string_view AName) {
  for (const std::string& arg : AArgs)
    if (!arg.empty() && (arg[0] == '/' || arg[0] == '-') && SameTextAscii(std::string_view(arg).substr(1), AName))
      return true;
  return false;
}

// A 32-bit program cannot write the 64-bit view its Explorer reads: the helper does.
// The action already runs elevated, so the helper is started as it is, and its exit
// code changes nothing here.
void UnregisterContextMenuForAllUsers() {
  if (ProcessIsWow64()) {
    std::uint32_t exitCode = 0;
    UnregisterShellContextMenu64(exitCode, false, nullptr, false);
    return;
  }
  UnregisterContextMenuHandlers(false);
  UnregisterContextMenuClass(false);
  NotifyAssociationsChanged();
}

void RegisterContextMenuForAllUsers() {
  if (ProcessIsWow64()) {
    std::uint32_t exitCode = 0;
    RegisterShellContextMenu64(exitCode, false, nullptr, false);
    return;
  }
  RegisterContextMenuClass(false);
  RegisterContextMenuHandlers(false);
  NotifyAssociationsChanged();
}

}  // namespace

void RunSetupAction(const std::vector<std::string>& AArgs) {
  if (HasSwitch(AArgs, "REGISTERFILETYPES")) RegisterFileTypes();
  if (HasSwitch(AArgs, "UNREGISTERSHELLCTX"))
    UnregisterContextMenuForAllUsers();
  else if (HasSwitch(AArgs, "REGISTERSHELLCTX"))
    RegisterContextMenuForAllUsers();
}

void RunUninstallAction() {
  UnregisterFileTypes(HKEY_LOCAL_MACHINE);
  UnregisterFileTypes(HKEY_CURRENT_USER);
  UnregisterContextMenuForAllUsers();
}
