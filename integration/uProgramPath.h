#pragma once
// Where the running program lives: the registry entries name it, and the extension and
// the helper are expected beside it.

#include <string>

#include "NxLib.PathNames.h"

// The full path of the running program's file.
std::string ProgramPath();
// Its folder, with the trailing backslash.
std::string ProgramFolder();
// Tests stand the program in a scratch folder (a path of a program file that need not
// exist); an empty path brings back the real one.
void SetProgramPathOverride(const std::string& APath);
