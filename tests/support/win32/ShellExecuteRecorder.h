#pragma once
// Stands in for the shell call of the launches: keeps a copy of every request, then
// either passes it on to the real shell or answers as a refusing shell would.

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "uShellLaunch.h"
#include "uWideText.h"

struct TShellRequest {
  ULONG Mask;
  HWND Window;
  std::string Verb, File, Parameters, Directory;
  bool HasParameters, HasDirectory;
  int Show;
};

class TShellExecuteRecorder {
 public:
  enum class TMode { Forward, Refuse };
  // Refuse answers as a declined elevation prompt does: no process, the shell's
  // access-denied number, ERROR_CANCELLED.
  explicit TShellExecuteRecorder(TMode AMode) : FMode(AMode) {
    FPrevious = SetShellExecuteExFunc([this](SHELLEXECUTEINFOW& AInfo) { return Handle(AInfo); });
  }
  ~TShellExecuteRecorder() { SetShellExecuteExFunc(FPrevious); }
  TShellExecuteRecorder(const TShellExecuteRecorder&) = delete;
  TShellExecuteRecorder& operator=(const TShellExecuteRecorder&) = delete;

  const std::vector<TShellRequest>& Requests() const { return FRequests; }

 private:
  static std::string Text(LPCWSTR AText) { return AText ? WideToUtf8(AText) : std::string(); }
  BOOL Handle(SHELLEXECUTEINFOW& AInfo) {
    FRequests.push_back({AInfo.fMask, AInfo.hwnd, Text(AInfo.lpVerb), Text(AInfo.lpFile), Text(AInfo.lpParameters),
                         Text(AInfo.lpDirectory), AInfo.lpParameters != nullptr, AInfo.lpDirectory != nullptr,
                         AInfo.nShow});
    if (FMode == TMode::Forward) return ShellExecuteExW(&AInfo);
    AInfo.hInstApp = reinterpret_cast<HINSTANCE>(SE_ERR_ACCESSDENIED);
    AInfo.hProcess = nullptr;
    SetLastError(ERROR_CANCELLED);
    return FALSE;
  }
  TMode FMode;
  TShellExecuteExFunc FPrevious;
  std::vector<TShellRequest> FRequests;
};
