// Win32 side of path handling: environment expansion, absolute names, sizes by name,
// the file-exists and read-only tests, the program's own file and the WOW64
// redirection switch.

#include "uCommonUtils.h"

#include <windows.h>

#include "NxLib.NT.FileSystem.h"
#include "uWin32Path.h"

namespace {

bool IsBlank(const std::string& AText) {
  for (const char c : AText)
    if (static_cast<unsigned char>(c) > 32) return false;
  return true;
}

bool HasWildcard(const std::wstring& AName) { return AName.find_first_of(L"*?", 4) != std::wstring::npos; }

std::int64_t Compose(DWORD AHigh, DWORD ALow) {
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(AHigh) << 32) | ALow);
}

struct TNxWow64Api {
  using TDisable = BOOL(WINAPI*)(PVOID*);
  using TRevert = BOOL(WINAPI*)(PVOID);
  TDisable Disable = nullptr;
  TRevert Revert = nullptr;
};

const TNxWow64Api& Wow64Api() {
  static const TNxWow64Api api = [] {
    TNxWow64Api a;
    // Absent on systems without WOW64; looked up so the program still starts there.
    if (const HMODULE kernel = GetModuleHandleW(L"kernel32.dll")) {
      a.Disable = reinterpret_cast<TNxWow64Api::TDisable>(
          reinterpret_cast<void (*)()>(GetProcAddress(kernel, "Wow64DisableWow64FsRedirection")));
      a.Revert = reinterpret_cast<TNxWow64Api::TRevert>(
          reinterpret_cast<void (*)()>(GetProcAddress(kernel, "Wow64RevertWow64FsRedirection")));
    }
    if (!a.Disable || !a.Revert) a = {};
    return a;
  }();
  return api;
}

}  // namespace

std::string ExpandEnvironment(const std::string& AText) {
  if (IsBlank(AText)) return AText;
  const std::wstring text = Utf8ToWide(AText);
  std::wstring buffer(text.size() + 1, L'\0');
  for (;;) {
    const DWORD n = ExpandEnvironmentStringsW(text.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return AText;
    if (n <= buffer.size()) {
      buffer.resize(n - 1);  // n counts the terminator
      return WideToUtf8(buffer);
    }
    buffer.assign(n, L'\0');
  }
}

// A drive path stays on its drive, mapped network drives included: the user named the
// drive, and lists written relative to a folder on it must stay relative.
std::string ExpandPath(const std::string& AName) {
  if (AName == "\\\\") return AName;
  const std::wstring full = FullPathNameW(Utf8ToWide(AName));
  return full.empty() ? AName : WideToUtf8(full);
}

std::int64_t FileSizeByName(const std::string& AName) {
  if (AName.empty()) return -1;
  const std::wstring name = Win32LongPath(AName);
  // A folder is not a file: its entry's size 0 must not pass for one. Wildcards would
  // make the search answer for some other file.
  if (!HasWildcard(name)) {
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(name.c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      FindClose(search);
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return -1;
      return Compose(found.nFileSizeHigh, found.nFileSizeLow);
    }
  }
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &data)) {
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return -1;
    return Compose(data.nFileSizeHigh, data.nFileSizeLow);
  }
  const HANDLE file = CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return -1;
  LARGE_INTEGER size{};
  const bool ok = GetFileSizeEx(file, &size);
  CloseHandle(file);
  return ok ? size.QuadPart : -1;
}

bool DiskGeometrySizeByName(const std::string& AName, std::int64_t& ASize) {
  if (AName.empty()) return false;
  const HANDLE device = CreateFileW(Win32LongPath(AName).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
  if (device == INVALID_HANDLE_VALUE) return false;
  const bool ok = DiskGeometrySize(reinterpret_cast<TNxNativeHandle>(device), ASize);
  CloseHandle(device);
  return ok;
}

bool FileExistsByName(const std::string& AName) {
  if (AName.empty()) return false;
  const std::wstring name = Win32LongPath(AName);
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
  if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return true;
  // A link counts only when its target is there.
  const HANDLE target = CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    0, nullptr);
  if (target == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool isFile = GetFileInformationByHandle(target, &info) && !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
  CloseHandle(target);
  return isFile;
}

bool IsReadOnlyFile(const std::string& AName) {
  if (AName.empty()) return false;
  const DWORD attributes = GetFileAttributesW(Win32LongPath(AName).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
         (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

// The buffer grows until the name fits: a cut name would end up in the registry.
std::string ProgramFileName() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    if (n < buffer.size()) {
      buffer.resize(n);
      return WideToUtf8(buffer);
    }
    if (buffer.size() >= 32768) return {};
    buffer.resize(buffer.size() * 2);
  }
}

TNxWow64RedirectionGuard::TNxWow64RedirectionGuard() {
  const TNxWow64Api& api = Wow64Api();
  if (api.Disable) FDisabled = api.Disable(&FOldValue) != FALSE;
}

TNxWow64RedirectionGuard::~TNxWow64RedirectionGuard() {
  if (FDisabled) Wow64Api().Revert(FOldValue);
}
