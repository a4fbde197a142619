/*
 * Binds a C++ object to its window. CreateBound registers the class once and passes the object to
 * CreateWindowExW. WindowProc stores the object in GWLP_USERDATA at WM_NCCREATE and routes every
 * later message, except WM_NCDESTROY, to HandleMessage. A dispatch depth counter ensures that an
 * object owned by its window is deleted only after the last of its handlers has returned.
 */
#include "uWindowBase.h"

#include "uWin32Ui.h"

TWindowBase::~TWindowBase() { DestroyBound(); }

void TWindowBase::DestroyBound() {
  if (!FWindow) return;
  const HWND window = FWindow;
  // The window is unbound before DestroyWindow. The destruction messages then reach only
  // DefWindowProcW, and WM_NCDESTROY cannot delete an object that is already being destroyed.
  FWindow = nullptr;
  SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  DestroyWindow(window);
}

HWND TWindowBase::CreateBound(const TWindowClass& AClass, DWORD AExStyle, const wchar_t* ATitle, DWORD AStyle, int AX,
                              int AY, int AWidth, int AHeight, HWND AParent, HMENU AMenu) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW known{};
  known.cbSize = sizeof known;
  // A class registered earlier under the same name keeps its first brush and icons for every later
  // window.
  if (!GetClassInfoExW(instance, AClass.Name, &known)) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = AClass.Background;
    wc.hIcon = AClass.Icon;
    wc.hIconSm = AClass.SmallIcon;
    wc.lpszClassName = AClass.Name;
    if (!RegisterClassExW(&wc)) return nullptr;
  }
  return CreateWindowExW(AExStyle, AClass.Name, ATitle, AStyle, AX, AY, AWidth, AHeight, AParent, AMenu, instance, this);
}

LRESULT CALLBACK TWindowBase::WindowProc(HWND AWindow, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  auto* self = reinterpret_cast<TWindowBase*>(GetWindowLongPtrW(AWindow, GWLP_USERDATA));
  if (AMsg == WM_NCCREATE) {
    self = static_cast<TWindowBase*>(reinterpret_cast<CREATESTRUCTW*>(ALParam)->lpCreateParams);
    self->FWindow = AWindow;
    SetWindowLongPtrW(AWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  // Messages that arrive before WM_NCCREATE, and all messages after unbinding, have no object.
  if (!self) return DefWindowProcW(AWindow, AMsg, AWParam, ALParam);
  if (AMsg == WM_NCDESTROY) {
    SetWindowLongPtrW(AWindow, GWLP_USERDATA, 0);
    self->FWindow = nullptr;
    if (self->FFreedWithWindow) {
      // For example, a Close inside WM_COMMAND arrives here at depth 1, so deletion waits for the
      // decrement below, which happens once that handler has unwound.
      if (self->FDispatchDepth > 0)
        self->FFreeWhenUnwound = true;
      else
        delete self;
    }
    return DefWindowProcW(AWindow, AMsg, AWParam, ALParam);
  }
  ++self->FDispatchDepth;
  const LRESULT result = Guarded(AWindow, [&] { return self->HandleMessage(AMsg, AWParam, ALParam); });
  if (--self->FDispatchDepth == 0 && self->FFreeWhenUnwound) delete self;
  return result;
}
