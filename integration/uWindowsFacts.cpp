/*
 * Gathers the Windows version, edition and platform facts once per process into a lazily built
 * static that every accessor reads. GatherVersionInfo combines GetVersionExW, kernel32 exports
 * looked up at run time, system metrics, a registry value and, for one version only, a WMI query;
 * the version and edition codes are then derived from that record. WmiFirstText is the shared WMI
 * helper, also used for the description's caption and the BIOS serial. Virtualization detection is
 * cached in its own static, while the access check on the machine classes key is repeated on every
 * call.
 */
#include "uWindowsFacts.h"

#include <windows.h>

#include <wbemidl.h>

#include <vector>

#include "uWideText.h"
#include "uWinOwners.h"

namespace {

template <typename TFunc>
TFunc Export(const wchar_t* AModule, const char* AName) {
  // GetModuleHandleW neither loads the module nor adds a reference, so only a module already
  // loaded in the process is searched; a missing module or export yields null.
  const HMODULE module = GetModuleHandleW(AModule);
  return module ? reinterpret_cast<TFunc>(reinterpret_cast<void (*)()>(GetProcAddress(module, AName))) : nullptr;
}

// The first instance's property of a WMI query in root\cimv2 as text; empty for any
// failure, a missing instance or a value that is no text.
std::string WmiFirstText(const wchar_t* AQuery, const wchar_t* AProperty) {
  // COM is initialized for this call alone; if the thread is already in another apartment the call
  // fails, and the SUCCEEDED test at the end keeps CoUninitialize from being unbalanced.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  std::string text;
  ComPtr<IWbemLocator> locator;
  ComPtr<IWbemServices> services;
  ComPtr<IEnumWbemClassObject> found;
  ComPtr<IWbemClassObject> instance;
  BSTR root = SysAllocString(L"ROOT\\CIMV2"), language = SysAllocString(L"WQL"), query = SysAllocString(AQuery);
  ULONG count = 0;
  VARIANT value;
  VariantInit(&value);
  // The chain stops at the first failing step; Next waits up to 10000 ms for a single instance,
  // and only a non-null BSTR is taken, so a number or an empty value leaves the text empty.
  if (SUCCEEDED(CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&locator))) &&
      SUCCEEDED(locator->ConnectServer(root, nullptr, nullptr, nullptr, 0, nullptr, nullptr, &services)) &&
      SUCCEEDED(CoSetProxyBlanket(services.Get(), RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr, RPC_C_AUTHN_LEVEL_CALL,
                                  RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE)) &&
      SUCCEEDED(services->ExecQuery(language, query, WBEM_FLAG_FORWARD_ONLY | WBEM_FLAG_RETURN_IMMEDIATELY, nullptr,
                                    &found)) &&
      found->Next(10000, 1, &instance, &count) == WBEM_S_NO_ERROR && count == 1 &&
      SUCCEEDED(instance->Get(AProperty, 0, &value, nullptr, nullptr)) && value.vt == VT_BSTR && value.bstrVal)
    text = WideToUtf8(value.bstrVal);
  // Frees a BSTR that Get placed in value, and does nothing harmful on the VariantInit state.
  VariantClear(&value);
  // Given back before COM ends.
  instance.Reset();
  found.Reset();
  services.Reset();
  locator.Reset();
  SysFreeString(root);
  SysFreeString(language);
  SysFreeString(query);
  if (SUCCEEDED(com)) CoUninitialize();
  return text;
}

