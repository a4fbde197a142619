#pragma once
// The texts window tests read back: a window's (a control's) whole text, and a menu
// item's by position.

#include <windows.h>

#include <string>

inline std::wstring TextOf(HWND AWindow) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(AWindow)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(AWindow, text.data(), static_cast<int>(text.size()))));
  return text;
}

inline std::wstring MenuText(HMENU AMenu, int APosition) {
  const int length = GetMenuStringW(AMenu, static_cast<UINT>(APosition), nullptr, 0, MF_BYPOSITION);
  std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      GetMenuStringW(AMenu, static_cast<UINT>(APosition), text.data(), static_cast<int>(text.size()), MF_BYPOSITION)));
  return text;
}
