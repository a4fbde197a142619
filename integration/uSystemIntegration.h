#pragma once
// The smaller pieces of the shell integration: the installer's trace, the system's
// association window and the notice that associations changed.

#include <string>

inline constexpr char InstallerUninstallKey[] =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{5B3E0A91-7C24-4D68-A1F3-2E9C8B70D45A}_is1";

// The installer's uninstall entry exists with its "UninstallString".
bool IsInstalledByInstaller();
// Opens the system's advanced association window for the registered application
// (Windows Vista and later); true when the system reported success.
bool ShowAssociationUI(const std::string& AAppName);
// Tells the shell to reread associations and handlers.
void NotifyAssociationsChanged();
