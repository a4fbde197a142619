#pragma once
// What the program's dialogs share: an empty in-memory template (each dialog makes its
// own controls at its DPI), child controls with the dialog's font, text measuring,
// sizes and placement.

#include <windows.h>

#include <string>
#include <vector>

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
// Right to left when the selected language reads so.
DWORD LanguageLayoutStyle();
