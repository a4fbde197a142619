// Native NT names through ntdll, disk geometry of a handle, and the volume list.

#include "NxLib.NT.FileSystem.h"

#include <windows.h>
#include <winioctl.h>

#include <cstdint>
#include <initializer_list>

#include "NxLib.NT.Api.h"
#include "uWin32Path.h"

namespace {

// The open that sizes a name: read-data access, others may read and write, never a folder.
HANDLE OpenForSize(const std::string& AName) {
  // The non-directory option makes the open fail on a folder, so NtFileSize returns -1 for a
  // folder instead of a size.
  return NtOpenByName(AName, NT_FILE_READ_DATA, NT_FILE_SHARE_READ | NT_FILE_SHARE_WRITE,
                      NT_FILE_NON_DIRECTORY_FILE);
}

// Queries the attributes by name without opening a handle; the result is false when the table is
// missing or the name is empty or too long.
bool QueryAttributes(const std::string& AName, FILE_BASIC_INFORMATION& AInfo) {
  const TNxNtApi* api = NtApi();
  TNxNtObjectName name(AName);
  if (!api || !name.IsValid()) return false;
  return NtSucceeded(api->NtQueryAttributesFile(name.Attributes(), &AInfo));
}

void NtCloseHandle(HANDLE AHandle) {
  // Does nothing without the table, though a handle from NtOpenByName can only exist when the
  // table was present.
  if (const TNxNtApi* api = NtApi()) api->NtClose(AHandle);
}

std::vector<std::string> MultiStringToList(const wchar_t* AText) {
  std::vector<std::string> list;
  // Walks a list of strings that ends with an empty one: each step skips a string and its
  // terminator. For example, "A\0BC\0\0" yields "A" and "BC".
  for (const wchar_t* p = AText; *p; p += wcslen(p) + 1) list.push_back(WideToUtf8(p));
  return list;
}

std::vector<std::string> VolumeMountPaths(const std::wstring& AVolumeName) {
  // Starts with MAX_PATH+1 units; on ERROR_MORE_DATA the buffer takes the reported size and the
  // call is retried.
  std::wstring buffer(MAX_PATH + 1, L'\0');
  for (;;) {
    DWORD needed = 0;
    if (GetVolumePathNamesForVolumeNameW(AVolumeName.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()),
                                         &needed)) {
      buffer.push_back(L'\0');  // the list ends with an empty string even if the system wrote it short
      return MultiStringToList(buffer.c_str());
    }
    // Gives up on any other error, or when the reported size would not enlarge the buffer, so the
    // loop cannot repeat without progress.
    if (GetLastError() != ERROR_MORE_DATA || needed <= buffer.size()) return {};
    buffer.assign(needed, L'\0');
  }
}

}  // namespace

bool NtPathExists(const std::string& AName, bool AOpen) {
  // Without AOpen only the attributes are queried, and that succeeds for folders as well. With
  // AOpen the name must also open for reading under read and write sharing, and the handle is
  // closed again at once.
  if (!AOpen) {
    FILE_BASIC_INFORMATION info{};
    return QueryAttributes(AName, info);
  }
  const HANDLE handle = NtOpenByName(AName, NT_FILE_READ_DATA, NT_FILE_SHARE_READ | NT_FILE_SHARE_WRITE, 0);
  if (handle == INVALID_HANDLE_VALUE) return false;
  NtCloseHandle(handle);
  return true;
}

