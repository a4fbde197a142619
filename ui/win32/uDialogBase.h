#pragma once
// What every dialog of the program shares: a resizable window with a minimum size,
// centred on its owner, closed by Esc, in the selected language's reading direction,
// with Segoe UI one point above the designed 8. A dialog derives, creates its controls
// in OnInit and places them in OnLayout. ShowModal is how the program shows it; Create
// leaves it modeless, for tests that drive it with messages.

#include <windows.h>

#include <string>

// An empty dialog template: the controls come from OnInit, the size from Place.
struct alignas(4) TEmptyTemplate {
  DLGTEMPLATE Header;
  WORD Menu = 0, Class = 0, Title = 0;
};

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
  HWND Handle() const { return FWindow; }
  INT_PTR Result() const { return FResult; }

 protected:
  // ACaption: the caption's text number; the minimum size of the whole window at 96 dpi,
  // which is also its first size.
  TDialogBase(int ACaption, int AMinWidth, int AMinHeight);

  virtual void OnInit() = 0;
  virtual void OnLayout(int AWidth, int AHeight) = 0;
  virtual void OnCommand(int AId, int ACode, HWND AControl) = 0;
  // Any other message; true when handled (AResult is then what the message returns).
  virtual bool OnMessage(UINT, WPARAM, LPARAM, LRESULT&) { return false; }
  // Esc, IDCANCEL and the window's Close ask here first; false keeps the dialog open.
  virtual bool CanClose() { return true; }
  // Before the window goes: revoke drop targets and the like.
  virtual void OnDestroy() {}

  // A child control with the dialog's font.
  HWND Control(const wchar_t* AClass, int AId, DWORD AStyle, const std::wstring& AText = {}, DWORD AExStyle = 0);
  // Digests and paths read left to right in every language: the control is not mirrored.
  static void KeepLeftToRight(HWND AControl);
  void Close(INT_PTR AResult);
  int S(int AValue) const { return MulDiv(AValue, FDpi, 96); }
  bool RightToLeft() const { return FRightToLeft; }

  HWND FWindow = nullptr;
  HWND FOwner = nullptr;
  HFONT FFont = nullptr;
  int FDpi = 96;

 private:
  TEmptyTemplate Template(HWND AOwner, bool AModal);
  static INT_PTR CALLBACK DialogProc(HWND AWindow, UINT AMsg, WPARAM AWParam, LPARAM ALParam);
  INT_PTR Handle(UINT AMsg, WPARAM AWParam, LPARAM ALParam);
  void Place();
  void Layout();

  int FCaption, FMinWidth, FMinHeight;
  bool FModal = false, FRightToLeft = false;
  INT_PTR FResult = IDCANCEL;
};
