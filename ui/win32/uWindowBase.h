#pragma once
// What every window of the program that is not a dialog shares, as TDialogBase is for the
// dialogs: its class registered once per name; the object bound to its window from
// WM_NCCREATE to WM_NCDESTROY; every message handled through Guarded, so that no
// exception unwinds through the system's code; and one rule of ownership. Either the
// object owns the window (its destructor destroys a window still there, and a window
// destroyed with its parent first just lets go of the object), or, after FreeWithWindow,
// the window owns the object, which is freed with it once no handler of it is on the
// stack any more (a close can destroy the window from inside one of its own messages).

#include <windows.h>

struct TWindowClass {
  const wchar_t* Name = nullptr;
  HBRUSH Background = nullptr;  // none: the window paints every pixel itself
  HICON Icon = nullptr, SmallIcon = nullptr;
};

class TWindowBase {
 public:
  TWindowBase(const TWindowBase&) = delete;
  TWindowBase& operator=(const TWindowBase&) = delete;
  HWND Handle() const { return FWindow; }

 protected:
  TWindowBase() = default;
  virtual ~TWindowBase();

  // The window of class AClass (registered on first use) bound to this object; null when
  // it could not be made.
  HWND CreateBound(const TWindowClass& AClass, DWORD AExStyle, const wchar_t* ATitle, DWORD AStyle, int AX, int AY,
                   int AWidth, int AHeight, HWND AParent, HMENU AMenu = nullptr);
  // From now on the window frees this object with itself.
  void FreeWithWindow() { FFreedWithWindow = true; }
  // Destroys the window now, unbound first so that the messages of its destruction find no
  // half-destroyed object: for a destructor whose members (fonts, child objects) must
  // outlive the window. The base's destructor does the same for a window still there.
  void DestroyBound();

  // Every message but the last; what it returns is the message's answer.
  virtual LRESULT HandleMessage(UINT AMsg, WPARAM AWParam, LPARAM ALParam) = 0;
  LRESULT Default(UINT AMsg, WPARAM AWParam, LPARAM ALParam) { return DefWindowProcW(FWindow, AMsg, AWParam, ALParam); }
  // This window's messages being handled now, nested ones included (1 inside a handler
  // that nothing interrupted).
  int DispatchDepth() const { return FDispatchDepth; }

  HWND FWindow = nullptr;

 private:
  static LRESULT CALLBACK WindowProc(HWND AWindow, UINT AMsg, WPARAM AWParam, LPARAM ALParam);

  int FDispatchDepth = 0;
  bool FFreedWithWindow = false;
  bool FFreeWhenUnwound = false;
};
