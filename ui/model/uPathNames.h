#pragma once
// Path names as text, without asking the file system: is a name absolute, where is its
// folder, and a name made absolute against a given folder. Resolving against a named
// folder, not the process's current one, keeps one command line from changing how the
// next is read.

#include <string>
#include <string_view>

enum class TNxPathStyle { psWindows, psPosix };
using enum TNxPathStyle;

#ifdef _WIN32
inline constexpr TNxPathStyle NativePathStyle = psWindows;
#else
inline constexpr TNxPathStyle NativePathStyle = psPosix;
#endif

// "/" everywhere, "\" on Windows too.
bool IsPathSeparator(char C, TNxPathStyle AStyle = NativePathStyle);
// Windows: "\\server\share...", "X:\..." or "X:/..."; POSIX: "/...".
bool IsAbsolutePathName(std::string_view AName, TNxPathStyle AStyle = NativePathStyle);
// The folder part without its trailing separator, except for a root ("C:\", "/");
// empty for a bare name.
std::string ExtractFolderName(std::string_view AName, TNxPathStyle AStyle = NativePathStyle);
// The part behind the last separator (and, on Windows, drive colon).
std::string_view ExtractFileNamePart(std::string_view AName, TNxPathStyle AStyle = NativePathStyle);
// AName when absolute, else AName below AFolder. On Windows "\name" is below AFolder's
// drive or share root and "X:name" below AFolder when that is on drive X, else below
// "X:\". Dots are left to the platform's normalisation.
std::string CombinePathName(std::string_view AFolder, std::string_view AName, TNxPathStyle AStyle = NativePathStyle);

// A native "\??\C:\dir" name in the Win32 long-name form "\\?\C:\dir" that folder
// listings take; any other name unchanged.
std::string Win32NameOfNtName(std::string_view AName);
