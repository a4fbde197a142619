#pragma once
// The arrow of a split button's drop-down part, drawn by the program: the system draws
// its own with a symbol font that is not everywhere (Wine without its fonts shows a "6").

#include <windows.h>

#include <commctrl.h>

class TSplitButtonGlyph {
 public:
  explicit TSplitButtonGlyph(int ADpi);
  ~TSplitButtonGlyph();
  TSplitButtonGlyph(const TSplitButtonGlyph&) = delete;
  TSplitButtonGlyph& operator=(const TSplitButtonGlyph&) = delete;

  // The button shows this glyph from now on; the glyph must outlive the button.
  void Attach(HWND AButton) const;

 private:
  HIMAGELIST FImages = nullptr;
};
