// Win32: a temporary file in the same folder, FlushFileBuffers, then MoveFileExW with
// write-through so that the call returns only once the new name is on the disk.

#include <windows.h>

#include <atomic>
#include <string>

#include "NxLib.SafeFile.h"
#include "uWin32Path.h"

namespace {

class TFileHandle {
 public:
  explicit TFileHandle(HANDLE AHandle) : FHandle(AHandle) {}
  ~TFileHandle() { Close(); }
  TFileHandle(const TFileHandle&) = delete;
  TFileHandle& operator=(const TFileHandle&) = delete;
  HANDLE Get() const { return FHandle; }
  bool IsValid() const { return FHandle != INVALID_HANDLE_VALUE; }
  bool Close() {
    const bool ok = !IsValid() || CloseHandle(FHandle);
    FHandle = INVALID_HANDLE_VALUE;
    return ok;
  }

 private:
  HANDLE FHandle;
};

bool WriteAll(HANDLE AFile, std::string_view AData) {
  while (!AData.empty()) {
    const DWORD chunk = AData.size() > 0x40000000u ? 0x40000000u : static_cast<DWORD>(AData.size());
    DWORD written = 0;
    if (!WriteFile(AFile, AData.data(), chunk, &written, nullptr) || written == 0) return false;
    AData.remove_prefix(written);
  }
  return true;
}

// A new file nobody else can have opened: CREATE_NEW on a name of this process.
HANDLE CreateTemporary(const std::wstring& AName, std::wstring& ATempName) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    ATempName = AName + L".tmp" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(counter++);
    const HANDLE h = CreateFileW(ATempName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                 nullptr);
    if (h != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return h;
  }
  return INVALID_HANDLE_VALUE;
}

}  // namespace

bool ReplaceFileContents(const std::string& AFileName, std::string_view AContents) {
  // The \\?\ form: the temporary name is longer still than the list's own.
  const std::wstring name = Win32LongPath(AFileName);
  if (name.empty()) return false;
  std::wstring temp;
  TFileHandle file(CreateTemporary(name, temp));
  if (!file.IsValid()) return false;
  bool ok = WriteAll(file.Get(), AContents) && FlushFileBuffers(file.Get());
  ok = file.Close() && ok;
  ok = ok && MoveFileExW(temp.c_str(), name.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!ok) DeleteFileW(temp.c_str());
  return ok;
}
