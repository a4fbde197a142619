#include "wndCustomBusyForm.h"

#include <commctrl.h>

#include "uDialogParts.h"
#include "uTranslation.h"
#include "uTextIds.h"
#include "uWin32Ui.h"

namespace {

constexpr wchar_t ClassName[] = L"TCustomBusyForm";
constexpr int CancelId = IDCANCEL;
// The designed client size and places, at 96 dpi.
constexpr int ClientWidth = 409, ClientHeight = 74;

}  // namespace

TCustomBusyForm::TCustomBusyForm(HWND AOwner, const std::wstring& ACaption) : FOwner(AOwner) {
  // A panel over the owner that draws its own frame: a caption and a frame are left to a
  // window manager, which may draw neither (Wine on a bare X display), and the panel then
  // looked like loose controls on top of the owner's page. ACaption stays its name.
  const DWORD exStyle = LanguageLayoutStyle();
  FDpi = WindowDpi(AOwner);
  const DWORD style = WS_POPUP | WS_CLIPCHILDREN;
  const int width = Scale(ClientWidth, FDpi), height = Scale(ClientHeight, FDpi);
  RECT owner{};
  GetWindowRect(AOwner, &owner);
  const int x = owner.left + (owner.right - owner.left - width) / 2;
  const int y = owner.top + (owner.bottom - owner.top - height) / 2;
  CreateBound({ClassName, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)}, exStyle, ACaption.c_str(), style, x, y, width,
              height, AOwner);
}

TCustomBusyForm::~TCustomBusyForm() {
  // The owner first, or Windows activates some other program's window.
  if (FOwnerDisabled) EnableWindow(FOwner, TRUE);
  FRing.reset();
  DestroyBound();
}

void TCustomBusyForm::SetMessage(const std::wstring& AMessage, bool ADisplayMarquee, bool AAllowCancel) {
  SetWindowTextW(FMessage, AMessage.c_str());
  FRing->Change([&](TNxCircularProgress& ARing) { ARing.SetState(ADisplayMarquee ? cpsMarquee : cpsNormal); });
  EnableWindow(FCancel, AAllowCancel);
}

void TCustomBusyForm::SetStatus(const std::wstring& AStatus) { SetWindowTextW(FStatus, AStatus.c_str()); }

void TCustomBusyForm::Show() {
  ShowWindow(FWindow, SW_SHOW);
  FRing->Refresh();
  if (!FOwnerHeld) {
    FOwnerHeld = true;
    // An owner that is disabled already (a modal dialog of its own is up) is left so.
    FOwnerDisabled = EnableWindow(FOwner, FALSE) == 0;
  }
  SetFocus(FCancel);
}

void TCustomBusyForm::Cancel() {
  if (!IsWindowEnabled(FCancel)) return;
  EnableWindow(FCancel, FALSE);
  if (OnCancel) OnCancel();
}

void TCustomBusyForm::Layout() {
  RECT client;
  GetClientRect(FWindow, &client);
  auto s = [this](int AValue) { return Scale(AValue, FDpi); };
  const int stretch = client.right - s(ClientWidth);
  MoveWindow(FMessage, s(36), s(13), s(366) + stretch, s(16), TRUE);
  MoveWindow(FStatus, s(8), s(45), s(282) + stretch, s(16), TRUE);
  MoveWindow(FCancel, s(296) + stretch, s(41), s(105), s(25), TRUE);
}

LRESULT TCustomBusyForm::HandleMessage(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  switch (AMsg) {
    case WM_CREATE: {
      // Segoe UI one point above the designed 8.
      FFont.reset(CreateUiFont(L"Segoe UI", 9, false, FDpi));
      auto child = [this](const wchar_t* AClass, DWORD AStyle, int AId) {
        return CreateControl(FWindow, AClass, AId, WS_VISIBLE | AStyle, FFont.get());
      };
      FMessage = child(WC_STATICW, SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, 0);
      FStatus = child(WC_STATICW, SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, 0);
      FCancel = child(WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, CancelId);
      SetWindowTextW(FCancel, UiText(StrCancel).c_str());
      SetWindowSubclass(FCancel, CancelKeyProc, 1, reinterpret_cast<DWORD_PTR>(this));
      FRing = std::make_unique<TNxCircularProgressControl>(FWindow, Scale(7, FDpi), Scale(7, FDpi), Scale(25, FDpi));
      FRing->Change([](TNxCircularProgress& ARing) { ARing.SetProgress(100); });
      Layout();
      return 0;
    }
    case WM_SIZE: Layout(); return 0;
    case WM_ERASEBKGND: return 1;  // painted whole in WM_PAINT
    case WM_PAINT: {
      PAINTSTRUCT paint;
      const HDC dc = BeginPaint(FWindow, &paint);
      RECT client;
      GetClientRect(FWindow, &client);
      FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
      // Two lines: the frame in the theme's frame colour, and inside it a light edge.
      FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
      InflateRect(&client, -1, -1);
      FrameRect(dc, &client, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
      EndPaint(FWindow, &paint);
      return 0;
    }
    case WM_COMMAND:
      if (LOWORD(AWParam) == CancelId) Cancel();
      return 0;
    case WM_CLOSE: Cancel(); return 0;  // the work ends the window, never the user directly
    default: return Default(AMsg, AWParam, ALParam);
  }
}

LRESULT CALLBACK TCustomBusyForm::CancelKeyProc(HWND AWindow, UINT AMsg, WPARAM AWParam, LPARAM ALParam, UINT_PTR,
                                                DWORD_PTR AData) {
  if (AMsg == WM_KEYDOWN && AWParam == VK_ESCAPE) {
    auto* form = reinterpret_cast<TCustomBusyForm*>(AData);
    return Guarded(form->FWindow, [form] {
      form->Cancel();
      return LRESULT{0};
    });
  }
  if (AMsg == WM_NCDESTROY) RemoveWindowSubclass(AWindow, CancelKeyProc, 1);
  return DefSubclassProc(AWindow, AMsg, AWParam, ALParam);
}
