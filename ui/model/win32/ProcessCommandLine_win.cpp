#include <windows.h>

#include <string>

#include "NxLib.CommandLine.h"
#include "NxLib.Unicode.h"

namespace {

std::string ToUtf8(const wchar_t* AText, std::size_t ALength) {
  return Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(AText), ALength));
}

// The whole module path, however long: a program below a deep folder is still found.
std::string ModulePath() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) return ToUtf8(buffer.data(), length);
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace

TNxProcessCommandLine CurrentProcessCommandLine() {
  const wchar_t* cmdLine = GetCommandLineW();
  return {ModulePath(), ToUtf8(cmdLine, wcslen(cmdLine))};
}
