// Stands in for Quorvex.exe in the extension's tests: writes its command line and its
// own path, UTF-8, one per line, to "record.txt" beside itself (through a temporary name,
// so that a reader never sees half a record), then ends. It touches no batch file.
#include <windows.h>

#include <string>

namespace {

std::string Utf8(const wchar_t* AText) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, AText, -1, nullptr, 0, nullptr, nullptr);
  std::string text(n > 0 ? n - 1 : 0, '\0');
  if (n > 1) WideCharToMultiByte(CP_UTF8, 0, AText, -1, text.data(), n, nullptr, nullptr);
  return text;
}

}  // namespace

int wmain() {
  wchar_t self[32768] = {};
  GetModuleFileNameW(nullptr, self, 32768);
  std::wstring folder(self);
  folder.resize(folder.find_last_of(L'\\') + 1);
  wchar_t current[32768] = {};
  GetCurrentDirectoryW(32768, current);
  const std::string record = Utf8(GetCommandLineW()) + "\n" + Utf8(self) + "\n" + Utf8(current) + "\n";
  const std::wstring part = folder + L"record.part", done = folder + L"record.txt";
  const HANDLE file = CreateFileW(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  WriteFile(file, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
  CloseHandle(file);
  return MoveFileExW(part.c_str(), done.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
