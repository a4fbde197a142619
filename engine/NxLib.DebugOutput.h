#pragma once
// One line to the system's debug-output channel (a debugger or a debug viewer on
// Windows; nowhere elsewhere).

#include <string_view>

void OutputDebugLine(std::string_view ALine);
