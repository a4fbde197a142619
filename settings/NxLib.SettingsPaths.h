#pragma once
// Folders the settings layer builds its file names from: the base folders of the
// settings files (the program's folder among them), and the few operations on them.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "NxLib.PathNames.h"
#include "uCommonUtils.h"

// Base folder codes of a settings file. Any code not listed here means "no base folder":
// the relative path is then a full path.
inline constexpr std::uint32_t sbfNone = 0;
inline constexpr std::uint32_t sbfRoamingAppData = 1;
inline constexpr std::uint32_t sbfLocalAppData = 2;
inline constexpr std::uint32_t sbfLocalAppDataLow = 3;  // none where the system has no integrity levels
inline constexpr std::uint32_t sbfCommonAppData = 4;
inline constexpr std::uint32_t sbfPublicDocuments = 5;
inline constexpr std::uint32_t sbfDocuments = 6;
inline constexpr std::uint32_t sbfEmpty = 7;
inline constexpr std::uint32_t sbfProgramFolder = 8;

// The folder of a base code, ending with the system's separator; empty for the codes
// without a folder and when the system has none.
std::string SettingsBaseFolder(std::uint32_t ACode);
// Whether the code names a folder (1 to 6 and 8): an empty answer then means the folder
// could not be found, not that names are relative.
bool BaseFolderRequired(std::uint32_t ACode);

// Replace the system's answers (tests); an empty function restores them. The source
// answers the codes 1 to 6; the program's folder is the file-access layer's
// ProgramFolder, which tests move with SetProgramPathOverride.
using TNxBaseFolderSource = std::function<std::string(std::uint32_t)>;
void SetBaseFolderSource(TNxBaseFolderSource ASource);

// A name that does not depend on the current folder or drive: "C:\...", "\\server\..."
// on Windows, "/..." on POSIX.
bool IsFullPath(std::string_view AName);
// Whether a folder of that name exists.
bool FolderExists(const std::string& AName);
// Creates the folder and every missing parent; true when the folder exists afterwards.
bool ForceFolders(const std::string& AName);
// Deletes a file (not a folder); true when it was there and is gone.
bool DeleteFileByName(const std::string& AName);
