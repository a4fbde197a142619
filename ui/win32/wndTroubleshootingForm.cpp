#include "wndTroubleshootingForm.h"


#include <commctrl.h>

#include <algorithm>
#include <memory>

#include "uCommonUtils.h"
#include "uContextMenuRegistration.h"
#include "uDialogParts.h"
#include "uSettingsStore.h"
#include "uSystemIntegration.h"
#include "uTranslation.h"
#include "uWin32Ui.h"
#include "uWindowsFacts.h"

using namespace TroubleshootingFormIds;

namespace {

enum : int { StrTroubleshooting = 125, StrCopyToClipboard = 333 };

constexpr char ProgramFileVersion[] = "2.8.2.0";

std::string BuildTimeText(const std::string& AFile) {
  const std::uint32_t seconds = ReadBuildTimestamp(AFile);
  return seconds == 0 ? std::string() : WideToUtf8(FormatUnixTime(seconds));
}

// The four numbers of the fixed file version joined by dots; empty without one.
std::string FileVersionText(const std::string& AFile) {
  const std::wstring file = Utf8ToWide(AFile);
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &handle);
  if (size == 0) return {};
  std::vector<BYTE> data(size);
  VS_FIXEDFILEINFO* info = nullptr;
  UINT length = 0;
  if (!GetFileVersionInfoW(file.c_str(), 0, size, data.data()) ||
      !VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &length) || !info ||
      length < sizeof(VS_FIXEDFILEINFO))
    return {};
  return std::to_string(HIWORD(info->dwFileVersionMS)) + "." + std::to_string(LOWORD(info->dwFileVersionMS)) + "." +
         std::to_string(HIWORD(info->dwFileVersionLS)) + "." + std::to_string(LOWORD(info->dwFileVersionLS));
}

TExtensionFileFacts ExtensionFile(bool APresent, const char* AName) {
  TExtensionFileFacts facts;
  facts.Present = APresent;
  if (!APresent) return facts;
  const std::string file = ProgramFolder() + AName;
  facts.Version = FileVersionText(file);
  facts.BuildTime = BuildTimeText(file);
  return facts;
}

bool InBuiltInGroup(WELL_KNOWN_SID_TYPE AGroup) {
  BYTE sid[SECURITY_MAX_SID_SIZE];
  DWORD size = sizeof(sid);
  BOOL member = FALSE;
  // Without a token CheckTokenMembership asks the thread's, else the process's.
  return CreateWellKnownSid(AGroup, nullptr, sid, &size) && CheckTokenMembership(nullptr, sid, &member) && member;
}

void ReadAccount(TTroubleshootingFacts& AFacts) {
  TAccountFacts account;
  HANDLE token = nullptr;
  if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
    TOKEN_ELEVATION_TYPE elevation{};
    DWORD size = 0;
    if (GetTokenInformation(token, TokenElevationType, &elevation, sizeof(elevation), &size))
      account.ElevationType = static_cast<int>(elevation);
    GetTokenInformation(token, TokenIntegrityLevel, nullptr, 0, &size);
    if (size > 0) {
      std::vector<BYTE> label(size);
      if (GetTokenInformation(token, TokenIntegrityLevel, label.data(), size, &size)) {
        const PSID sid = reinterpret_cast<TOKEN_MANDATORY_LABEL*>(label.data())->Label.Sid;
        const UCHAR count = *GetSidSubAuthorityCount(sid);
        if (count > 0) AFacts.IntegrityLevel = *GetSidSubAuthority(sid, count - 1u);
      }
    }
    CloseHandle(token);
  }
  account.Administrators = InBuiltInGroup(WinBuiltinAdministratorsSid);
  account.PowerUsers = InBuiltInGroup(WinBuiltinPowerUsersSid);
  account.Users = InBuiltInGroup(WinBuiltinUsersSid);
  account.Guests = InBuiltInGroup(WinBuiltinGuestsSid);
  AFacts.AccountType = AccountTypeText(account);
}

void ReadDep(TTroubleshootingFacts& AFacts) {
  using TGetProcessDEPPolicy = BOOL(WINAPI*)(HANDLE, LPDWORD, PBOOL);
  const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  const auto getPolicy = kernel ? reinterpret_cast<TGetProcessDEPPolicy>(reinterpret_cast<void (*)()>(
                                      GetProcAddress(kernel, "GetProcessDEPPolicy")))
                                : nullptr;
  DWORD flags = 0;
  BOOL permanent = FALSE;
  if (!getPolicy || !getPolicy(GetCurrentProcess(), &flags, &permanent)) return;
  AFacts.DepEnabled = (flags & PROCESS_DEP_ENABLE) != 0;
  AFacts.DepPermanent = permanent != FALSE;
}

