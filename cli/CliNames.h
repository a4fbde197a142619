#pragma once
// How the tool prints a file's name.

#include <string>

// The name as coreutils' tools print it: a name holding a backslash or a line break is
// escaped (\\, \n, \r) and AEscaped set, so that the line is marked with a leading
// backslash. Windows names are printed as they are.
std::string PrintedName(const std::string& AName, bool& AEscaped);
