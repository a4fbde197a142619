// Quorvex.exe: settings, translations and the main window, then the message loop.

#include <windows.h>

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include "NxLib.CommandLine.h"
#include "uCommonUtils.h"
#include "uSettingsStore.h"
#include "uTranslation.h"
#include "wndMainForm.h"

namespace {

int Run(int AShowCommand) {
  HeapSetInformation(nullptr, HeapEnableTerminationOnCorruption, nullptr, 0);
  LoadSettings();
  TNlsManager& texts = CreateTranslationManager(ProgramFolder());
  SelectStartupLanguage(texts, Settings()->Language());
  if (!ShowMainForm(AShowCommand, CurrentProcessCommandLine().CmdLine)) return 1;
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int AShowCommand) {
  const HRESULT ole = OleInitialize(nullptr);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_LINK_CLASS};
  InitCommonControlsEx(&controls);
  int status = 1;
  try {
    status = Run(AShowCommand);
  } catch (...) {
    MessageBoxW(nullptr, L"Quorvex could not start.", L"Quorvex", MB_OK | MB_ICONERROR);
  }
  if (SUCCEEDED(ole)) OleUninitialize();
  return status;
}
