#include "uDialogBase.h"

#include <commctrl.h>

#include <algorithm>

#include "uTranslation.h"
#include "uWin32Ui.h"

TDialogBase::TDialogBase(int ACaption, int AMinWidth, int AMinHeight)
    : FCaption(ACaption), FMinWidth(AMinWidth), FMinHeight(AMinHeight) {
  const INlsLanguageInfo& language = NlsManager().SelectedLanguage();
  FRightToLeft = language && language->GetBiDi() != 0;
}

TDialogBase::~TDialogBase() {
  if (FWindow) {
    SetWindowLongPtrW(FWindow, DWLP_USER, 0);
    DestroyWindow(FWindow);
  }
  if (FFont) DeleteObject(FFont);
}

TEmptyTemplate TDialogBase::Template(HWND AOwner, bool AModal) {
  FOwner = AOwner;
  FModal = AModal;
  TEmptyTemplate dialog{};
  dialog.Header.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME;
  dialog.Header.dwExtendedStyle = FRightToLeft ? WS_EX_LAYOUTRTL : 0;
  return dialog;
}

INT_PTR TDialogBase::ShowModal(HWND AOwner) {
  TEmptyTemplate dialog = Template(AOwner, true);
  const INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), &dialog.Header, AOwner, DialogProc,
                                                 reinterpret_cast<LPARAM>(this));
  FWindow = nullptr;
  return result == -1 ? -1 : FResult;
}

HWND TDialogBase::Create(HWND AOwner) {
  TEmptyTemplate dialog = Template(AOwner, false);
  CreateDialogIndirectParamW(GetModuleHandleW(nullptr), &dialog.Header, AOwner, DialogProc,
                             reinterpret_cast<LPARAM>(this));
  if (FWindow) ShowWindow(FWindow, SW_SHOW);
  return FWindow;
}

HWND TDialogBase::Control(const wchar_t* AClass, int AId, DWORD AStyle, const std::wstring& AText, DWORD AExStyle) {
  const HWND control = CreateWindowExW(AExStyle, AClass, AText.c_str(), WS_CHILD | WS_VISIBLE | AStyle, 0, 0, 0, 0,
                                       FWindow, reinterpret_cast<HMENU>(static_cast<INT_PTR>(AId)),
                                       GetModuleHandleW(nullptr), nullptr);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(FFont), FALSE);
  return control;
}

void TDialogBase::KeepLeftToRight(HWND AControl) {
  const LONG style = GetWindowLongW(AControl, GWL_EXSTYLE);
  SetWindowLongW(AControl, GWL_EXSTYLE, style & ~(WS_EX_LAYOUTRTL | WS_EX_RTLREADING | WS_EX_RIGHT | WS_EX_LEFTSCROLLBAR));
  SetWindowPos(AControl, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void TDialogBase::Close(INT_PTR AResult) {
  FResult = AResult;
  if (FModal) {
    EndDialog(FWindow, AResult);
  } else {
    const HWND window = FWindow;
    DestroyWindow(window);
  }
}

void TDialogBase::Place() {
  const int width = S(FMinWidth), height = S(FMinHeight);
  RECT owner{};
  if (!FOwner || !GetWindowRect(FOwner, &owner)) SystemParametersInfoW(SPI_GETWORKAREA, 0, &owner, 0);
  int x = owner.left + (owner.right - owner.left - width) / 2;
  int y = owner.top + (owner.bottom - owner.top - height) / 2;
  // Whole on the owner's monitor, even for an owner half off the screen.
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (GetMonitorInfoW(MonitorFromRect(&owner, MONITOR_DEFAULTTONEAREST), &monitor)) {
    const RECT& work = monitor.rcWork;
    x = std::max<int>(work.left, std::min<int>(x, work.right - width));
    y = std::max<int>(work.top, std::min<int>(y, work.bottom - height));
  }
  SetWindowPos(FWindow, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TDialogBase::Layout() {
  RECT client;
  GetClientRect(FWindow, &client);
  OnLayout(client.right, client.bottom);
}

INT_PTR TDialogBase::Handle(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  switch (AMsg) {
    case WM_INITDIALOG:
      FDpi = WindowDpi(FOwner ? FOwner : FWindow);
      FFont = CreateUiFont(L"Segoe UI", 9, false, FDpi);
      SetWindowTextW(FWindow, UiText(FCaption).c_str());
      OnInit();
      Place();
      Layout();
      return TRUE;
    case WM_SIZE: Layout(); return TRUE;
    case WM_GETMINMAXINFO:
      reinterpret_cast<MINMAXINFO*>(ALParam)->ptMinTrackSize = {S(FMinWidth), S(FMinHeight)};
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(AWParam) == IDCANCEL) {  // Esc, and the Cancel or Close button
        if (CanClose()) Close(IDCANCEL);
        return TRUE;
      }
      OnCommand(LOWORD(AWParam), HIWORD(AWParam), reinterpret_cast<HWND>(ALParam));
      return TRUE;
    case WM_CLOSE:
      if (CanClose()) Close(IDCANCEL);
      return TRUE;
    case WM_DESTROY: OnDestroy(); return FALSE;
    default: {
      LRESULT result = 0;
      if (!OnMessage(AMsg, AWParam, ALParam, result)) return FALSE;
      // These answer with the brush itself, not through DWLP_MSGRESULT.
      if (AMsg >= WM_CTLCOLORMSGBOX && AMsg <= WM_CTLCOLORSTATIC) return static_cast<INT_PTR>(result);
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
  }
  auto* self = reinterpret_cast<TDialogBase*>(GetWindowLongPtrW(AWindow, DWLP_USER));
  if (!self) return FALSE;
  if (AMsg == WM_NCDESTROY) {
    SetWindowLongPtrW(AWindow, DWLP_USER, 0);
    self->FWindow = nullptr;
    return FALSE;
  }
  return static_cast<INT_PTR>(Guarded(AWindow, [&] { return static_cast<LRESULT>(self->Handle(AMsg, AWParam, ALParam)); }));
}
