#pragma once
// What the portable set-up window shows for a folder chosen with the folder browser:
// the folder relative to the program's folder when it lies directly in it, else the
// folder with a known prefix written as an environment reference (%USERPROFILE%...),
// else relative. Windows path rules: "\" or "/" separate, letter case does not count.

#include <functional>
#include <string>

// AProgramFolder may end in a separator. AWithReferences gives a full path with known
// prefixes replaced by references (the same text when none applies).
std::string PortableFolderText(const std::string& AFolder, const std::string& AProgramFolder,
                               const std::function<std::string(const std::string&)>& AWithReferences);
// AFolder relative to ABase ("..\" steps as needed); AFolder itself when they share no
// root, "." when they are the same folder.
std::string RelativeWindowsPath(const std::string& AFolder, const std::string& ABase);
