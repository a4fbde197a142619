#include <windows.h>

#include "NxLib.DebugOutput.h"
#include "NxLib.Unicode.h"

void OutputDebugLine(std::string_view ALine) {
  const std::u16string wide = Utf8ToUtf16(ALine);
  OutputDebugStringW(reinterpret_cast<const wchar_t*>(wide.c_str()));
}
