#include "uWindowsFacts.h"

#include <windows.h>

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
