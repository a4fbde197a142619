#pragma once
// The operations on file names that every layer needs, written once: the system's
// separator, names in its form, and the folder part of a name.

#include <string>
#include <string_view>

// The separator of the system's file names: '\' on Windows, '/' on POSIX.
extern const char SystemPathDelimiter;

// The name with the system's separators: on POSIX the backslashes of names written on
// Windows become slashes; on Windows the name as it is.
std::string SystemPathName(std::string_view AName);
// The name in the system's form ending with a separator; an empty name stays empty.
std::string IncludeTrailingPathDelimiter(std::string_view AName);
// The folder part of a name, up to and including its last "\" or "/" (on Windows also
// the ":" of a drive); empty for a bare name.
std::string ExtractFilePath(std::string_view AFileName);
// The same without the trailing separator, unless that would leave a bare drive ("C:")
// or no name at all ("/").
std::string ExtractFileDir(std::string_view AFileName);
