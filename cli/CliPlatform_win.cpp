#include <windows.h>

#include "CliPlatform.h"
#include "uWideText.h"

namespace {

std::string SystemMessage(DWORD ACode) {
  wchar_t* text = nullptr;
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 ACode, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string s = text ? WideToUtf8(text) : "error " + std::to_string(ACode);
  LocalFree(text);
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ' || s.back() == '.')) s.pop_back();
  return s;
}

}  // namespace

bool ReadFileInChunks(const std::string& APath, std::size_t AChunkSize, const TChunkSink& ASink,
                      std::string& AError) {
  HANDLE h = CreateFileW(Utf8ToWide(APath).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    AError = SystemMessage(GetLastError());
    return false;
  }
  std::vector<std::uint8_t> buffer(AChunkSize);
  bool ok = true;
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(h, buffer.data(), static_cast<DWORD>(buffer.size()), &n, nullptr)) {
      AError = SystemMessage(GetLastError());
      ok = false;
      break;
    }
    if (n == 0) break;
    ASink(buffer.data(), n);
  }
  CloseHandle(h);
  return ok;
}

int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(WideToUtf8(argv[i]));
  return RunCli(args);
}
