#pragma once
// How the tool prints a file's name.

#include <string>

// The name as coreutils' tools print it: a name holding a backslash or a line break is
// escaped (\\, \n, \r) and AEscaped set, so that the line is marked with a leading
// backslash. Windows names are printed as they are.
std::string PrintedName(const std::string& AName, bool& AEscaped);

// A name read from a list, in the form this system writes paths: lists store Windows
// separators, which POSIX systems show as "/".
std::string ListedName(const std::string& AName);
