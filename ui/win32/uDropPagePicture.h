#pragma once
// The empty queue's invitation: the text "Drag files here or..." in large grey letters
// under a dashed rounded frame with an arrow pointing down to it, drawn at the window's
// scale in the theme's colours (a high-contrast theme's grey text instead of the light
// grey, which would not stand out there).

#include <windows.h>

#include <string>

// The picture's size for AText in AFont: the text's width, and 104 pixels (at 96 dpi)
// above the text for the frame and the arrow.
SIZE DropPictureSize(HWND AWindow, HFONT AFont, const std::wstring& AText, int ADpi);
void DrawDropPicture(HDC ADC, const RECT& ABounds, HFONT AFont, const std::wstring& AText, int ADpi);
