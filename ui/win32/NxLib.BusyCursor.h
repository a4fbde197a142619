#pragma once
// The hourglass around long work on the GUI thread (saving a large list): the cursor
// that was shown comes back when the guard goes.

#include <windows.h>

class TBusyCursor {
 public:
  TBusyCursor() : FPrevious(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
  ~TBusyCursor() { SetCursor(FPrevious); }
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;

 private:
  HCURSOR FPrevious;
};
