/*
 * Small Win32 helpers the dialogs share, each standing alone: templates and controls made in code,
 * text width, a Unix time in the user's format, a clipboard copy, tab pages as child dialogs, and
 * the reading direction of the selected language. Tab pages pass their controls' commands,
 * notifications and colour requests to the form that holds them, so the form handles them as if
 * they were its own.
 */
#include "uDialogParts.h"

#include <commctrl.h>

#include <cstring>

#include <uxtheme.h>

#include "uTranslation.h"
#include "uWin32Ui.h"

TEmptyTemplate EmptyDialogTemplate(DWORD AStyle, DWORD AExStyle) {
  // Zero-initialised: no controls and no size; zero Menu, Class and Title words mean no menu, the
  // standard dialog class and an empty title.
  TEmptyTemplate dialog{};
  dialog.Header.style = AStyle;
  dialog.Header.dwExtendedStyle = AExStyle;
  return dialog;
}

HWND CreateControl(HWND AParent, const wchar_t* AClass, int AId, DWORD AStyle, HFONT AFont, DWORD AExStyle,
                   const std::wstring& AText) {
  // Made at 0,0 with no size; the dialog's layout places it.
  const HWND control = CreateWindowExW(AExStyle, AClass, AText.c_str(), WS_CHILD | AStyle, 0, 0, 0, 0, AParent,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(AId)),
                                       GetModuleHandleW(nullptr), nullptr);
  if (control && AFont) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(AFont), FALSE);
  return control;
}

int TextWidth(HWND AControl, const std::wstring& AText) {
  const HDC dc = GetDC(AControl);
  if (!dc) return 0;
  // The control's own font is selected, since a DC from GetDC starts with the system font.
  const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(AControl, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32W(dc, AText.c_str(), static_cast<int>(AText.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(AControl, dc);
  return size.cx;
}

std::wstring FormatUnixTime(std::uint32_t ASeconds) {
  // A FILETIME counts 100 ns steps since 1601, and 11644473600 seconds lie between 1601 and 1970;
  // so 0 seconds gives 116444736000000000 ticks, midnight UTC on 1 January 1970.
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
  // Emptying makes this window the clipboard's owner and drops the old contents, even when the
  // copy then fails.
  EmptyClipboard();
  bool copied = false;
  // Terminator included: size + 1 units of 2 bytes each.
  const std::size_t bytes = (AText.size() + 1) * sizeof(wchar_t);
  if (const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    std::memcpy(GlobalLock(memory), AText.c_str(), bytes);
    GlobalUnlock(memory);
    copied = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    // On success the clipboard owns the memory; only refused memory is freed here.
    if (!copied) GlobalFree(memory);
  }
  CloseClipboard();
  return copied;
}

namespace {

INT_PTR CALLBACK TabPageProc(HWND AWindow, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  switch (AMsg) {
    case WM_INITDIALOG:
      // The page shows the tab's themed texture behind its controls.
      EnableThemeDialogTexture(AWindow, ETDT_ENABLETAB);
      return FALSE;
    case WM_COMMAND:
    case WM_NOTIFY:
      // The form's answer becomes the page's answer.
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
  // WS_EX_CONTROLPARENT lets Tab and the dialog keys move into the page's controls.
  const TEmptyTemplate page = EmptyDialogTemplate(WS_CHILD | DS_CONTROL, WS_EX_CONTROLPARENT);
  return CreateDialogIndirectParamW(GetModuleHandleW(nullptr), &page.Header, AForm, TabPageProc, 0);
}

void PlaceTabPages(HWND ATabs, const HWND* APages, std::size_t ACount, RECT& ABody) {
  GetClientRect(ATabs, &ABody);
  // With FALSE the rectangle shrinks to the area under the tabs; it is then mapped into the form's
  // coordinates, where the pages live.
  TabCtrl_AdjustRect(ATabs, FALSE, &ABody);
  MapWindowPoints(ATabs, GetParent(ATabs), reinterpret_cast<POINT*>(&ABody), 2);
  for (std::size_t i = 0; i < ACount; ++i)
    MoveWindow(APages[i], ABody.left, ABody.top, ABody.right - ABody.left, ABody.bottom - ABody.top, TRUE);
}

DWORD LanguageLayoutStyle() {
  const INlsLanguageInfo& language = NlsManager().SelectedLanguage();
  // With no language info, or one that is not BiDi, the layout stays left to right.
  return language && language->GetBiDi() != 0 ? WS_EX_LAYOUTRTL : 0;
}
