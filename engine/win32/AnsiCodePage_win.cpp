/*
 * Converts text between the program's UTF-8 and the system's ANSI code page, going through UTF-16
 * in each direction.
 */
#include <windows.h>

#include "uWideText.h"

std::string Utf8ToAnsi(std::string_view AText) {
  const std::wstring wide = Utf8ToWide(AText);
  if (wide.empty()) return {};
  const wchar_t* w = wide.data();
  // A first call with no buffer returns the byte count, which sizes out before the second call
  // fills it.
  const int n = WideCharToMultiByte(CP_ACP, 0, w, static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string out(n, '\0');
  WideCharToMultiByte(CP_ACP, 0, w, static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
  return out;
}

std::string AnsiToUtf8(std::string_view AText) {
  if (AText.empty()) return {};
  const int n = MultiByteToWideChar(CP_ACP, 0, AText.data(), static_cast<int>(AText.size()), nullptr, 0);
  std::wstring wide(n, L'\0');
  MultiByteToWideChar(CP_ACP, 0, AText.data(), static_cast<int>(AText.size()), wide.data(), n);
  return WideToUtf8(wide);
}
