/*
 * Sends one UTF-8 line to the debugger's output as UTF-16.
 */
#include <windows.h>

#include "NxLib.DebugOutput.h"
#include "uWideText.h"

void OutputDebugLine(std::string_view ALine) {
  OutputDebugStringW(Utf8ToWide(ALine).c_str());
}
