#include <windows.h>

#include "NxLib.Unicode.h"

std::string Utf8ToAnsi(std::string_view AText) {
  const std::u16string wide = Utf8ToUtf16(AText);
  if (wide.empty()) return {};
  const auto* w = reinterpret_cast<const wchar_t*>(wide.data());
  const int n = WideCharToMultiByte(CP_ACP, 0, w, static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string out(n, '\0');
  WideCharToMultiByte(CP_ACP, 0, w, static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
  return out;
}

std::string AnsiToUtf8(std::string_view AText) {
  if (AText.empty()) return {};
  const int n = MultiByteToWideChar(CP_ACP, 0, AText.data(), static_cast<int>(AText.size()), nullptr, 0);
  std::u16string wide(n, u'\0');
  MultiByteToWideChar(CP_ACP, 0, AText.data(), static_cast<int>(AText.size()), reinterpret_cast<wchar_t*>(wide.data()),
                      n);
  return Utf16ToUtf8(wide);
}
