#pragma once
// What the program's dialogs share: an empty in-memory template (each dialog makes its
// own controls at its DPI), child controls with the dialog's font, text measuring,
// sizes and placement.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "uWin32Ui.h"

// A dialog template without controls; DS_SETFONT is left out, the controls get their
// font when they are made.
std::vector<WORD> EmptyDialogTemplate(DWORD AStyle, DWORD AExStyle = 0);

HWND CreateControl(HWND AParent, const wchar_t* AClass, int AId, DWORD AStyle, HFONT AFont, DWORD AExStyle = 0);
// The width of AText in the control's font, in pixels.
int TextWidth(HWND AControl, const std::wstring& AText);
// The text of a control.
std::wstring ControlText(HWND AControl);
void SetClientSize(HWND AWindow, int AWidth, int AHeight);
// Centred on AOwner (the work area of its monitor without one), kept on that work area.
void CentreWindow(HWND AWindow, HWND AOwner);
// Seconds since 1970 (no time zone applied) in the user's date and time format.
std::wstring FormatUnixTime(std::uint32_t ASeconds);
// The whole text on the clipboard as Unicode text; false when the clipboard refused.
bool CopyTextToClipboard(HWND AOwner, const std::wstring& AText);
// Right to left when the selected language reads so.
DWORD LanguageLayoutStyle();

// A page of a tab control: a child dialog over the tab's body, whose texture its
// controls then show. Its controls' commands and notifications go to AForm, and so do
// their colour requests as WM_QV_PAGECOLOR (wParam the HDC, lParam the control): a
// brush answered with AnswerDialogMessage is used, none leaves the texture.
HWND CreateTabPage(HWND AForm);
inline constexpr UINT WM_QV_PAGECOLOR = WM_APP + 90;
// A dialog procedure's answer to a message that wants a value.
inline INT_PTR AnswerDialogMessage(HWND ADialog, LONG_PTR AValue) {
  SetWindowLongPtrW(ADialog, DWLP_MSGRESULT, AValue);
  return TRUE;
}
// Each page at the body of ATabs (both children of the same form).
void PlaceTabPages(HWND ATabs, const HWND* APages, std::size_t ACount, RECT& ABody);

// A dialog window's object: bound to its window on WM_INITDIALOG, freed with it on
// WM_NCDESTROY; every message passes through Handle with exceptions kept inside.
class TDialogForm {
 public:
  virtual ~TDialogForm() = default;
  // Shown modally on AOwner; the result given to EndForm, -1 when no window was made.
  static INT_PTR RunModal(std::unique_ptr<TDialogForm> AForm, HWND AOwner, DWORD AStyle, DWORD AExStyle = 0);
  // Shown without a modal loop (tests); EndForm destroys it.
  static HWND CreateModeless(std::unique_ptr<TDialogForm> AForm, HWND AOwner, DWORD AStyle, DWORD AExStyle = 0);

 protected:
  // Returns what a dialog procedure returns; WM_INITDIALOG comes here first.
  virtual INT_PTR Handle(UINT AMsg, WPARAM AWParam, LPARAM ALParam) = 0;
  void EndForm(INT_PTR AResult);
  HWND FWindow = nullptr;

 private:
  static INT_PTR CALLBACK DialogProc(HWND AWindow, UINT AMsg, WPARAM AWParam, LPARAM ALParam);
  bool FModal = false;
  bool* FBound = nullptr;  // told when the window takes the form over
};