class TTroubleshootingForm final : public TDialogForm {
 public:
  // Freed with the window, after its controls.
  ~TTroubleshootingForm() override {
    if (FFont) DeleteObject(FFont);
  }

 private:
  INT_PTR Handle(UINT AMsg, WPARAM AWParam, LPARAM ALParam) override {
    switch (AMsg) {
      case WM_INITDIALOG: OnInit(); return FALSE;
      case WM_COMMAND:
        if (LOWORD(AWParam) == IDCANCEL) EndForm(IDCANCEL);
        if (LOWORD(AWParam) == IdCopy && HIWORD(AWParam) == BN_CLICKED)
          CopyTextToClipboard(FWindow, ControlText(GetDlgItem(FWindow, IdReport)));
        return TRUE;
      case WM_CTLCOLORSTATIC:
        // The read-only report reads as a document, on the window colour.
        if (reinterpret_cast<HWND>(ALParam) == GetDlgItem(FWindow, IdReport)) {
          SetBkColor(reinterpret_cast<HDC>(AWParam), GetSysColor(COLOR_WINDOW));
          return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_WINDOW));
        }
        return FALSE;
      case WM_SIZE: Layout(); return TRUE;
      case WM_GETMINMAXINFO:
        reinterpret_cast<MINMAXINFO*>(ALParam)->ptMinTrackSize = {Scale(488, FDpi), Scale(280, FDpi)};
        return TRUE;
      default: return FALSE;
    }
  }

  void OnInit() {
    FDpi = WindowDpi(FWindow);
    FFont = CreateUiFont(L"Segoe UI", 9, false, FDpi);
    SetWindowTextW(FWindow, UiText(StrTroubleshooting).c_str());
    const HWND report = CreateControl(FWindow, WC_EDITW, IdReport,
                                      WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_READONLY |
                                          ES_AUTOVSCROLL,
                                      FFont, WS_EX_CLIENTEDGE);
    const HWND copy = CreateControl(FWindow, L"BUTTON", IdCopy, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, FFont);
    SetWindowTextW(copy, UiText(StrCopyToClipboard).c_str());
    SetWindowTextW(report, Utf8ToWide(TroubleshootingText(BuildTroubleshootingReport())).c_str());
    SetClientSize(FWindow, Scale(482, FDpi), Scale(255, FDpi));
    CentreWindow(FWindow, GetWindow(FWindow, GW_OWNER));
    // The report unselected: Copy takes all of it anyway.
    SetFocus(copy);
  }

  void Layout() {
    RECT client{};
    GetClientRect(FWindow, &client);
    const auto s = [this](int AValue) { return Scale(AValue, FDpi); };
    const HWND copy = GetDlgItem(FWindow, IdCopy);
    const int buttonWidth = std::max(s(120), TextWidth(copy, ControlText(copy)) + s(24));
    MoveWindow(GetDlgItem(FWindow, IdReport), s(8), s(8), client.right - s(16), client.bottom - s(49), TRUE);
    MoveWindow(copy, s(8), client.bottom - s(33), buttonWidth, s(25), TRUE);
  }

  HFONT FFont = nullptr;
  int FDpi = 96;
};

constexpr DWORD TroubleshootingStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME;

}  // namespace

TTroubleshootingFacts GatherTroubleshootingFacts() {
  TTroubleshootingFacts facts;
  facts.WindowsDescription = GetWindowsDescription();
  facts.BootMode = GetSystemMetrics(SM_CLEANBOOT);
  facts.Virtualization = DetectVirtualization(facts.WineVersion);
  facts.ProgramFile = ProgramPath();
  facts.ProcessId = GetCurrentProcessId();
  facts.FileVersion = ProgramFileVersion;
  facts.BuildTime = BuildTimeText(ProgramPath());
  facts.Portable = IsPortable();
  facts.Installed = IsInstalledByInstaller();
  ReadAccount(facts);
  ReadDep(facts);
  facts.Menu32 = ExtensionFile(ContextMenuDllExists(), ContextMenuDllName);
  facts.Menu64 = ExtensionFile(ContextMenu64DllExists(), ContextMenu64DllName);
  return facts;
}

std::vector<std::string> BuildTroubleshootingReport() { return TroubleshootingReport(GatherTroubleshootingFacts()); }

void ShowTroubleshootingForm(HWND AOwner) {
  TDialogForm::RunModal(std::make_unique<TTroubleshootingForm>(), AOwner, TroubleshootingStyle, LanguageLayoutStyle());
}

HWND CreateTroubleshootingForm(HWND AOwner) {
  return TDialogForm::CreateModeless(std::make_unique<TTroubleshootingForm>(), AOwner, TroubleshootingStyle,
                                     LanguageLayoutStyle());
}
