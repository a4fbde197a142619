#pragma once
// Where the running program lives: the registry entries name it, and the extension and
// the helper are expected beside it.

#include <string>

// The full path of the running program's file.
std::string ProgramPath();
// Its folder, with the trailing backslash.
std::string ProgramFolder();
// Tests stand the program in a scratch folder (a path of a program file that need not
// exist); an empty path brings back the real one.
void SetProgramPathOverride(const std::string& APath);

// The folder part of a file name, up to and including the last "\", "/" or ":".
std::string ExtractFilePath(const std::string& AFileName);
// The same without the trailing separator, unless that would leave a bare drive ("C:").
std::string ExtractFileDir(const std::string& AFileName);
