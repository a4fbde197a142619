#include "uWin32Path.h"

#include <windows.h>

#include <string_view>

#include "NxLib.PathNames.h"

const char SystemPathDelimiter = '\\';

namespace {
// The longest name the system's counted strings hold. Longer ones must never reach the
// API: Wine's path conversion crashes on them where Windows reports an error.
constexpr std::size_t MaxPathUnits = 32767;
}  // namespace

std::wstring FullPathNameW(const std::wstring& AName) {
  if (AName.empty() || AName.size() > MaxPathUnits) return {};
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetFullPathNameW(AName.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    if (n == 0) return {};
    if (n < buffer.size()) {
      buffer.resize(n);
      return buffer;
    }
    buffer.assign(n, L'\0');  // n counts the terminator when the buffer was too small
  }
}

std::wstring Win32LongPath(const std::string& AName) {
  const std::wstring name = Utf8ToWide(AName);
  if (name.size() > MaxPathUnits) return {};  // an empty name fails every call cleanly
  const std::wstring_view view = name;
  if (view.starts_with(L"\\\\?\\") || view.starts_with(L"\\\\.\\") || view.starts_with(L"\\??\\")) return name;
  const std::wstring full = FullPathNameW(name);
  const std::wstring_view f = full;
  std::wstring result;
  if (f.size() >= 3 && f[1] == L':' && f[2] == L'\\')
    result = L"\\\\?\\" + full;
  else if (f.starts_with(L"\\\\") && !f.starts_with(L"\\\\?\\") && !f.starts_with(L"\\\\.\\"))
    result = L"\\\\?\\UNC\\" + full.substr(2);
  else  // devices, and names the system could not make absolute, are left for the API to judge
    result = full.empty() ? name : full;
  return result.size() > MaxPathUnits ? std::wstring() : result;
}
