#pragma once
// The operations on file names that every layer needs, written once: the system's
// separator, names in its form, and the folder part of a name.
//
// On Windows both "\" and "/" separate folders. On POSIX only "/" does: a backslash is
// an ordinary character of a file's name, and the file layer opens, lists and splits
// names as they are. Names written in Windows form (the program's own constants, names
// from the lists that come from Windows) are turned into the system's form with
// SystemPathName before they reach the file layer.

#include <string>
#include <string_view>

// The separator of the system's file names: '\' on Windows, '/' on POSIX.
extern const char SystemPathDelimiter;

// Whether AChar separates folders on this system: "\" and "/" on Windows, "/" on POSIX.
bool IsPathDelimiter(char AChar);

// A name written in Windows form, with the system's separators: on POSIX its backslashes
// become slashes; on Windows the name as it is. Not for names of the file system itself:
// on POSIX a backslash in those is part of a name.
std::string SystemPathName(std::string_view AName);
// The name ending with a separator (the system's, unless it ends with one already); an
// empty name stays empty. The name is taken as it is: on POSIX a trailing backslash is
// part of the last name.
std::string IncludeTrailingPathDelimiter(std::string_view AName);
// The folder part of a name, up to and including its last separator (on Windows "\" or
// "/", also the ":" of a drive; on POSIX "/"); empty for a bare name.
std::string ExtractFilePath(std::string_view AFileName);
// The same without the trailing separator, unless that would leave a bare drive ("C:")
// or no name at all ("/").
std::string ExtractFileDir(std::string_view AFileName);
