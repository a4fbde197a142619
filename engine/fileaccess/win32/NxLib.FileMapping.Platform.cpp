/*
 * Windows form of the mapping primitives: handles travel as integers, files open through long-path
 * names, and mappings and views come from CreateFileMappingW and MapViewOfFile, with 64-bit sizes
 * and offsets split into high and low DWORDs.
 */
#include "NxLib.FileMapping.Platform.h"

#include <windows.h>

#include "uWin32Path.h"

namespace NxMapping {

namespace {
HANDLE AsHandle(TNxNativeHandle AHandle) { return reinterpret_cast<HANDLE>(AHandle); }
TNxNativeHandle AsNative(HANDLE AHandle) {
  // CreateFileMappingW fails with a null handle, turned into -1 here; CreateFileW's
  // INVALID_HANDLE_VALUE already converts to -1.
  return AHandle ? reinterpret_cast<TNxNativeHandle>(AHandle) : InvalidNativeHandle;
}
}  // namespace

std::uint32_t ReadAllocationGranularity() {
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  // A zero granularity falls back to 64 KiB.
  return info.dwAllocationGranularity ? info.dwAllocationGranularity : 65536;
}

TNxNativeHandle OpenFile(const std::string& AFileName, std::uint32_t ADesiredAccess, std::uint32_t AShareMode,
                         std::uint32_t ACreateDisposition, std::uint32_t AFlagsAndAttributes,
                         void* ASecurityAttributes) {
  if (AFileName.empty()) return InvalidNativeHandle;
  return AsNative(CreateFileW(Win32LongPath(AFileName).c_str(), ADesiredAccess, AShareMode,
                              static_cast<LPSECURITY_ATTRIBUTES>(ASecurityAttributes), ACreateDisposition,
                              AFlagsAndAttributes, nullptr));
}

void CloseFile(TNxNativeHandle AHandle) { CloseHandle(AsHandle(AHandle)); }

std::int64_t FileSize(TNxNativeHandle AHandle) {
  LARGE_INTEGER size{};
  return GetFileSizeEx(AsHandle(AHandle), &size) ? size.QuadPart : -1;
}

TNxNativeHandle CreateMapping(TNxNativeHandle AFile, std::uint32_t AProtect, const std::string& AName,
                              void* AAttributes, std::int64_t AMaximumSize) {
  const std::wstring name = Utf8ToWide(AName);
  // For example 0x100000000 (4 GiB) splits into high 1 and low 0; a maximum size of 0 with a file
  // maps the whole file.
  const auto size = static_cast<std::uint64_t>(AMaximumSize);
  return AsNative(CreateFileMappingW(AsHandle(AFile), static_cast<LPSECURITY_ATTRIBUTES>(AAttributes), AProtect,
                                     static_cast<DWORD>(size >> 32), static_cast<DWORD>(size & 0xFFFFFFFFu),
                                     name.empty() ? nullptr : name.c_str()));
}

void CloseMapping(TNxNativeHandle AMapping) { CloseHandle(AsHandle(AMapping)); }

// Protection is fixed by the mapping itself, so only the desired access is passed to the view.
void* MapView(TNxNativeHandle AMapping, std::uint32_t, std::uint32_t ADesiredAccess, std::int64_t AOffset,
              std::size_t ASize) {
  const auto offset = static_cast<std::uint64_t>(AOffset);
  return MapViewOfFile(AsHandle(AMapping), ADesiredAccess, static_cast<DWORD>(offset >> 32),
                       static_cast<DWORD>(offset & 0xFFFFFFFFu), ASize);
}

// UnmapViewOfFile releases the whole view by its base address, so the size is not needed.
void UnmapView(void* ABase, std::size_t) { UnmapViewOfFile(ABase); }

}  // namespace NxMapping
