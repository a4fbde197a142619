#include "uWindowsFacts.h"

#include <windows.h>

#include <vector>

bool ProcessIsWow64() {
  using TIsWow64Process = BOOL(WINAPI*)(HANDLE, PBOOL);
  // Looked up: systems without WOW64 lack the export.
  const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  const auto isWow64 = kernel ? reinterpret_cast<TIsWow64Process>(reinterpret_cast<void (*)()>(
                                    GetProcAddress(kernel, "IsWow64Process")))
                              : nullptr;
  BOOL wow64 = FALSE;
  return isWow64 && isWow64(GetCurrentProcess(), &wow64) && wow64;
}

bool WindowsIsVistaOrLater() {
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof(info);
  return GetVersionExW(&info) && info.dwPlatformId == VER_PLATFORM_WIN32_NT && info.dwMajorVersion >= 6;
}

bool MachineClassesWritable() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Classes", 0, READ_CONTROL, &key) != ERROR_SUCCESS) return false;
  constexpr SECURITY_INFORMATION parts = OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
  DWORD size = 0;
  RegGetKeySecurity(key, parts, nullptr, &size);
  std::vector<BYTE> descriptor(size);
  const bool read = size > 0 && RegGetKeySecurity(key, parts, descriptor.data(), &size) == ERROR_SUCCESS;
  RegCloseKey(key);
  if (!read) return false;

  constexpr DWORD tokenAccess = TOKEN_QUERY | TOKEN_DUPLICATE | TOKEN_IMPERSONATE;
  HANDLE token = nullptr;
  if (!OpenThreadToken(GetCurrentThread(), tokenAccess, TRUE, &token) &&
      !OpenProcessToken(GetCurrentProcess(), tokenAccess, &token))
    return false;
  // AccessCheck wants an impersonation token.
  HANDLE impersonation = nullptr;
  const bool duplicated = DuplicateToken(token, SecurityImpersonation, &impersonation);
  CloseHandle(token);
  if (!duplicated) return false;
  GENERIC_MAPPING mapping{KEY_READ, KEY_WRITE, KEY_EXECUTE, KEY_ALL_ACCESS};
  DWORD wanted = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | READ_CONTROL;
  MapGenericMask(&wanted, &mapping);
  PRIVILEGE_SET privileges{};
  DWORD privilegesSize = sizeof(privileges), granted = 0;
  BOOL allowed = FALSE;
  const bool checked = AccessCheck(descriptor.data(), impersonation, wanted, &mapping, &privileges, &privilegesSize,
                                   &granted, &allowed);
  CloseHandle(impersonation);
  return checked && allowed;
}
