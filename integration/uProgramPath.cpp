#include "uProgramPath.h"

#include <windows.h>

#include <vector>

#include "uWideText.h"

namespace {

std::string& ProgramPathOverride() {
  static std::string path;
  return path;
}

// The whole name even beyond MAX_PATH: a cut one would end up in the registry.
std::string ModuleFileName() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    if (n < buffer.size()) return WideToUtf8(std::wstring_view(buffer.data(), n));
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace

std::string ProgramPath() {
  if (!ProgramPathOverride().empty()) return ProgramPathOverride();
  static const std::string path = ModuleFileName();
  return path;
}

std::string ProgramFolder() { return ExtractFilePath(ProgramPath()); }

void SetProgramPathOverride(const std::string& APath) { ProgramPathOverride() = APath; }
