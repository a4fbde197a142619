/*
 * Collects facts about Windows, this process and its account, DEP, and the 32- and 64-bit
 * context-menu files beside the program. It turns them into report lines and shows them in a
 * read-only multi-line edit with a Copy button. The facts are read once, when OnInit fills the
 * edit. The helpers read a file's build timestamp and its fixed version resource, and skip both
 * for extension files that are absent.
 */
#include "wndTroubleshootingForm.h"


#include <commctrl.h>

#include <algorithm>
#include <memory>

#include "uCommonUtils.h"
#include "uContextMenuRegistration.h"
#include "uDialogBase.h"
#include "uDialogParts.h"
#include "uProductInfo.h"
#include "uSettingsStore.h"
#include "uSystemIntegration.h"
#include "uTranslation.h"
#include "uTextIds.h"
#include "uWin32Ui.h"
#include "uWindowsFacts.h"

using namespace TroubleshootingFormIds;

namespace {

// Empty when the file yields no timestamp (zero).
std::string BuildTimeText(const std::string& AFile) {
  const std::uint32_t seconds = ReadBuildTimestamp(AFile);
  return seconds == 0 ? std::string() : WideToUtf8(FormatUnixTime(seconds));
}

// The four numbers of the fixed file version joined by dots; empty without one.
std::string FileVersionText(const std::string& AFile) {
  const std::wstring file = Utf8ToWide(AFile);
  DWORD handle = 0;
  // Zero when the file is missing or has no version resource, and the text is then empty.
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
  // The extension files are looked for in the program's own folder.
  const std::string file = ProgramFolder() + AName;
  facts.Version = FileVersionText(file);
  facts.BuildTime = BuildTimeText(file);
  return facts;
}

bool InBuiltInGroup(WELL_KNOWN_SID_TYPE AGroup) {
  // SECURITY_MAX_SID_SIZE fits any SID; if creating it or checking it fails, the answer is false.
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
    // This first call, with no buffer, only learns the size the label needs.
    GetTokenInformation(token, TokenIntegrityLevel, nullptr, 0, &size);
    if (size > 0) {
      std::vector<BYTE> label(size);
      if (GetTokenInformation(token, TokenIntegrityLevel, label.data(), size, &size)) {
        const PSID sid = reinterpret_cast<TOKEN_MANDATORY_LABEL*>(label.data())->Label.Sid;
        const UCHAR count = *GetSidSubAuthorityCount(sid);
        // The last sub-authority of the label SID is the integrity level; it stays unset when
        // there is none.
        if (count > 0) AFacts.IntegrityLevel = *GetSidSubAuthority(sid, count - 1u);
      }
    }
    CloseHandle(token);
  }
  // These checks use the thread or process token on their own, not the handle closed above.
  account.Administrators = InBuiltInGroup(WinBuiltinAdministratorsSid);
  account.PowerUsers = InBuiltInGroup(WinBuiltinPowerUsersSid);
  account.Users = InBuiltInGroup(WinBuiltinUsersSid);
  account.Guests = InBuiltInGroup(WinBuiltinGuestsSid);
  AFacts.AccountType = AccountTypeText(account);
}

void ReadDep(TTroubleshootingFacts& AFacts) {
  using TGetProcessDEPPolicy = BOOL(WINAPI*)(HANDLE, LPDWORD, PBOOL);
  // Looked up at run time, so the program still loads where kernel32 does not export it; the DEP
  // fields then keep their defaults.
  const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  const auto getPolicy = kernel ? reinterpret_cast<TGetProcessDEPPolicy>(reinterpret_cast<void (*)()>(
                                      GetProcAddress(kernel, "GetProcessDEPPolicy")))
                                : nullptr;
  DWORD flags = 0;
  BOOL permanent = FALSE;
  if (!getPolicy || !getPolicy(GetCurrentProcess(), &flags, &permanent)) return;
  // Only the enable flag is read; permanence comes separately from the second out value.
  AFacts.DepEnabled = (flags & PROCESS_DEP_ENABLE) != 0;
  AFacts.DepPermanent = permanent != FALSE;
}

class TTroubleshootingForm final : public TDialogBase {
 public:
  TTroubleshootingForm() : TDialogBase(StrTroubleshooting, 488, 280, {.ClientWidth = 482, .ClientHeight = 255}) {}

 protected:
  void OnInit() override {
    // The report is gathered here, so it shows the state at the moment the window opens.
    Control(WC_EDITW, IdReport, WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
            Utf8ToWide(TroubleshootingText(BuildTroubleshootingReport())), WS_EX_CLIENTEDGE);
    const HWND copy = Control(L"BUTTON", IdCopy, WS_TABSTOP | BS_PUSHBUTTON, UiText(StrCopyToClipboard));
    // The report unselected: Copy takes all of it anyway.
    SetFirstFocus(copy);
  }

  void OnLayout(int AWidth, int AHeight) override {
    const HWND copy = GetDlgItem(FWindow, IdCopy);
    // At least 120 scaled units, wider when a translated caption needs it.
    const int buttonWidth = std::max(S(120), TextWidth(copy, WindowText(copy)) + S(24));
    // The report's height leaves room for an 8 gap, the 25-high button and an 8 margin: it ends at
    // AHeight - 41, and the button spans AHeight - 33 to AHeight - 8.
    MoveWindow(GetDlgItem(FWindow, IdReport), S(8), S(8), AWidth - S(16), AHeight - S(49), TRUE);
    MoveWindow(copy, S(8), AHeight - S(33), buttonWidth, S(25), TRUE);
  }

  void OnCommand(int AId, int ACode, HWND) override {
    // The whole text is copied, whatever is selected.
    if (AId == IdCopy && ACode == BN_CLICKED) CopyTextToClipboard(FWindow, WindowText(GetDlgItem(FWindow, IdReport)));
  }

  bool OnMessage(UINT AMsg, WPARAM AWParam, LPARAM ALParam, LRESULT& AResult) override {
    // The read-only report reads as a document, on the window colour.
    if (AMsg != WM_CTLCOLORSTATIC || reinterpret_cast<HWND>(ALParam) != GetDlgItem(FWindow, IdReport)) return false;
    SetBkColor(reinterpret_cast<HDC>(AWParam), GetSysColor(COLOR_WINDOW));
    AResult = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    return true;
  }
};

}  // namespace

TTroubleshootingFacts GatherTroubleshootingFacts() {
  TTroubleshootingFacts facts;
  facts.WindowsDescription = GetWindowsDescription();
  facts.BootMode = GetSystemMetrics(SM_CLEANBOOT);
  facts.Virtualization = DetectVirtualization(facts.WineVersion);
  facts.ProgramFile = ProgramPath();
  facts.ProcessId = GetCurrentProcessId();
  // The version comes from the product constant, while the build time is read from the running
  // file.
  facts.FileVersion = ProductFileVersion;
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
  TTroubleshootingForm form;
  form.ShowModal(AOwner);
}

HWND CreateTroubleshootingForm(HWND AOwner) {
  return TDialogBase::CreateOwned(std::make_unique<TTroubleshootingForm>(), AOwner);
}
