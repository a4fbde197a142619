#pragma once
// The main program's own registration of its context-menu extension (the 32-bit
// build, "QuorvexMenu.dll" beside the program) for all users or the current user, and
// the queries that tell where any build of it is registered.

#include <string>

inline constexpr char ContextMenuDllName[] = "QuorvexMenu.dll";
inline constexpr char ContextMenu64DllName[] = "QuorvexMenu64.dll";

bool ContextMenuDllExists();
bool ContextMenu64DllExists();

// Both look in the current user's classes first, then in HKEY_CLASSES_ROOT; a 32-bit
// process on 64-bit Windows looks at the 64-bit view, where Explorer reads.
// APerUser tells which of the two answered.
bool IsContextMenuClassRegistered(bool& APerUser);
bool AreContextMenuHandlersRegistered(bool& APerUser);

// Both write nothing and give false without the extension beside the program. A key
// that cannot be opened or created throws ERegistryError with the system error.
bool RegisterContextMenuClass(bool APerUser);
bool RegisterContextMenuHandlers(bool APerUser);
// Both also remove the approval value; missing entries are no error.
bool UnregisterContextMenuHandlers(bool APerUser);
bool UnregisterContextMenuClass(bool APerUser);
