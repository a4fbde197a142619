// Streams over the Win32 file API and over the native NT API.

#include "NxLib.Stream.h"

#include <windows.h>

#include "NxLib.NT.Api.h"
#include "NxLib.NT.FileSystem.h"
#include "uWin32Path.h"

namespace {

// Converts the stream's opaque handle to a HANDLE for the Win32 and ntdll calls; AsNative does the
// reverse.
HANDLE AsHandle(TNxNativeHandle AHandle) { return reinterpret_cast<HANDLE>(AHandle); }
TNxNativeHandle AsNative(HANDLE AHandle) { return reinterpret_cast<TNxNativeHandle>(AHandle); }

// One transfer moves at most what a DWORD counts.
DWORD TransferCount(std::int64_t ACount) {
  // Example: a 5 GiB request moves at most 4,294,967,295 bytes in one call, and callers see the
  // shorter count.
  return ACount > static_cast<std::int64_t>(MAXDWORD) ? MAXDWORD : static_cast<DWORD>(ACount);
}

HANDLE OpenFileByMode(const std::string& AFileName, std::uint16_t AMode) {
  const std::wstring name = Win32LongPath(AFileName);
  // The create bits override the access and share bits: the file is opened for reading and
  // writing, unshared, and truncated or created.
  if ((AMode & fmCreate) == fmCreate)
    return CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
  DWORD access = 0;
  // The low two bits choose the access; any other value fails the open.
  switch (AMode & 0x3) {
    case fmOpenRead: access = GENERIC_READ; break;
    case fmOpenWrite: access = GENERIC_WRITE; break;
    case fmOpenReadWrite: access = GENERIC_READ | GENERIC_WRITE; break;
    default: return INVALID_HANDLE_VALUE;
  }
  DWORD share = 0;
  // Bits 4 to 7 choose the sharing.
  switch (AMode & 0xF0) {
    case fmShareDenyWrite: share = FILE_SHARE_READ; break;
    case fmShareDenyNone: share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    default: share = 0; break;  // exclusive, and any word we do not know
  }
  return CreateFileW(name.c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

TNxFileStream::TNxFileStream(const std::string& AFileName, std::uint16_t AMode, std::uint32_t)
    : FFileName(AFileName), FHandle(AsNative(OpenFileByMode(AFileName, AMode))) {
  // A null handle is normalised, so that only InvalidNativeHandle marks a failed open.
  if (FHandle == 0) FHandle = InvalidNativeHandle;
}

TNxFileStream::~TNxFileStream() {
  if (IsOpen()) CloseHandle(AsHandle(FHandle));
}

std::int64_t TNxFileStream::Read(void* ABuffer, std::int64_t ACount) {
  if (!IsOpen() || !ABuffer || ACount <= 0) return 0;
  DWORD done = 0;
  // A failed read returns 0, the same as the end of the file.
  if (!ReadFile(AsHandle(FHandle), ABuffer, TransferCount(ACount), &done, nullptr)) return 0;
  return done;
}

std::int64_t TNxFileStream::Write(const void* ABuffer, std::int64_t ACount) {
  if (!IsOpen() || !ABuffer || ACount <= 0) return 0;
  DWORD done = 0;
  if (!WriteFile(AsHandle(FHandle), ABuffer, TransferCount(ACount), &done, nullptr)) return 0;
  return done;
}

std::int64_t TNxFileStream::Seek(std::int64_t AOffset, TNxSeekOrigin AOrigin) {
  if (!IsOpen()) return 0;
  // Any origin other than the beginning or the current position counts as the end.
  const DWORD method = AOrigin == soBeginning ? FILE_BEGIN : AOrigin == soCurrent ? FILE_CURRENT : FILE_END;
  LARGE_INTEGER distance{}, position{};
  distance.QuadPart = AOffset;
  // A failure returns 0, which cannot be told apart from position 0.
  if (!SetFilePointerEx(AsHandle(FHandle), distance, &position, method)) return 0;
  return position.QuadPart;
}

std::int64_t TNxFileStream::Size() {
  if (!IsOpen()) return -1;
  LARGE_INTEGER size{};
  if (GetFileSizeEx(AsHandle(FHandle), &size)) return size.QuadPart;
  // A disk or volume opened by its device name has no file size, only a geometry.
  std::int64_t geometry = -1;
  // Falls back to the disk geometry when the file-size query fails.
  return DiskGeometrySize(FHandle, geometry) ? geometry : -1;
}

TNxNTFileStream::TNxNTFileStream(const std::string& AFileName, std::uint32_t ADesiredAccess,
                                 std::uint32_t AShareAccess, std::uint32_t AOpenOptions)
    : FFileName(AFileName), FHandle(AsNative(NtOpenByName(AFileName, ADesiredAccess, AShareAccess, AOpenOptions))) {}

TNxNTFileStream::~TNxNTFileStream() {
  // NtApi is called without a check: an open handle implies the table existed at open time, and
  // the static table never changes.
  if (IsOpen()) NtApi()->NtClose(AsHandle(FHandle));
}

std::int64_t TNxNTFileStream::Read(void* ABuffer, std::int64_t ACount) {
  if (!IsOpen() || !ABuffer || ACount <= 0) return 0;
  IO_STATUS_BLOCK status{};
  const NTSTATUS result = NtApi()->NtReadFile(AsHandle(FHandle), nullptr, nullptr, nullptr, &status, ABuffer,
                                              TransferCount(ACount), nullptr, nullptr);
  // The end of the file arrives as an error status; both read as "nothing more".
  return result == NX_STATUS_SUCCESS ? static_cast<std::int64_t>(status.Information) : 0;
}

std::int64_t TNxNTFileStream::Seek(std::int64_t AOffset, TNxSeekOrigin AOrigin) {
  if (!IsOpen()) return 0;
  const TNxNtApi* api = NtApi();
  const HANDLE handle = AsHandle(FHandle);
  IO_STATUS_BLOCK status{};
  FILE_POSITION_INFORMATION position{};
  std::int64_t base = 0;
  // For the current position the offset is read first; for the end the size comes from
  // NtFileSizeByHandle, which also covers disks.
  if (AOrigin == soCurrent) {
    if (!NtSucceeded(
            api->NtQueryInformationFile(handle, &status, &position, sizeof(position), FilePositionInformation)))
      return 0;
    base = position.CurrentByteOffset.QuadPart;
  } else if (AOrigin == soEnd) {
    base = NtFileSizeByHandle(FHandle);
    if (base < 0) return 0;
  }
  // The new position is base plus offset, for example 100 + (-30) = 70; an overflow returns 0
  // instead of wrapping.
  if (__builtin_add_overflow(base, AOffset, &position.CurrentByteOffset.QuadPart)) return 0;
  if (!NtSucceeded(api->NtSetInformationFile(handle, &status, &position, sizeof(position), FilePositionInformation)))
    return 0;
  return position.CurrentByteOffset.QuadPart;
}

// Returns -1 for a closed stream, otherwise the size by handle with its disk-geometry fallback.
std::int64_t TNxNTFileStream::Size() { return IsOpen() ? NtFileSizeByHandle(FHandle) : -1; }
