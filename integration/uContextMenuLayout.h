#pragma once
// Where the context-menu extension is registered: the entries the main program writes
// for its 32-bit build and the registration helper for the 64-bit one, and the code
// that writes and removes them for both.

#include <windows.h>

#include <array>
#include <string>

#include "NxLib.Registry.h"

// Both builds of the extension answer to this class; upper case, with braces.
inline constexpr char ContextMenuClassId[] = "{F3A6B218-5D4C-4E97-8B1A-0C72E9D4B56E}";
inline constexpr char ContextMenuClassDescription[] = "Quorvex";
inline constexpr char ContextMenuApprovalKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved";
inline constexpr char ContextMenuApprovalDescription[] = "Quorvex shell extension";

// Handler locations below a classes root. The first two cover files, folders and
// drives and are the only ones written; a handler found at any of the others counts
// as registered and goes when the integration is removed.
inline constexpr int ContextMenuWrittenHandlerCount = 2;
inline constexpr std::array<const char*, 5> ContextMenuHandlerLocations = {
    "AllFilesystemObjects\\shellex\\ContextMenuHandlers\\Quorvex",
    "Drive\\shellex\\ContextMenuHandlers\\Quorvex",
    "*\\shellex\\ContextMenuHandlers\\Quorvex",
    "Directory\\shellex\\ContextMenuHandlers\\Quorvex",
    "Folder\\shellex\\ContextMenuHandlers\\Quorvex",
};

// All users: HKEY_CLASSES_ROOT and HKEY_LOCAL_MACHINE; the current user: his own
// classes and HKEY_CURRENT_USER.
struct TContextMenuRoots {
  HKEY ClassesRoot;
  std::string Prefix;  // put before every path below ClassesRoot
  HKEY ApprovalRoot;
};
TContextMenuRoots ContextMenuRoots(bool APerUser);

std::string ContextMenuClassKey(bool APerUser);  // prefix + "CLSID\{...}"

// How the writers react to a key that cannot be opened or created: the main program
// stops and reports the error, the helper goes on with the next entry.
enum class TLayoutFailure { lfThrow, lfContinue };
using enum TLayoutFailure;

// Writes the class and its in-process server; AView selects the registry view.
void WriteContextMenuClass(bool APerUser, const std::string& AServerPath, REGSAM AView, TLayoutFailure AOnFailure);
// Writes the handler keys and the approval value.
void WriteContextMenuHandlers(bool APerUser, REGSAM AView, TLayoutFailure AOnFailure);
// Removes the class key with everything below it.
void DeleteContextMenuClass(bool APerUser, REGSAM AView);
// Removes all five handler locations; missing ones are no error.
void DeleteContextMenuHandlers(bool APerUser, REGSAM AView);
// Removes the approval value when the approval key exists.
void DeleteContextMenuApproval(bool APerUser, REGSAM AView);
