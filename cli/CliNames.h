#pragma once
// How the tool prints a file's name.

#include <string>

// The name as coreutils' tools print it beside a digest: a name holding a backslash or a
// line break is escaped (\\, \n, \r) and AEscaped set, so that the line is marked with a
// leading backslash. Windows names are printed as they are.
std::string PrintedName(const std::string& AName, bool& AEscaped);
// The name as coreutils' checkers print it beside a verdict: escaped as above only when
// it holds a line feed, which would break the report's lines; a backslash or a CR alone
// is printed as it is.
std::string CheckedName(const std::string& AName, bool& AEscaped);
