#pragma once
// The queue's search box: an edit with a clear button at its end, shown while it holds
// text, and before it the button that opens the search's options. The edit tells its
// parent of every change (EN_CHANGE) as any edit does, the clear button included; the
// options button's click reaches the parent as a command of its own.

#include <windows.h>

#include "uWinOwners.h"

class TSearchBoxView {
 public:
  TSearchBoxView(HWND AParent, int AEditId, int AOptionsId, int AClearId, HFONT AFont, int ADpi);
  TSearchBoxView(const TSearchBoxView&) = delete;
  TSearchBoxView& operator=(const TSearchBoxView&) = delete;

  HWND Edit() const { return FEdit; }
  HWND OptionsButton() const { return FOptions; }
  HWND ClearButton() const { return FClear; }
  // The options button takes a square at the start, the edit the rest.
  void Move(int ALeft, int ATop, int AWidth, int AHeight);
  void Show(bool AShow);
  // After every change of the text: the clear button shows while there is text.
  void TextChanged();
  // The names screen readers say and the hints, in the selected language.
  void ApplyTexts(const wchar_t* AOptionsName, const wchar_t* AClearName);
  // The pictures again, in the theme's text colour and at the window's size.
  void ApplyLook(int ADpi);

 private:
  static LRESULT CALLBACK EditProc(HWND AWindow, UINT AMsg, WPARAM AWParam, LPARAM ALParam, UINT_PTR, DWORD_PTR AData);
  void PlaceClearButton();
  void DrawClearButton(const DRAWITEMSTRUCT& ADraw) const;

  HWND FEdit = nullptr, FOptions = nullptr, FClear = nullptr;
  int FDpi = 96;
  TOwnedIcon FOptionsIcon, FClearIcon;
};
