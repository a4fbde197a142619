#pragma once
// Pieces the dialogs share besides their base class: an empty in-memory template (each
// dialog makes its own controls at its DPI), child controls, text measuring, the
// clipboard, dates, the language's direction and tab pages.

#include <windows.h>

#include <cstdint>
#include <string>

// A dialog template without controls; DS_SETFONT is left out, the controls get their
// font when they are made.
struct alignas(4) TEmptyTemplate {
  DLGTEMPLATE Header;
  WORD Menu = 0, Class = 0, Title = 0;
};
TEmptyTemplate EmptyDialogTemplate(DWORD AStyle, DWORD AExStyle = 0);

HWND CreateControl(HWND AParent, const wchar_t* AClass, int AId, DWORD AStyle, HFONT AFont, DWORD AExStyle = 0,
                   const std::wstring& AText = {});
// The width of AText in the control's font, in pixels.
int TextWidth(HWND AControl, const std::wstring& AText);
// Seconds since 1970 (no time zone applied) in the user's date and time format.
std::wstring FormatUnixTime(std::uint32_t ASeconds);
// The whole text on the clipboard as Unicode text; false when the clipboard refused.
bool CopyTextToClipboard(HWND AOwner, const std::wstring& AText);
// Right to left when the selected language reads so.
DWORD LanguageLayoutStyle();

// A page of a tab control: a child dialog over the tab's body, whose texture its
// controls then show. Its controls' commands and notifications go to AForm, and so do
// their colour requests as WM_QV_PAGECOLOR (wParam the HDC, lParam the control): a
// brush the form answers with is used, none leaves the texture.
HWND CreateTabPage(HWND AForm);
inline constexpr UINT WM_QV_PAGECOLOR = WM_APP + 90;
// Each page at the body of ATabs (both children of the same form).
void PlaceTabPages(HWND ATabs, const HWND* APages, std::size_t ACount, RECT& ABody);
