#pragma once
// Small helpers every window of the program shares: translated texts as UTF-16, fonts
// and sizes at the window's DPI, the error box, and a guard that keeps exceptions out of
// window procedures.

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "uWideText.h"

// The translated text AId (the built-in English when there is none).
std::wstring UiText(int AId);

// A size as the system words it ("1.17 MB", "512 bytes").
std::string ByteSizeText(std::int64_t ABytes);
// A whole number with the user's thousands separator ("1,234,567").
std::string ThousandsText(std::int64_t AValue);

// A window's or control's whole text.
std::wstring WindowText(HWND AWindow);
// Sets the text only when it differs: a control repaints on every WM_SETTEXT, and the
// run's status follows every file.
void SetTextIfChanged(HWND AWindow, const std::wstring& AText);

// The window's dots per inch (96 where the system cannot tell).
int WindowDpi(HWND AWindow);

// A COLORREF as the portable models take colours (0xRRGGBB), and back.
inline std::uint32_t RgbOf(COLORREF AColor) {
  return (static_cast<std::uint32_t>(GetRValue(AColor)) << 16) | (GetGValue(AColor) << 8) | GetBValue(AColor);
}
inline COLORREF ColorRefOf(std::uint32_t ARgb) { return RGB((ARgb >> 16) & 0xFF, (ARgb >> 8) & 0xFF, ARgb & 0xFF); }
inline int Scale(int AValue, int ADpi) { return MulDiv(AValue, ADpi, 96); }

// A GDI font at APoints for ADpi; the caller deletes it.
HFONT CreateUiFont(const wchar_t* AFace, int APoints, bool ABold, int ADpi);

// Whether a font family of that name is installed (Consolas is not always, under Wine).
bool FontInstalled(const wchar_t* AFace);

// Whether the user chose a high-contrast theme: the program's own colours then give way
// to the theme's.
bool HighContrastOn();
// Tests decide instead of the system (Wine reports high contrast as never on); none: the
// system again. Returns the previous choice.
std::optional<bool> SetHighContrastForTests(std::optional<bool> AOn);

// The name screen readers say for a control whose text is not its name (an edit's text is
// its value; a list has none). Nothing where the system has no accessibility properties.
void SetAccessibleName(HWND AControl, const std::wstring& AName);

// A line whose changes screen readers say as they come (politely, after what they are
// saying), once AnnounceLiveRegion tells them of a change that matters.
void MarkAsLiveRegion(HWND AControl);
void AnnounceLiveRegion(HWND AControl);

// Digests and paths read left to right in every language: AControl is not mirrored, nor
// its text or scroll bar put on the right-to-left side, whatever it took from its parent.
void KeepLeftToRight(HWND AControl);

// An error box owned by AOwner, caption "Quorvex".
void ShowErrorBox(HWND AOwner, const std::wstring& AText);
// A yes-or-no question in the program's message box; true for Yes. AIcon: MB_ICONQUESTION,
// or MB_ICONERROR for a question about a failure.
bool AskYesNo(HWND AOwner, const std::wstring& AText, UINT AIcon = MB_ICONQUESTION);

// Runs AHandler and turns any exception into an error box: nothing may unwind through
// user32's frames.
template <typename THandler>
LRESULT Guarded(HWND AWindow, THandler&& AHandler) {
  try {
    return AHandler();
  } catch (const std::exception& e) {
    ShowErrorBox(AWindow, Utf8ToWide(e.what()));
  } catch (...) {
    ShowErrorBox(AWindow, L"Unexpected error.");
  }
  return 0;
}
