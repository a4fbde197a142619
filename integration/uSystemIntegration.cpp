#include "uSystemIntegration.h"

#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "NxLib.Registry.h"
#include "uWideText.h"

bool IsInstalledByInstaller() {
  TNxRegistry registry(HKEY_LOCAL_MACHINE, KEY_READ);
  return registry.OpenKeyReadOnly(InstallerUninstallKey) && registry.ValueExists("UninstallString");
}

bool ShowAssociationUI(const std::string& AAppName) {
  // The setup actions run without a window and without COM; the dialogs already have it.
  const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  IApplicationAssociationRegistrationUI* ui = nullptr;
  bool result = false;
  if (SUCCEEDED(CoCreateInstance(CLSID_ApplicationAssociationRegistrationUI, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_IApplicationAssociationRegistrationUI, reinterpret_cast<void**>(&ui)))) {
    result = SUCCEEDED(ui->LaunchAdvancedAssociationUI(Utf8ToWide(AAppName).c_str()));
    ui->Release();
  }
  if (SUCCEEDED(init)) CoUninitialize();
  return result;
}

void NotifyAssociationsChanged() { SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr); }
