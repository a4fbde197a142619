#pragma once
// The spinning ring as a child window: the model of uCircularProgress drawn from its
// cached frames; the marquee's timer runs only while the ring is visible and spinning.

#include <windows.h>

#include "uCircularProgress.h"
#include "uWindowBase.h"

class TNxCircularProgressControl final : public TWindowBase {
 public:
  // A child of AParent at the given place (device pixels).
  TNxCircularProgressControl(HWND AParent, int AX, int AY, int ASize);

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
  LRESULT HandleMessage(UINT AMsg, WPARAM AWParam, LPARAM ALParam) override;
  void Paint();

  TNxCircularProgress FRing;
  bool FTimerRunning = false;
};
