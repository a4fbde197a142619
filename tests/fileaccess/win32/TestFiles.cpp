/*
 * Windows versions of the test-file helpers. They create and write files through long-path names,
 * make sparse files that end in given bytes, and manage folders, the current folder and
 * environment variables. WriteTestFile and MakeSparseFile both open through CreateForWriting and
 * write through WriteAll. They close their handle even when an earlier step failed, and report
 * false if the write or the close failed.
 */
#include "../TestFiles.h"

#include <windows.h>
#include <winioctl.h>


#include "win32/uWin32Path.h"

namespace {

// Share mode 0 keeps every other open out while the handle lives, and CREATE_ALWAYS empties a file
// that already exists.
HANDLE CreateForWriting(const std::string& APath) {
  return CreateFileW(Win32LongPath(APath).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Empty contents succeed without calling WriteFile. A short write counts as a failure.
bool WriteAll(HANDLE AFile, const std::string& AContents) {
  DWORD written = 0;
  return AContents.empty() ||
         (WriteFile(AFile, AContents.data(), static_cast<DWORD>(AContents.size()), &written, nullptr) &&
          written == AContents.size());
}

}  // namespace

bool WriteTestFile(const std::string& APath, const std::string& AContents) {
  const HANDLE file = CreateForWriting(APath);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool ok = WriteAll(file, AContents);
  // The handle is closed before the result is reported, even after a failed write.
  return CloseHandle(file) && ok;
}

bool MakeSparseFile(const std::string& APath, std::int64_t ASize, const std::string& ATail) {
  const HANDLE file = CreateForWriting(APath);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD returned = 0;
  // Without the sparse flag NTFS would allocate every byte; Wine's files are sparse anyway.
  DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
  LARGE_INTEGER end{}, tail{};
  end.QuadPart = ASize;
  // The tail is written so it ends at the last byte: for a size of 5 GiB + 1 and "Z", it is
  // written at offset 5 GiB.
  tail.QuadPart = ASize - static_cast<std::int64_t>(ATail.size());
  // The end of file is set before the seek back to the tail, so the file already has its full size
  // when the tail is written into it.
  const bool ok = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file) &&
                  SetFilePointerEx(file, tail, nullptr, FILE_BEGIN) && WriteAll(file, ATail);
  return CloseHandle(file) && ok;
}

bool MakeFolder(const std::string& APath) { return CreateDirectoryW(Win32LongPath(APath).c_str(), nullptr); }

std::string CurrentFolder() {
  // With a zero-sized buffer the first call returns the length including the terminator. The
  // second call returns the length without it, so the resize drops the trailing null.
  std::wstring buffer(GetCurrentDirectoryW(0, nullptr), L'\0');
  const DWORD n = GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
  buffer.resize(n);
  return WideToUtf8(buffer);
}

bool ChangeFolder(const std::string& APath) { return SetCurrentDirectoryW(Utf8ToWide(APath).c_str()); }

void SetEnvironment(const std::string& AName, const std::string& AValue) {
  SetEnvironmentVariableW(Utf8ToWide(AName).c_str(), Utf8ToWide(AValue).c_str());
}
