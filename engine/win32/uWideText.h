#pragma once
// UTF-8 inside the program, UTF-16 at the Win32 API: the one conversion every Win32
// file uses.

#include <string>
#include <string_view>

#include "NxLib.Unicode.h"

inline std::wstring Utf8ToWide(std::string_view AText) {
  const std::u16string u = Utf8ToUtf16(AText);
  return std::wstring(u.begin(), u.end());
}

inline std::string WideToUtf8(std::wstring_view AText) {
  return Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(AText.data()), AText.size()));
}
