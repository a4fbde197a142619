#include "uDialogParts.h"

#include <algorithm>

#include "uTranslation.h"

std::vector<WORD> EmptyDialogTemplate(DWORD AStyle, DWORD AExStyle) {
  // DLGTEMPLATE (DWORD aligned) followed by the empty menu, class and title.
  std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD) + 3, 0);
  auto* header = reinterpret_cast<DLGTEMPLATE*>(words.data());
  header->style = AStyle;
  header->dwExtendedStyle = AExStyle;
  return words;
}

HWND CreateControl(HWND AParent, const wchar_t* AClass, int AId, DWORD AStyle, HFONT AFont, DWORD AExStyle) {
  const HWND control = CreateWindowExW(AExStyle, AClass, L"", WS_CHILD | AStyle, 0, 0, 0, 0, AParent,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(AId)),
                                       GetModuleHandleW(nullptr), nullptr);
  if (control && AFont) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(AFont), FALSE);
  return control;
}

int TextWidth(HWND AControl, const std::wstring& AText) {
  const HDC dc = GetDC(AControl);
  if (!dc) return 0;
  const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(AControl, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32W(dc, AText.c_str(), static_cast<int>(AText.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(AControl, dc);
  return size.cx;
}

std::wstring ControlText(HWND AControl) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(AControl)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(AControl, text.data(), static_cast<int>(text.size()))));
  return text;
}

void SetClientSize(HWND AWindow, int AWidth, int AHeight) {
  RECT r{0, 0, AWidth, AHeight};
  AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrW(AWindow, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(AWindow, GWL_EXSTYLE)));
  SetWindowPos(AWindow, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CentreWindow(HWND AWindow, HWND AOwner) {
  RECT window{};
  GetWindowRect(AWindow, &window);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  GetMonitorInfoW(MonitorFromWindow(AOwner ? AOwner : AWindow, MONITOR_DEFAULTTONEAREST), &monitor);
  RECT around = monitor.rcWork;
  if (AOwner && IsWindowVisible(AOwner)) GetWindowRect(AOwner, &around);
  const int width = window.right - window.left, height = window.bottom - window.top;
  int x = around.left + (around.right - around.left - width) / 2;
  int y = around.top + (around.bottom - around.top - height) / 2;
  x = std::max<int>(monitor.rcWork.left, std::min<int>(x, monitor.rcWork.right - width));
  y = std::max<int>(monitor.rcWork.top, std::min<int>(y, monitor.rcWork.bottom - height));
  SetWindowPos(AWindow, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

DWORD LanguageLayoutStyle() {
  const INlsLanguageInfo& language = NlsManager().SelectedLanguage();
  return language && language->GetBiDi() != 0 ? WS_EX_LAYOUTRTL : 0;
}
