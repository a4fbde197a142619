#pragma once
// What every dialog of the program shares: an in-memory window centred on its owner,
// closed by Esc, in the selected language's reading direction, with Segoe UI one point
// above the designed 8. Usually resizable with a minimum size; a dialog with a fixed
// frame or a designed client size says so in its TDialogFrame. A dialog derives, creates
// its controls in OnInit and places them in OnLayout. ShowModal is how the program shows
// it; Create leaves it modeless, for tests that drive it with messages; CreateOwned does
// the same for a dialog that goes with its window.

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "uWinOwners.h"

// How a dialog's window is made when it is not the usual resizable one.
struct TDialogFrame {
  DWORD Style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME;
  DWORD ExStyle = 0;
  // Mirrored when the selected language reads right to left; a window whose texts are
  // not translated keeps left to right.
  bool FollowsLanguage = true;
  // The client area's first size at 96 dpi; without one the minimum size is the first.
  int ClientWidth = 0, ClientHeight = 0;
};

// A frame the user cannot resize.
inline constexpr DWORD FixedDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

class TDialogBase {
 public:
  virtual ~TDialogBase();
  TDialogBase(const TDialogBase&) = delete;
  TDialogBase& operator=(const TDialogBase&) = delete;

  // Runs the dialog until it closes; its result (IDOK, IDCANCEL), or -1 when it could
  // not be created.
  INT_PTR ShowModal(HWND AOwner);
  // Shown and left running; Close destroys it.
  HWND Create(HWND AOwner);
  // Create for a dialog the caller does not keep: it is freed with its window.
  static HWND CreateOwned(std::unique_ptr<TDialogBase> ADialog, HWND AOwner);
  HWND Handle() const { return FWindow; }
  INT_PTR Result() const { return FResult; }

 protected:
  // ACaption: the caption's text number (0: OnInit sets the caption); the minimum size of
  // the whole window at 96 dpi (0: none), also its first size unless AFrame gives one.
  TDialogBase(int ACaption, int AMinWidth, int AMinHeight, const TDialogFrame& AFrame = {});

  virtual void OnInit() = 0;
  virtual void OnLayout(int AWidth, int AHeight) = 0;
  virtual void OnCommand(int AId, int ACode, HWND AControl) = 0;
  // Any other message; true when handled (AResult is then what the message returns).
  virtual bool OnMessage(UINT, WPARAM, LPARAM, LRESULT&) { return false; }
  // Esc, the Cancel or Close button and the caption's close box.
  virtual void OnCancel() { Close(IDCANCEL); }
  // Before the window goes: revoke drop targets and the like.
  virtual void OnDestroy() {}
  // The window's first size in pixels, before it is centred; ASize is the designed one.
  virtual SIZE OnFirstSize(SIZE ASize) { return ASize; }

  // A child control with the dialog's font.
  HWND Control(const wchar_t* AClass, int AId, DWORD AStyle, const std::wstring& AText = {}, DWORD AExStyle = 0);
  // The control that has the focus when the dialog opens, instead of the first tab stop.
  void SetFirstFocus(HWND AControl) { FFirstFocus = AControl; }
  void Close(INT_PTR AResult);
  int S(int AValue) const { return MulDiv(AValue, FDpi, 96); }
  bool RightToLeft() const { return FRightToLeft; }

  HWND FWindow = nullptr;
  HWND FOwner = nullptr;
  TGdiObject<HFONT> FFont;
  int FDpi = 96;

 private:
  HWND Open(HWND AOwner);
  static INT_PTR CALLBACK DialogProc(HWND AWindow, UINT AMsg, WPARAM AWParam, LPARAM ALParam);
  INT_PTR Handle(UINT AMsg, WPARAM AWParam, LPARAM ALParam);
  void Place();
  void Layout();
  // Moved to a monitor of another scale: every control's font scaled (the dialog's own
  // and those a dialog chose for a title or a digest alike), the suggested place taken,
  // the layout made again in the new measures.
  void ChangeDpi(int ADpi, const RECT& ASuggested);

  int FCaption, FMinWidth, FMinHeight;
  TDialogFrame FFrame;
  bool FModal = false, FRightToLeft = false;
  bool FFreedWithWindow = false;
  bool* FBound = nullptr;  // told when the window takes an owned dialog over
  HWND FFirstFocus = nullptr;
  INT_PTR FResult = IDCANCEL;
  std::vector<TGdiObject<HFONT>> FScaledFonts;  // made by ChangeDpi, and the fonts they replaced
};
