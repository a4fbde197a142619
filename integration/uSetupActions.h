#pragma once
// What the program does, without a window, when started with "/SETUP" (and not
// "/PORTABLE") or with "/UNINSTALL": usually elevated by another instance of itself.

#include <string>
#include <vector>

// AArgs are the program's arguments without the program token. A switch starts with
// "/" or "-" and is compared without regard to case. "REGISTERFILETYPES" registers the
// file types; "UNREGISTERSHELLCTX", else "REGISTERSHELLCTX", removes or adds the
// context-menu entries for all users: on 64-bit Windows through the helper only,
// otherwise directly, followed by the association-changed notice.
// ERegistryError from the context-menu registration ends the action; the program entry
// reports it and still exits.
void RunSetupAction(const std::vector<std::string>& AArgs);
// Removes the file types for all users and the current user, then the context-menu
// entries for all users.
void RunUninstallAction();
