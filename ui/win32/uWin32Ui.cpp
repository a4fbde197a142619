/*
 * Windows-side helpers that the program's windows share: translated and number texts, reading and
 * setting window text, DPI and fonts, message boxes, text direction, accessibility properties and
 * the high-contrast setting. Most are wrappers over user32, GDI and the shell that keep no state.
 * The only state is the looked-up DPI function and the test's high-contrast choice, each held in a
 * function-local static. Texts cross as UTF-8 and become UTF-16 only at the system's calls.
 */
#include "uWin32Ui.h"

#include <oleacc.h>
#include <shlwapi.h>

#include <cwchar>
#include <utility>

#include "uFileDetails.h"
#include "uQueueItemLook.h"
#include "uTranslation.h"
#include "uWinOwners.h"

std::wstring UiText(int AId) { return Utf8ToWide(NlsManager().GetString(AId)); }

std::string ByteSizeText(std::int64_t ABytes) {
  // Below 1024 bytes the program's own translated wording is used. Negative values and larger
  // sizes go to the shell, which turns 1228800 into "1.17 MB", for example. The plain count is
  // used only when the shell fails.
  if (ABytes >= 0 && ABytes < 1024) return ByteCountText(ABytes, NlsManager());
  wchar_t text[64];
  if (StrFormatByteSizeW(ABytes, text, 64)) return WideToUtf8(text);
  return std::to_string(ABytes) + " bytes";
}

std::string ThousandsText(std::int64_t AValue) {
  wchar_t separator[8] = L",";
  // On failure the buffer is not relied on and the comma is written again. A separator that does
  // not fit in eight characters makes the call fail, so it also falls back to the comma.
  if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_STHOUSAND, separator, 8) <= 0) wcscpy(separator, L",");
  return FormatThousands(AValue, WideToUtf8(separator));
}

std::wstring WindowText(HWND AWindow) {
  // The buffer is one longer than the length, to leave room for the terminator GetWindowTextW
  // writes. The resize then keeps only the characters actually copied, so a length that
  // over-reports leaves no trailing zeros.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(AWindow)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(AWindow, text.data(), static_cast<int>(text.size()))));
  return text;
}

void SetTextIfChanged(HWND AWindow, const std::wstring& AText) {
  if (WindowText(AWindow) != AText) SetWindowTextW(AWindow, AText.c_str());
}

int WindowDpi(HWND AWindow) {
  // GetDpiForWindow exists from Windows 10 on; looked up so that older systems start.
  using TGetDpiForWindow = UINT(WINAPI*)(HWND);
  // Looked up once per process; it is null where user32 lacks the function.
  static const auto getDpi = reinterpret_cast<TGetDpiForWindow>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (getDpi && AWindow) {
    // The call returns zero for a window it cannot place, which sends the lookup on to the
    // screen's DPI below.
    if (const UINT dpi = getDpi(AWindow)) return static_cast<int>(dpi);
  }
  const HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  // If no screen DC can be had, or the answer is not positive, the result is 96.
  return dpi > 0 ? dpi : 96;
}

HFONT CreateUiFont(const wchar_t* AFace, int APoints, bool ABold, int ADpi) {
  // A negative height asks for the character height in pixels: points times DPI over 72, rounded.
  // For example, 11 points at 144 DPI give -22.
  return CreateFontW(-MulDiv(APoints, ADpi, 72), 0, 0, 0, ABold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                     DEFAULT_PITCH | FF_SWISS, AFace);
}

namespace {
int CALLBACK NoteFontFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM AFound) {
  *reinterpret_cast<bool*>(AFound) = true;
  // Returning zero ends the enumeration at the first family found, since one match is all
  // FontInstalled needs.
  return 0;
}
}  // namespace