bool NtIsDirectory(const std::string& AName) {
  FILE_BASIC_INFORMATION info{};
  return QueryAttributes(AName, info) && (info.FileAttributes & NX_FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::int64_t NtFileSize(const std::string& AName) {
  const HANDLE handle = OpenForSize(AName);
  if (handle == INVALID_HANDLE_VALUE) return -1;
  // The handle is closed whatever the sizing returned.
  const std::int64_t size = NtFileSizeByHandle(reinterpret_cast<TNxNativeHandle>(handle));
  NtCloseHandle(handle);
  return size;
}

std::int64_t NtFileSizeByHandle(TNxNativeHandle AHandle) {
  const TNxNtApi* api = NtApi();
  // Rejects both the invalid value and 0 as handles.
  if (!api || AHandle == InvalidNativeHandle || AHandle == 0) return -1;
  const HANDLE handle = reinterpret_cast<HANDLE>(AHandle);
  IO_STATUS_BLOCK status{};
  FILE_STANDARD_INFORMATION info{};
  const NTSTATUS result = api->NtQueryInformationFile(handle, &status, &info, sizeof(info), FileStandardInformation);
  if (NtSucceeded(result)) return info.EndOfFile.QuadPart;
  // Disks and volumes have no end of file; their geometry tells the size.
  std::int64_t size = -1;
  // Only the invalid-device-request status falls back to the geometry; any other failure gives -1.
  if (result == NX_STATUS_INVALID_DEVICE_REQUEST && DiskGeometrySize(AHandle, size)) return size;
  return -1;
}

bool NtDiskGeometrySize(const std::string& AName, std::int64_t& ASize) {
  const HANDLE handle = OpenForSize(AName);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool ok = DiskGeometrySize(reinterpret_cast<TNxNativeHandle>(handle), ASize);
  NtCloseHandle(handle);
  return ok;
}

bool DiskGeometrySize(TNxNativeHandle AHandle, std::int64_t& ASize) {
  if (AHandle == InvalidNativeHandle || AHandle == 0) return false;
  DISK_GEOMETRY geometry{};
  DWORD returned = 0;
  if (!DeviceIoControl(reinterpret_cast<HANDLE>(AHandle), IOCTL_DISK_GET_DRIVE_GEOMETRY, nullptr, 0, &geometry,
                       sizeof(geometry), &returned, nullptr))
    return false;
  // A negative cylinder count is rejected before the unsigned conversion could turn it into a huge
  // value.
  if (geometry.Cylinders.QuadPart < 0) return false;
  // Checked, so that a device reporting nonsense cannot wrap into a wrong size.
  std::uint64_t size = static_cast<std::uint64_t>(geometry.Cylinders.QuadPart);
  // Example: 1000 cylinders × 255 tracks × 63 sectors × 512 bytes gives 8,225,280,000 bytes.
  for (const std::uint64_t factor : {static_cast<std::uint64_t>(geometry.TracksPerCylinder),
                                     static_cast<std::uint64_t>(geometry.SectorsPerTrack),
                                     static_cast<std::uint64_t>(geometry.BytesPerSector)})
    if (__builtin_mul_overflow(size, factor, &size)) return false;
  // A product can fit in 64 unsigned bits yet exceed the signed range, so it is refused to keep
  // the result non-negative.
  if (size > static_cast<std::uint64_t>(INT64_MAX)) return false;
  ASize = static_cast<std::int64_t>(size);
  return true;
}

void TNxDriveList::Refresh() {
  // The list is cleared first, so a failed enumeration leaves it empty rather than stale.
  FVolumeList.clear();
  wchar_t volume[MAX_PATH] = {};
  const HANDLE search = FindFirstVolumeW(volume, MAX_PATH);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring full = volume;
    if (full.size() <= 5 || full.compare(0, 4, L"\\\\?\\") != 0 || full.back() != L'\\') continue;
    const std::wstring name = full.substr(4, full.size() - 5);
    wchar_t device[MAX_PATH] = {};
    // A volume with no device mapping is left out of the list.
    if (QueryDosDeviceW(name.c_str(), device, MAX_PATH) == 0) continue;
    TNxVolumeNameInfo info;
    info.FDeviceName = WideToUtf8(device);
    info.FVolumeName = WideToUtf8(name);
    // The mount paths are looked up with the full name, trailing backslash included.
    info.FPath = VolumeMountPaths(full);
    FVolumeList.push_back(std::move(info));
  } while (FindNextVolumeW(search, volume, MAX_PATH));
  FindVolumeClose(search);
}
