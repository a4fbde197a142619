/*
 * Runs every dialog through one static DialogProc. WM_INITDIALOG stores the object in DWLP_USER;
 * later messages look it up there and reach Handle inside Guarded. WM_NCDESTROY unbinds the object
 * and, for an owned dialog, deletes it. Handle turns window messages into the virtual hooks:
 * OnInit, Place and Layout on creation, OnLayout on every size, OnCommand and OnCancel, and
 * OnMessage for the rest. The window comes from an empty template, so the font is created at the
 * owner's DPI and each control gets it through Control. ChangeDpi rescales those fonts when the
 * monitor's scale changes.
 */
#include "uDialogBase.h"

#include <commctrl.h>

#include <algorithm>
#include <map>
#include <vector>

#include "uDialogParts.h"
#include "uWin32Ui.h"

namespace {

// Messages whose answer is what the dialog procedure returns, not DWLP_MSGRESULT.
bool AnsweredDirectly(UINT AMsg) {
  // For these messages the dialog manager takes the procedure's return value itself, for example
  // the brush of a WM_CTLCOLOR message; for the rest it reads DWLP_MSGRESULT.
  return (AMsg >= WM_CTLCOLORMSGBOX && AMsg <= WM_CTLCOLORSTATIC) || AMsg == WM_COMPAREITEM ||
         AMsg == WM_VKEYTOITEM || AMsg == WM_CHARTOITEM || AMsg == WM_QUERYDRAGICON;
}

}  // namespace

TDialogBase::TDialogBase(int ACaption, int AMinWidth, int AMinHeight, const TDialogFrame& AFrame)
    : FCaption(ACaption), FMinWidth(AMinWidth), FMinHeight(AMinHeight), FFrame(AFrame) {
  // Decided once, here: a later change of language does not mirror a dialog that already exists.
  FRightToLeft = FFrame.FollowsLanguage && LanguageLayoutStyle() != 0;
}

TDialogBase::~TDialogBase() {
  if (FWindow) {
    // DWLP_USER is cleared first, so the messages DestroyWindow sends find no object while this
    // one is being destroyed.
    SetWindowLongPtrW(FWindow, DWLP_USER, 0);
    DestroyWindow(FWindow);
  }
}

INT_PTR TDialogBase::ShowModal(HWND AOwner) {
  FOwner = AOwner;
  FModal = true;
  const TEmptyTemplate dialog = EmptyDialogTemplate(FFrame.Style, FFrame.ExStyle | (FRightToLeft ? WS_EX_LAYOUTRTL : 0));
  const INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), &dialog.Header, AOwner, DialogProc,
                                                 reinterpret_cast<LPARAM>(this));
  // DialogBoxIndirectParamW returns only after the window is gone; the answer is the FResult that
  // Close stored, unless creation failed.
  FWindow = nullptr;
  return result == -1 ? -1 : FResult;
}

HWND TDialogBase::Open(HWND AOwner) {
  FOwner = AOwner;
  FModal = false;
  const TEmptyTemplate dialog = EmptyDialogTemplate(FFrame.Style, FFrame.ExStyle | (FRightToLeft ? WS_EX_LAYOUTRTL : 0));
  return CreateDialogIndirectParamW(GetModuleHandleW(nullptr), &dialog.Header, AOwner, DialogProc,
                                    reinterpret_cast<LPARAM>(this));
}

HWND TDialogBase::Create(HWND AOwner) {
  const HWND window = Open(AOwner);
  if (window) ShowWindow(window, SW_SHOW);
  return window;
}

HWND TDialogBase::CreateOwned(std::unique_ptr<TDialogBase> ADialog, HWND AOwner) {
  bool bound = false;
  ADialog->FFreedWithWindow = true;
  ADialog->FBound = &bound;
  const HWND window = ADialog->Open(AOwner);
  // A bound dialog goes with its window, even one destroyed while it was being made.
  if (!bound) return nullptr;
  // From WM_INITDIALOG on, the window owns the object and deletes it at WM_NCDESTROY, so the
  // unique_ptr must let go. The window may then be null, so it is shown only when there is one.
  ADialog.release();
  if (window) ShowWindow(window, SW_SHOW);
  return window;
}