bool FontInstalled(const wchar_t* AFace) {
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  // The struct starts zeroed, so copying at most LF_FACESIZE - 1 characters keeps the name
  // terminated; longer names are cut.
  wcsncpy(wanted.lfFaceName, AFace, LF_FACESIZE - 1);
  bool found = false;
  const HDC dc = GetDC(nullptr);
  // With a face name set, only that family is enumerated, so the callback runs only when the
  // family exists.
  EnumFontFamiliesExW(dc, &wanted, NoteFontFound, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, dc);
  return found;
}

void ShowErrorBox(HWND AOwner, const std::wstring& AText) {
  MessageBoxW(AOwner, AText.c_str(), L"Quorvex", MB_OK | MB_ICONERROR);
}

bool AskYesNo(HWND AOwner, const std::wstring& AText, UINT AIcon) {
  return MessageBoxW(AOwner, AText.c_str(), L"Quorvex", MB_YESNO | AIcon) == IDYES;
}

void KeepLeftToRight(HWND AControl) {
  const LONG style = GetWindowLongW(AControl, GWL_EXSTYLE);
  const LONG wanted = style & ~(WS_EX_LAYOUTRTL | WS_EX_RTLREADING | WS_EX_RIGHT | WS_EX_LEFTSCROLLBAR);
  // When none of the four styles is set there is nothing to clear, so no frame recalculation or
  // repaint happens.
  if (wanted == style) return;
  SetWindowLongW(AControl, GWL_EXSTYLE, wanted);
  // The frame and scroll bars were placed for the other direction: placed again.
  SetWindowPos(AControl, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  InvalidateRect(AControl, nullptr, TRUE);
}

namespace {

// The system's accessibility properties for windows; none where it has none.
ComPtr<IAccPropServices> AccessibilityProperties() {
  // A new COM object is made on each call. When creation fails, for instance because COM is not
  // initialised on the calling thread, the callers do nothing.
  ComPtr<IAccPropServices> services;
  // mingw-w64 declares the interface without its uuid for IID_PPV_ARGS.
  if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                              reinterpret_cast<void**>(services.GetAddressOf()))))
    return nullptr;
  return services;
}

// UI Automation's LiveSetting property, which mingw-w64's headers do not have.
constexpr GUID LiveSettingProperty = {0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr LONG LivePolite = 1;
// EVENT_OBJECT_LIVEREGIONCHANGED, declared only for builds that require Windows 8; older
// systems ignore it.
constexpr DWORD LiveRegionChangedEvent = 0x8019;

}  // namespace

void SetAccessibleName(HWND AControl, const std::wstring& AName) {
  if (const ComPtr<IAccPropServices> services = AccessibilityProperties())
    services->SetHwndPropStr(AControl, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME, AName.c_str());
}

void MarkAsLiveRegion(HWND AControl) {
  const ComPtr<IAccPropServices> services = AccessibilityProperties();
  if (!services) return;
  VARIANT polite;
  VariantInit(&polite);
  polite.vt = VT_I4;
  polite.lVal = LivePolite;
  // A VT_I4 value holds no resource, so the VARIANT needs no VariantClear afterwards.
  services->SetHwndProp(AControl, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, LiveSettingProperty, polite);
}

void AnnounceLiveRegion(HWND AControl) {
  // This only raises the event; the live setting it relates to is the one MarkAsLiveRegion stored
  // for the control's client object.
  NotifyWinEvent(LiveRegionChangedEvent, AControl, OBJID_CLIENT, CHILDID_SELF);
}

namespace {

std::optional<bool>& HighContrastForTests() {
  static std::optional<bool> on;
  return on;
}

}  // namespace

std::optional<bool> SetHighContrastForTests(std::optional<bool> AOn) {
  // Hands back the previous choice so that a test can restore it afterwards.
  return std::exchange(HighContrastForTests(), AOn);
}

bool HighContrastOn() {
  // A test's choice wins over the system's; nullopt asks the system.
  if (const std::optional<bool> on = HighContrastForTests()) return *on;
  HIGHCONTRASTW contrast{};
  contrast.cbSize = sizeof contrast;
  // A failed query counts as high contrast being off.
  return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
         (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}
