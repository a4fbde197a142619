// Processes through the tool-help snapshot and the process status calls.

#include "NxLib.Processes.h"

#include <windows.h>

#include <psapi.h>
#include <tlhelp32.h>

#include "uWin32Path.h"

namespace {

// The three tool-help calls, each null when kernel32 lacks it.
struct TSnapshotApi {
  decltype(&CreateToolhelp32Snapshot) Create = nullptr;
  decltype(&Process32FirstW) First = nullptr;
  decltype(&Process32NextW) Next = nullptr;
};

// Looked up once: where the kernel lacks them, there are simply no processes.
const TSnapshotApi& SnapshotApi() {
  // Initialised once; a partial lookup stays partial, and GetProcessIds checks all three pointers.
  static const TSnapshotApi api = [] {
    TSnapshotApi found;
    if (const HMODULE kernel = GetModuleHandleW(L"kernel32.dll")) {
      found.Create = reinterpret_cast<decltype(found.Create)>(
          reinterpret_cast<void*>(GetProcAddress(kernel, "CreateToolhelp32Snapshot")));
      found.First = reinterpret_cast<decltype(found.First)>(reinterpret_cast<void*>(GetProcAddress(kernel, "Process32FirstW")));
      found.Next = reinterpret_cast<decltype(found.Next)>(reinterpret_cast<void*>(GetProcAddress(kernel, "Process32NextW")));
    }
    return found;
  }();
  return api;
}

// 65536 wide characters, above the 32767-unit limit of a counted string, so a full name fits.
constexpr DWORD PathBufferSize = 65536;

}  // namespace

// Appends to AList without clearing it and returns how many entries were added. The result is 0
// when the API is missing or the snapshot fails.
std::int32_t GetProcessIds(std::vector<std::uint32_t>& AList) {
  const TSnapshotApi& api = SnapshotApi();
  if (!api.Create || !api.First || !api.Next) return 0;
  const HANDLE snapshot = api.Create(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  std::int32_t count = 0;
  PROCESSENTRY32W entry{};
  // dwSize must be set before the first enumeration call.
  entry.dwSize = sizeof entry;
  for (BOOL more = api.First(snapshot, &entry); more; more = api.Next(snapshot, &entry)) {
    // Process ID 0 is never listed.
    if (entry.th32ProcessID == 0) continue;
    AList.push_back(entry.th32ProcessID);
    ++count;
  }
  CloseHandle(snapshot);
  return count;
}

void GetProcessImagePath(std::uint32_t AProcessId, const TNxDriveList* ADriveList, std::string& APath) {
  // Cleared first, so every failure leaves APath empty.
  APath.clear();
  const HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, AProcessId);
  if (!process) return;
  std::wstring buffer(PathBufferSize, L'\0');
  // The returned length excludes the terminator; 0 means failure, and then the device-form name is
  // tried.
  if (const DWORD length = GetModuleFileNameExW(process, nullptr, buffer.data(), PathBufferSize); length > 0) {
    APath = WideToUtf8(buffer.substr(0, length));
  } else if (const DWORD deviceLength = GetProcessImageFileNameW(process, buffer.data(), PathBufferSize);
             deviceLength > 0) {
    // A 64-bit process seen from the 32-bit program: only its device path is told.
    APath = TranslateImageDevicePath(WideToUtf8(buffer.substr(0, deviceLength)), ADriveList);
  }
  // Reached on both outcomes once the process is open, so the handle is always closed.
  CloseHandle(process);
}
