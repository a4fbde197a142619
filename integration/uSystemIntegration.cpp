/*
 * Reads the installer's uninstall entry, opens the system association dialog through COM, and
 * posts the association-changed shell notice; the three functions share no state.
 */
#include "uSystemIntegration.h"

#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "NxLib.Registry.h"
#include "uWideText.h"
#include "uWinOwners.h"

bool IsInstalledByInstaller() {
  TNxRegistry registry(HKEY_LOCAL_MACHINE, KEY_READ);
  return registry.OpenKeyReadOnly(InstallerUninstallKey) && registry.ValueExists("UninstallString");
}

bool ShowAssociationUI(const std::string& AAppName) {
  // The setup actions run without a window and without COM; the dialogs already have it.
  const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  bool result = false;
  {  // given back before COM ends
    ComPtr<IApplicationAssociationRegistrationUI> ui;
    if (SUCCEEDED(CoCreateInstance(CLSID_ApplicationAssociationRegistrationUI, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_PPV_ARGS(&ui))))
      result = SUCCEEDED(ui->LaunchAdvancedAssociationUI(Utf8ToWide(AAppName).c_str()));
  }
  // Balances only a successful CoInitializeEx, S_FALSE included; when the thread already had
  // another apartment, the caller's COM is left as it was.
  if (SUCCEEDED(init)) CoUninitialize();
  return result;
}

void NotifyAssociationsChanged() { SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr); }