HWND TDialogBase::Control(const wchar_t* AClass, int AId, DWORD AStyle, const std::wstring& AText, DWORD AExStyle) {
  // WS_VISIBLE is added here. The dialog's current FFont is passed, so a control made after a DPI
  // change gets the scaled font.
  return CreateControl(FWindow, AClass, AId, WS_VISIBLE | AStyle, FFont.get(), AExStyle, AText);
}

void TDialogBase::Close(INT_PTR AResult) {
  FResult = AResult;
  if (FModal) {
    EndDialog(FWindow, AResult);
  } else {
    const HWND window = FWindow;
    // A local copy: during DestroyWindow, WM_NCDESTROY clears FWindow and, for an owned dialog,
    // deletes this object.
    DestroyWindow(window);
  }
}

void TDialogBase::Place() {
  // Without a designed client size, the scaled minimum is the first size; for example, 400 at 144
  // dpi gives 600.
  SIZE size{S(FMinWidth), S(FMinHeight)};
  if (FFrame.ClientWidth > 0 && FFrame.ClientHeight > 0) {
    RECT frame{0, 0, S(FFrame.ClientWidth), S(FFrame.ClientHeight)};
    // The client size grows by the frame and caption of the window's actual styles.
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(FWindow, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(FWindow, GWL_EXSTYLE)));
    size = {frame.right - frame.left, frame.bottom - frame.top};
  }
  size = OnFirstSize(size);
  // Centred on an owner on the screen, else on its monitor's work area; whole on that
  // work area, even for an owner half off the screen.
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(FOwner ? FOwner : FWindow, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& work = monitor.rcWork;
  RECT around = work;
  if (FOwner && IsWindowVisible(FOwner)) GetWindowRect(FOwner, &around);
  // Example: work area 0 to 1920 and size.cx 600. With no visible owner, x is 660. An owner at
  // 1700 to 2300 gives x = 1700, clamped to 1920 - 600 = 1320. Because max is applied last, a
  // dialog wider than the work area starts at work.left.
  int x = around.left + (around.right - around.left - size.cx) / 2;
  int y = around.top + (around.bottom - around.top - size.cy) / 2;
  x = std::max<int>(work.left, std::min<int>(x, work.right - size.cx));
  y = std::max<int>(work.top, std::min<int>(y, work.bottom - size.cy));
  SetWindowPos(FWindow, nullptr, x, y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TDialogBase::Layout() {
  RECT client;
  GetClientRect(FWindow, &client);
  OnLayout(client.right, client.bottom);
}

namespace {

BOOL CALLBACK CollectControl(HWND AChild, LPARAM AControls) {
  reinterpret_cast<std::vector<HWND>*>(AControls)->push_back(AChild);
  return TRUE;
}

}  // namespace

void TDialogBase::ChangeDpi(int ADpi, const RECT& ASuggested) {
  // A zero DPI, or the current one, changes nothing.
  if (ADpi <= 0 || ADpi == FDpi) return;
  // Fonts shared stay shared: each is scaled once. The old ones live on in FScaledFonts
  // (a dialog member may still hold one), which is a few fonts per change at most.
  std::map<HFONT, HFONT> scaled;
  auto rescale = [&](HFONT AFont) -> HFONT {
    if (!AFont) return nullptr;
    if (const auto found = scaled.find(AFont); found != scaled.end()) return found->second;
    LOGFONTW font{};
    // A handle GetObjectW cannot read is kept as it is.
    if (!GetObjectW(AFont, sizeof font, &font)) return AFont;
    // Example: lfHeight -12 going from 96 to 144 dpi becomes -18.
    font.lfHeight = MulDiv(font.lfHeight, ADpi, FDpi);
    FScaledFonts.emplace_back(CreateFontIndirectW(&font));
    return scaled[AFont] = FScaledFonts.back().get();
  };
  std::vector<HWND> controls;  // the pages' controls too
  EnumChildWindows(FWindow, CollectControl, reinterpret_cast<LPARAM>(&controls));
  for (HWND control : controls)
    if (const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)))
      SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(rescale(font)), FALSE);
  // The dialog's font (for controls made later) becomes its scaled copy.
  const HFONT dialogFont = rescale(FFont.get());
  // The dialog font is swapped with its scaled copy: the old one now sits in FScaledFonts and
  // stays alive for anything still holding it.
  for (TGdiObject<HFONT>& owned : FScaledFonts)
    if (owned.get() == dialogFont) {
      owned.swap(FFont);
      break;
    }
  // FDpi changes only after every font was scaled from the old value, and before Layout, so S
  // gives the new measures there.
  FDpi = ADpi;
  SetWindowPos(FWindow, nullptr, ASuggested.left, ASuggested.top, ASuggested.right - ASuggested.left,
               ASuggested.bottom - ASuggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  Layout();
  RedrawWindow(FWindow, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

INT_PTR TDialogBase::Handle(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  switch (AMsg) {
    case WM_INITDIALOG:
      // The owner's DPI when there is an owner, the dialog's own otherwise.
      FDpi = WindowDpi(FOwner ? FOwner : FWindow);
      FFont.reset(CreateUiFont(L"Segoe UI", 9, false, FDpi));
      if (FCaption) SetWindowTextW(FWindow, UiText(FCaption).c_str());
      OnInit();
      Place();
      Layout();
      // TRUE lets the dialog manager focus the first tab stop; FALSE after SetFocus keeps the
      // chosen control.
      if (!FFirstFocus) return TRUE;
      SetFocus(FFirstFocus);
      return FALSE;
    case WM_SIZE: Layout(); return TRUE;
    case WM_DPICHANGED: ChangeDpi(LOWORD(AWParam), *reinterpret_cast<const RECT*>(ALParam)); return TRUE;
    case WM_GETMINMAXINFO:
      // No minimum: FALSE leaves the default tracking size.
      if (FMinWidth <= 0 && FMinHeight <= 0) return FALSE;
      reinterpret_cast<MINMAXINFO*>(ALParam)->ptMinTrackSize = {S(FMinWidth), S(FMinHeight)};
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(AWParam) == IDCANCEL) {  // Esc, and the Cancel or Close button
        OnCancel();
        return TRUE;
      }
      OnCommand(LOWORD(AWParam), HIWORD(AWParam), reinterpret_cast<HWND>(ALParam));
      return TRUE;
    case WM_CLOSE: OnCancel(); return TRUE;
    case WM_DESTROY: OnDestroy(); return FALSE;
    default: {
      LRESULT result = 0;
      // Unhandled messages fall to the default dialog processing.
      if (!OnMessage(AMsg, AWParam, ALParam, result)) return FALSE;
      if (AnsweredDirectly(AMsg)) return static_cast<INT_PTR>(result);
      SetWindowLongPtrW(FWindow, DWLP_MSGRESULT, result);
      return TRUE;
    }
  }
}

INT_PTR CALLBACK TDialogBase::DialogProc(HWND AWindow, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  if (AMsg == WM_INITDIALOG) {
    auto* self = reinterpret_cast<TDialogBase*>(ALParam);
    self->FWindow = AWindow;
    SetWindowLongPtrW(AWindow, DWLP_USER, ALParam);
    // CreateOwned learns here that the window now owns the object. The pointer to its local is
    // cleared, so it is never written after CreateOwned returns.
    if (self->FBound) *self->FBound = true;
    self->FBound = nullptr;
  }
  auto* self = reinterpret_cast<TDialogBase*>(GetWindowLongPtrW(AWindow, DWLP_USER));
  // Messages before WM_INITDIALOG, and those after the destructor or WM_NCDESTROY cleared
  // DWLP_USER, find no object and get the default processing.
  if (!self) return FALSE;
  if (AMsg == WM_NCDESTROY) {
    SetWindowLongPtrW(AWindow, DWLP_USER, 0);
    self->FWindow = nullptr;
    // Only an owned dialog is deleted here; one its caller keeps just loses its window handle.
    if (self->FFreedWithWindow) delete self;
    return FALSE;
  }
  return static_cast<INT_PTR>(Guarded(AWindow, [&] { return static_cast<LRESULT>(self->Handle(AMsg, AWParam, ALParam)); }));
}
