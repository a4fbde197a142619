#include <windows.h>

#include "uHashString.h"

// Windows' own converters: what another Windows program gets from the same text.
TNxBytes CodePageBytes(std::u16string_view AText, unsigned ACodePage) {
  if (AText.empty()) return {};
  const auto* units = reinterpret_cast<const wchar_t*>(AText.data());
  const int count = static_cast<int>(AText.size());
  const int size = WideCharToMultiByte(ACodePage, 0, units, count, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  TNxBytes bytes(static_cast<std::size_t>(size));
  WideCharToMultiByte(ACodePage, 0, units, count, reinterpret_cast<char*>(bytes.data()), size, nullptr, nullptr);
  return bytes;
}