TWindowsVersionInfo GatherVersionInfo() {
  TWindowsVersionInfo info;
  OSVERSIONINFOEXW extended{};
  extended.dwOSVersionInfoSize = sizeof(extended);
  // The extended structure also yields service pack, suite and product type; when the system
  // refuses it, the call is repeated with the basic size and those four fields are not set here.
  if (GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&extended))) {
    info.ServicePackMajor = extended.wServicePackMajor;
    info.ServicePackMinor = extended.wServicePackMinor;
    info.SuiteMask = extended.wSuiteMask;
    info.ProductType = extended.wProductType;
  } else {
    extended = {};
    extended.dwOSVersionInfoSize = sizeof(OSVERSIONINFOW);
    GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&extended));
  }
  info.NTPlatform = extended.dwPlatformId == VER_PLATFORM_WIN32_NT;
  info.Major = extended.dwMajorVersion;
  info.Minor = extended.dwMinorVersion;
  info.Build = extended.dwBuildNumber;

  using TGetProductInfo = BOOL(WINAPI*)(DWORD, DWORD, DWORD, DWORD, PDWORD);
  // GetProductInfo exists from Vista on; on older systems the lookup yields null and ProductInfo
  // stays as initialized.
  if (const auto getProductInfo = Export<TGetProductInfo>(L"kernel32.dll", "GetProductInfo")) {
    DWORD type = 0;
    if (getProductInfo(info.Major, info.Minor, info.ServicePackMajor, info.ServicePackMinor, &type))
      info.ProductInfo = type;
  }
  using TIsWow64Process = BOOL(WINAPI*)(HANDLE, PBOOL);
  if (const auto isWow64 = Export<TIsWow64Process>(L"kernel32.dll", "IsWow64Process")) {
    BOOL wow64 = FALSE;
    // Only a successful call that reports TRUE marks 64-bit Windows, so a failed call gives false
    // like a 32-bit system.
    info.Windows64 = isWow64(GetCurrentProcess(), &wow64) && wow64;
  }
  // A 64-bit process runs on 64-bit Windows only.
  if constexpr (sizeof(void*) == 8) info.Windows64 = true;
  info.Starter = GetSystemMetrics(SM_STARTER) != 0;
  info.TabletPC = GetSystemMetrics(SM_TABLETPC) != 0;
  info.MediaCenter = GetSystemMetrics(SM_MEDIACENTER) != 0;
  info.ServerR2 = GetSystemMetrics(SM_SERVERR2) != 0;
  DWORD installed = 0, size = sizeof(installed);
  // The DWORD must exist and be nonzero; a missing key, another value type or 0 gives false.
  info.FundamentalsInstalled = RegGetValueW(HKEY_LOCAL_MACHINE, L"SYSTEM\\WPA\\Fundamentals", L"Installed",
                                            RRF_RT_REG_DWORD, nullptr, &installed, &size) == ERROR_SUCCESS &&
                               installed > 0;
  // WMI is slow to start: asked only for the one version that needs it.
  if (info.NTPlatform && info.Major == 5 && info.Minor == 2 && (info.ProductType == 2 || info.ProductType == 3))
    info.WmiOtherTypeDescription =
        !WmiFirstText(L"SELECT OtherTypeDescription FROM Win32_OperatingSystem", L"OtherTypeDescription").empty();
  return info;
}

struct TWindowsFacts {
  // Members are initialized in declaration order, so Code is computed from a finished Info and
  // Edition from both; reordering the fields would feed uninitialized values into the
  // computations.
  TWindowsVersionInfo Info = GatherVersionInfo();
  std::uint32_t Code = ComputeWindowsVersionCode(Info);
  std::uint16_t Edition = ComputeWindowsEdition(Info, Code);
};

const TWindowsFacts& Facts() {
  // Built on the first call; a function-local static is initialized once even when threads race to
  // it, so the facts are gathered only once.
  static const TWindowsFacts facts;
  return facts;
}

}  // namespace

const TWindowsVersionInfo& WindowsVersionInfo() { return Facts().Info; }
std::uint32_t WindowsVersionCode() { return Facts().Code; }
std::uint16_t WindowsEditionCode() { return Facts().Edition; }
bool IsWindows64Bit() { return Facts().Info.Windows64; }
bool WindowsIsVistaOrLater() { return WindowsVersionCode() >= WindowsVersionVista; }

std::string GetWindowsDescription() {
  const TWindowsFacts& facts = Facts();
  // Only for WindowsVersionNewer is the WMI caption asked, and since the description is not cached
  // the query runs on every call.
  const std::string caption = facts.Code == WindowsVersionNewer
                                  ? WmiFirstText(L"SELECT Caption FROM Win32_OperatingSystem", L"Caption")
                                  : std::string();
  return WindowsDescription(WindowsProductName(facts.Info, facts.Code, facts.Edition, caption), facts.Info);
}

