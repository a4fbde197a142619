// Quorvex.exe: settings, translations and the main window, then the message loop.

#include <windows.h>

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include "NxLib.CmdLineSwitches.h"
#include "NxLib.CommandLine.h"
#include "NxLib.Registry.h"
#include "uCommonUtils.h"
#include "uInstanceHandOver.h"
#include "uPortableMode.h"
#include "uSetupActions.h"
#include "uWideText.h"
#include "uSettingsStore.h"
#include "uTranslation.h"
#include "wndMainForm.h"
#include "wndPortableConfigForm.h"

namespace {

void RunMessageLoop() {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (TranslateMainFormShortcut(msg) || MainFormDialogKey(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// The set-up and uninstall actions run without a window; a registry failure is said in a
// box, since nobody else would see it.
template <typename TAction>
void RunWithoutWindow(TAction&& AAction) {
  try {
    AAction();
  } catch (const ERegistryError& e) {
    MessageBoxW(nullptr, Utf8ToWide(e.what()).c_str(), Utf8ToWide(ApplicationTitle()).c_str(), MB_OK | MB_ICONERROR);
  }
}

int Run(int AShowCommand) {
  HeapSetInformation(nullptr, HeapEnableTerminationOnCorruption, nullptr, 0);
  LoadSettings();
  TNlsManager& texts = CreateTranslationManager(ProgramFolder());
  SelectStartupLanguage(texts, Settings()->Language());
  // The portable set-up start shows its own form alone and never the main window.
  if (IsPortableSetupStart()) {
    ShowPortableConfigForm();
    return 0;
  }
  if (FindCmdLineSwitch("SETUP")) {
    RunWithoutWindow([] { RunSetupAction(ProcessArguments()); });
    return 0;
  }
  if (FindCmdLineSwitch("UNINSTALL")) {
    RunWithoutWindow([] { RunUninstallAction(); });
    return 0;
  }
  if (HandOverToRunningInstance()) return 0;
  if (!ShowMainForm(AShowCommand, CurrentProcessCommandLine().CmdLine)) return 1;
  RunMessageLoop();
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
