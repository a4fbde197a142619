#include "uDialogParts.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>

#include <uxtheme.h>

#include "uTranslation.h"
#include "uWin32Ui.h"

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

std::wstring FormatUnixTime(std::uint32_t ASeconds) {
  const ULONGLONG ticks = static_cast<ULONGLONG>(ASeconds) * 10000000ull + 116444736000000000ull;
  FILETIME file{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  SYSTEMTIME time{};
  if (!FileTimeToSystemTime(&file, &time)) return {};
  wchar_t date[128] = {}, clock[128] = {};
  GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, date, 128);
  GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &time, nullptr, clock, 128);
  return std::wstring(date) + L" " + clock;
}

bool CopyTextToClipboard(HWND AOwner, const std::wstring& AText) {
  if (!OpenClipboard(AOwner)) return false;
  EmptyClipboard();
  bool copied = false;
  const std::size_t bytes = (AText.size() + 1) * sizeof(wchar_t);
  if (const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    std::memcpy(GlobalLock(memory), AText.c_str(), bytes);
    GlobalUnlock(memory);
    copied = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    if (!copied) GlobalFree(memory);
  }
  CloseClipboard();
  return copied;
}

namespace {

INT_PTR CALLBACK TabPageProc(HWND AWindow, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  switch (AMsg) {
    case WM_INITDIALOG:
      EnableThemeDialogTexture(AWindow, ETDT_ENABLETAB);
      return FALSE;
    case WM_COMMAND:
    case WM_NOTIFY:
      SetWindowLongPtrW(AWindow, DWLP_MSGRESULT, SendMessageW(GetParent(AWindow), AMsg, AWParam, ALParam));
      return TRUE;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
      // A brush from the form, or the page's texture.
      return static_cast<INT_PTR>(SendMessageW(GetParent(AWindow), WM_QV_PAGECOLOR, AWParam, ALParam));
    default:
      return FALSE;
  }
}

}  // namespace

HWND CreateTabPage(HWND AForm) {
  const std::vector<WORD> page = EmptyDialogTemplate(WS_CHILD | DS_CONTROL, WS_EX_CONTROLPARENT);
  return CreateDialogIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(page.data()), AForm,
                                    TabPageProc, 0);
}

void PlaceTabPages(HWND ATabs, const HWND* APages, std::size_t ACount, RECT& ABody) {
  GetClientRect(ATabs, &ABody);
  TabCtrl_AdjustRect(ATabs, FALSE, &ABody);
  MapWindowPoints(ATabs, GetParent(ATabs), reinterpret_cast<POINT*>(&ABody), 2);
  for (std::size_t i = 0; i < ACount; ++i)
    MoveWindow(APages[i], ABody.left, ABody.top, ABody.right - ABody.left, ABody.bottom - ABody.top, TRUE);
}

DWORD LanguageLayoutStyle() {
  const INlsLanguageInfo& language = NlsManager().SelectedLanguage();
  return language && language->GetBiDi() != 0 ? WS_EX_LAYOUTRTL : 0;
}

INT_PTR CALLBACK TDialogForm::DialogProc(HWND AWindow, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  auto* form = reinterpret_cast<TDialogForm*>(GetWindowLongPtrW(AWindow, DWLP_USER));
  if (AMsg == WM_INITDIALOG) {
    form = reinterpret_cast<TDialogForm*>(ALParam);
    SetWindowLongPtrW(AWindow, DWLP_USER, ALParam);
    form->FWindow = AWindow;
    if (form->FBound) *form->FBound = true;
    form->FBound = nullptr;
  }
  if (!form) return FALSE;
  const INT_PTR result = Guarded(AWindow, [&] { return static_cast<LRESULT>(form->Handle(AMsg, AWParam, ALParam)); });
  if (AMsg == WM_NCDESTROY) {
    SetWindowLongPtrW(AWindow, DWLP_USER, 0);
    delete form;
  }
  return result;
}

void TDialogForm::EndForm(INT_PTR AResult) {
  if (FModal)
    EndDialog(FWindow, AResult);
  else
    DestroyWindow(FWindow);
}

INT_PTR TDialogForm::RunModal(std::unique_ptr<TDialogForm> AForm, HWND AOwner, DWORD AStyle, DWORD AExStyle) {
  const std::vector<WORD> dialog = EmptyDialogTemplate(AStyle, AExStyle);
  AForm->FModal = true;
  bool bound = false;
  AForm->FBound = &bound;
  const INT_PTR result =
      DialogBoxIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(dialog.data()), AOwner,
                              DialogProc, reinterpret_cast<LPARAM>(AForm.get()));
  // A bound form went with its window.
  if (bound) AForm.release();
  return result;
}

HWND TDialogForm::CreateModeless(std::unique_ptr<TDialogForm> AForm, HWND AOwner, DWORD AStyle, DWORD AExStyle) {
  const std::vector<WORD> dialog = EmptyDialogTemplate(AStyle, AExStyle);
  bool bound = false;
  AForm->FBound = &bound;
  const HWND window = CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                                                 reinterpret_cast<LPCDLGTEMPLATEW>(dialog.data()), AOwner, DialogProc,
                                                 reinterpret_cast<LPARAM>(AForm.get()));
  if (!bound) return nullptr;
  AForm.release();
  if (window) ShowWindow(window, SW_SHOW);
  return window;
}