TVirtualization DetectVirtualization(std::string& AWineVersion) {
  struct TFound {
    TVirtualization Kind = virNone;
    std::string WineVersion;
  };
  // The lambda runs once per process; later calls only copy the kept result out.
  static const TFound found = [] {
    TFound result;
    if (const HMODULE ntdll = LoadLibraryW(L"ntdll.dll")) {
      using TWineGetVersion = const char*(CDECL*)();
      const auto wineVersion = reinterpret_cast<TWineGetVersion>(
          reinterpret_cast<void (*)()>(GetProcAddress(ntdll, "wine_get_version")));
      // Either export marks virWine; only wine_get_version supplies a version string, copied
      // before FreeLibrary releases the reference LoadLibraryW took, so the other export leaves
      // WineVersion empty.
      if (wineVersion) {
        result.Kind = virWine;
        if (const char* version = wineVersion()) result.WineVersion = version;
      } else if (GetProcAddress(ntdll, "wine_nt_to_unix_file_name")) {
        result.Kind = virWine;
      }
      FreeLibrary(ntdll);
      if (result.Kind == virWine) return result;
    }
    std::string serial = WmiFirstText(L"SELECT * FROM Win32_BIOS", L"SerialNumber");
    // Lowercases ASCII letters so the substring tests match the serial in any letter case; an
    // empty serial from a failed query matches nothing and falls through to the registry test.
    for (char& c : serial) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (serial.find("vmware") != std::string::npos) {
      result.Kind = virVMware;
    } else if (serial.find("parallels") != std::string::npos) {
      result.Kind = virParallels;
    } else {
      HKEY key = nullptr;
      if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Virtual Machine\\Guest\\Parameters", 0, KEY_READ,
                        &key) == ERROR_SUCCESS) {
        // Any one of the three values marks virMicrosoft; only their existence is queried, not
        // their data.
        for (const wchar_t* name : {L"HostName", L"VirtualMachineName", L"PhysicalHostNameFullyQualified"})
          if (RegQueryValueExW(key, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS) result.Kind = virMicrosoft;
        RegCloseKey(key);
      }
    }
    return result;
  }();
  AWineVersion = found.WineVersion;
  return found.Kind;
}

bool MachineClassesWritable() {
  HKEY key = nullptr;
  // READ_CONTROL is all that reading the security descriptor needs; a missing key or refused open
  // gives false.
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Classes", 0, READ_CONTROL, &key) != ERROR_SUCCESS) return false;
  constexpr SECURITY_INFORMATION parts = OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
  DWORD size = 0;
  // With a null buffer the call only reports the needed size; the second call reads into a buffer
  // of that size.
  RegGetKeySecurity(key, parts, nullptr, &size);
  std::vector<BYTE> descriptor(size);
  const bool read = size > 0 && RegGetKeySecurity(key, parts, descriptor.data(), &size) == ERROR_SUCCESS;
  RegCloseKey(key);
  if (!read) return false;

  constexpr DWORD tokenAccess = TOKEN_QUERY | TOKEN_DUPLICATE | TOKEN_IMPERSONATE;
  HANDLE token = nullptr;
  // The thread's token is used when the thread impersonates, otherwise the process token;
  // OpenAsSelf TRUE opens it with the process's own rights.
  if (!OpenThreadToken(GetCurrentThread(), tokenAccess, TRUE, &token) &&
      !OpenProcessToken(GetCurrentProcess(), tokenAccess, &token))
    return false;
  // AccessCheck wants an impersonation token.
  HANDLE impersonation = nullptr;
  const bool duplicated = DuplicateToken(token, SecurityImpersonation, &impersonation);
  CloseHandle(token);
  if (!duplicated) return false;
  // Maps generic rights in the descriptor to key rights for AccessCheck; wanted holds no generic
  // bits, so MapGenericMask leaves it as it is.
  GENERIC_MAPPING mapping{KEY_READ, KEY_WRITE, KEY_EXECUTE, KEY_ALL_ACCESS};
  DWORD wanted = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | READ_CONTROL;
  MapGenericMask(&wanted, &mapping);
  PRIVILEGE_SET privileges{};
  DWORD privilegesSize = sizeof(privileges), granted = 0;
  BOOL allowed = FALSE;
  const bool checked = AccessCheck(descriptor.data(), impersonation, wanted, &mapping, &privileges, &privilegesSize,
                                   &granted, &allowed);
  CloseHandle(impersonation);
  // Both the call and the grant must succeed, so a failed AccessCheck gives false rather than an
  // answer.
  return checked && allowed;
}
