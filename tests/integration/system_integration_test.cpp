// The installer's trace and the system's association window.

#include <gtest/gtest.h>

#include <objbase.h>

#include "IntegrationRegistry.h"
#include "uSystemIntegration.h"

namespace {

// The installer's uninstall entry under all users.
const std::string Uninstall =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{5B3E0A91-7C24-4D68-A1F3-2E9C8B70D45A}_is1";

using Installer = RegistryTest;

TEST_F(Installer, CountsOnlyAnUninstallEntryWithItsCommand) {
  // A DisplayName alone is not enough; only an entry that also has UninstallString counts.
  EXPECT_FALSE(IsInstalledByInstaller());
  WriteStringIn(HKEY_LOCAL_MACHINE, Uninstall, "DisplayName", "Quorvex", OwnView);
  EXPECT_FALSE(IsInstalledByInstaller()) << "no UninstallString";
  WriteStringIn(HKEY_LOCAL_MACHINE, Uninstall, "UninstallString", "\"C:\\Program Files\\Quorvex\\unins000.exe\"",
                OwnView);
  EXPECT_TRUE(IsInstalledByInstaller());
}

TEST(AssociationWindow, ReportsFailureWhereTheSystemHasNone) {
  // Wine has no ApplicationAssociationRegistrationUI; on Windows this would open a window.
  IUnknown* probe = nullptr;
  // COM is set up only for this probe and torn down again before ShowAssociationUI is called.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const CLSID associationUI = {0x1968106d, 0xf3b5, 0x44cf, {0x89, 0x0e, 0x11, 0x6f, 0xcb, 0x9e, 0xce, 0xf1}};
  const HRESULT available = CoCreateInstance(associationUI, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                             reinterpret_cast<void**>(&probe));
  // The probe is released only when creation succeeded and gave an object.
  if (probe) probe->Release();
  CoUninitialize();
  // Skipped where the class can be created, because calling ShowAssociationUI there would open a
  // window.
  if (SUCCEEDED(available)) GTEST_SKIP() << "this system has the association window";
  EXPECT_FALSE(ShowAssociationUI("Quorvex"));
}

}  // namespace
