/*
 * Tells where the extension is registered, and registers or unregisters the 32-bit build from the
 * main program. The queries go through FindInClassRoots, which searches the current user's classes
 * and then HKEY_CLASSES_ROOT, reading the 64-bit view on 64-bit Windows. The writers pass the work
 * to the layout code with view 0 and lfThrow, after checking that the extension file sits beside
 * the program.
 */
#include "uContextMenuRegistration.h"

#include "NxLib.Registry.h"
#include "uCommonUtils.h"
#include "uContextMenuLayout.h"
#include "uText.h"
#include "uWindowsFacts.h"

namespace {

// KEY_WOW64_64KEY is added only on 64-bit Windows; elsewhere the view bits stay 0.
REGSAM QueryAccess() { return KEY_READ | (IsWindows64Bit() ? KEY_WOW64_64KEY : 0); }

// The per-user classes first, then the merged classes root.
template <typename TFound>
bool FindInClassRoots(bool& APerUser, TFound AFound) {
  const REGSAM access = QueryAccess();
  // Cleared first, so a search that finds nothing leaves APerUser false.
  APerUser = false;
  TNxRegistry user(HKEY_CURRENT_USER, access);
  if (AFound(user, ContextMenuRoots(true).Prefix)) {
    APerUser = true;
    return true;
  }
  TNxRegistry all(HKEY_CLASSES_ROOT, access);
  return AFound(all, ContextMenuRoots(false).Prefix);
}

}  // namespace

bool ContextMenuDllExists() { return FileExistsByName(ProgramFolder() + ContextMenuDllName); }

bool ContextMenu64DllExists() { return FileExistsByName(ProgramFolder() + ContextMenu64DllName); }

bool IsContextMenuClassRegistered(bool& APerUser) {
  return FindInClassRoots(APerUser, [](TNxRegistry& ARegistry, const std::string& APrefix) {
    return ARegistry.KeyExists(APrefix + "CLSID\\" + ContextMenuClassId + "\\InProcServer32");
  });
}

bool AreContextMenuHandlersRegistered(bool& APerUser) {
  return FindInClassRoots(APerUser, [](TNxRegistry& ARegistry, const std::string& APrefix) {
    // A location counts only when its default value names the class, compared without regard to
    // case; a key at that location naming another class does not count.
    for (const char* location : ContextMenuHandlerLocations)
      if (ARegistry.OpenKeyReadOnly(APrefix + location) &&
          SameTextAscii(ARegistry.ReadString(""), ContextMenuClassId))
        return true;
    return false;
  });
}

bool RegisterContextMenuClass(bool APerUser) {
  if (!ContextMenuDllExists()) return false;
  // View 0 writes to the process's own view, and lfThrow turns any key that cannot be opened or
  // created into an ERegistryError.
  WriteContextMenuClass(APerUser, ProgramFolder() + ContextMenuDllName, 0, lfThrow);
  return true;
}

bool RegisterContextMenuHandlers(bool APerUser) {
  if (!ContextMenuDllExists()) return false;
  WriteContextMenuHandlers(APerUser, 0, lfThrow);
  return true;
}

bool UnregisterContextMenuHandlers(bool APerUser) {
  DeleteContextMenuHandlers(APerUser, 0);
  // Both unregister functions also remove the approval value, so either one on its own withdraws
  // the approval.
  DeleteContextMenuApproval(APerUser, 0);
  return true;
}

bool UnregisterContextMenuClass(bool APerUser) {
  DeleteContextMenuClass(APerUser, 0);
  DeleteContextMenuApproval(APerUser, 0);
  return true;
}
