#include "NxVisualLib.Progress.h"

namespace {

constexpr wchar_t ClassName[] = L"TNxCircularProgress";
constexpr UINT_PTR MarqueeTimerId = 1;

void RegisterClassOnce(WNDPROC AProc) {
  static const bool registered = [AProc] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = AProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = ClassName;
    return RegisterClassExW(&wc) != 0;
  }();
  (void)registered;
}

std::uint32_t RgbOf(COLORREF AColor) {
  return (static_cast<std::uint32_t>(GetRValue(AColor)) << 16) | (GetGValue(AColor) << 8) | GetBValue(AColor);
}

}  // namespace

TNxCircularProgressControl::TNxCircularProgressControl(HWND AParent, int AX, int AY, int ASize) {
  RegisterClassOnce(WindowProc);
  FRing.SetSize(ASize, ASize);
  FRing.SetBackground(RgbOf(GetSysColor(COLOR_BTNFACE)));
  FWindow = CreateWindowExW(0, ClassName, L"", WS_CHILD | WS_VISIBLE, AX, AY, ASize, ASize, AParent, nullptr,
                            GetModuleHandleW(nullptr), this);
}

TNxCircularProgressControl::~TNxCircularProgressControl() {
  if (FWindow) {
    SetWindowLongPtrW(FWindow, GWLP_USERDATA, 0);
    DestroyWindow(FWindow);
  }
}

void TNxCircularProgressControl::Refresh() {
  if (!FWindow) return;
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
  if (!frame.Pixels.empty())
    SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(frame.Width), static_cast<DWORD>(frame.Height), 0, 0, 0,
                      static_cast<UINT>(frame.Height), frame.Pixels.data(), &info, DIB_RGB_COLORS);
  EndPaint(FWindow, &ps);
}

LRESULT CALLBACK TNxCircularProgressControl::WindowProc(HWND AWindow, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  if (AMsg == WM_NCCREATE) {
    auto* self = static_cast<TNxCircularProgressControl*>(reinterpret_cast<CREATESTRUCTW*>(ALParam)->lpCreateParams);
    self->FWindow = AWindow;
    SetWindowLongPtrW(AWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<TNxCircularProgressControl*>(GetWindowLongPtrW(AWindow, GWLP_USERDATA));
  if (!self) return DefWindowProcW(AWindow, AMsg, AWParam, ALParam);
  switch (AMsg) {
    case WM_PAINT: self->Paint(); return 0;
    case WM_ERASEBKGND: return 1;  // the frame covers every pixel
    case WM_TIMER:
      if (AWParam == MarqueeTimerId) {
        self->FRing.AdvanceMarquee();
        InvalidateRect(AWindow, nullptr, FALSE);
      }
      return 0;
    case WM_SHOWWINDOW:
    case WM_WINDOWPOSCHANGED: {
      const LRESULT result = DefWindowProcW(AWindow, AMsg, AWParam, ALParam);
      self->Refresh();
      return result;
    }
    case WM_DESTROY:
      KillTimer(AWindow, MarqueeTimerId);
      self->FTimerRunning = false;
      self->FWindow = nullptr;
      return 0;
    default: return DefWindowProcW(AWindow, AMsg, AWParam, ALParam);
  }
}
