/*
 * Drives the ring as a child window. The constructor sizes the TNxCircularProgress model and
 * creates the window. Refresh runs after each change and after the window is shown, hidden or
 * moved; it decides from the model whether the marquee timer should run, then invalidates.
 * WM_TIMER advances the marquee and repaints. Painting copies the model's current frame onto the
 * window as a 32-bit bitmap, so nothing is erased first. FTimerRunning mirrors whether the timer
 * is set, so SetTimer and KillTimer are called only when the wanted state changes.
 */
#include "NxVisualLib.Progress.h"

#include "uWin32Ui.h"

namespace {

constexpr wchar_t ClassName[] = L"TNxCircularProgress";
// The only timer this window sets; WM_TIMER compares against it, so other ids only return 0.
constexpr UINT_PTR MarqueeTimerId = 1;

}  // namespace

TNxCircularProgressControl::TNxCircularProgressControl(HWND AParent, int AX, int AY, int ASize) {
  FRing.SetSize(ASize, ASize);
  FRing.SetBackground(RgbOf(GetSysColor(COLOR_BTNFACE)));
  // No background brush: the frame covers every pixel.
  CreateBound({ClassName}, 0, L"", WS_CHILD | WS_VISIBLE, AX, AY, ASize, ASize, AParent);
}

void TNxCircularProgressControl::Refresh() {
  // Before the window exists there is nothing to time or redraw.
  if (!FWindow) return;
  // IsWindowVisible is false while any parent is hidden, which is why WM_SHOWWINDOW and
  // WM_WINDOWPOSCHANGED also end here.
  const bool wanted = FRing.NeedsTimer(IsWindowVisible(FWindow) != FALSE);
  if (wanted != FTimerRunning) {
    if (wanted)
      SetTimer(FWindow, MarqueeTimerId, TNxCircularProgress::DefaultMarqueeIntervalMs, nullptr);
    else
      KillTimer(FWindow, MarqueeTimerId);
    FTimerRunning = wanted;
  }
  InvalidateRect(FWindow, nullptr, FALSE);
}

void TNxCircularProgressControl::Paint() {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(FWindow, &ps);
  const TNxRingFrame& frame = FRing.Frame();
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = frame.Width;
  info.bmiHeader.biHeight = -frame.Height;  // rows top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  // An empty frame draws nothing, and with the erase suppressed the window keeps its old pixels.
  if (!frame.Pixels.empty())
    SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(frame.Width), static_cast<DWORD>(frame.Height), 0, 0, 0,
                      static_cast<UINT>(frame.Height), frame.Pixels.data(), &info, DIB_RGB_COLORS);
  EndPaint(FWindow, &ps);
}

LRESULT TNxCircularProgressControl::HandleMessage(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  switch (AMsg) {
    case WM_PAINT: Paint(); return 0;
    case WM_ERASEBKGND: return 1;  // the frame covers every pixel
    case WM_TIMER:
      if (AWParam == MarqueeTimerId) {
        FRing.AdvanceMarquee();
        InvalidateRect(FWindow, nullptr, FALSE);
      }
      return 0;
    case WM_SHOWWINDOW:
    case WM_WINDOWPOSCHANGED: {
      // Default handling runs first, so visibility and position are current when Refresh reads
      // them.
      const LRESULT result = Default(AMsg, AWParam, ALParam);
      Refresh();
      return result;
    }
    case WM_DESTROY:
      // FTimerRunning is reset with the timer, so a later Refresh starts it again.
      KillTimer(FWindow, MarqueeTimerId);
      FTimerRunning = false;
      return 0;
    default: return Default(AMsg, AWParam, ALParam);
  }
}
