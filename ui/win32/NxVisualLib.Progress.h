#pragma once
// The spinning ring as a child window: the model of uCircularProgress drawn from its
// cached frames; the marquee's timer runs only while the ring is visible and spinning.

#include <windows.h>

#include "uCircularProgress.h"

class TNxCircularProgressControl {
 public:
  // A child of AParent at the given place (device pixels).
  TNxCircularProgressControl(HWND AParent, int AX, int AY, int ASize);
  ~TNxCircularProgressControl();
  TNxCircularProgressControl(const TNxCircularProgressControl&) = delete;
  TNxCircularProgressControl& operator=(const TNxCircularProgressControl&) = delete;

  HWND Handle() const { return FWindow; }
  // Changes go through Change, which redraws and starts or stops the timer afterwards.
  template <typename TChange>
  void Change(TChange&& AChange) {
    AChange(FRing);
    Refresh();
  }
  const TNxCircularProgress& Ring() const { return FRing; }
  // Redraws, and starts or stops the marquee's timer: also after the parent was shown or
  // hidden, which a child is not told.
  void Refresh();

 private:
  static LRESULT CALLBACK WindowProc(HWND AWindow, UINT AMsg, WPARAM AWParam, LPARAM ALParam);
  void Paint();

  HWND FWindow = nullptr;
  TNxCircularProgress FRing;
  bool FTimerRunning = false;
};
