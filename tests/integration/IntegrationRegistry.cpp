/*
 * Lists the registry locations the integration tests may change, so the sandbox can watch them.
 * Under Software\Classes these are the seven extensions, the three ProgIds, the class key and five
 * context-menu handler keys. The program key, its uninstall entry and two single values under
 * shared keys are added as well. The set is repeated for both roots and both WOW64 views.
 */
#include "IntegrationRegistry.h"

#include <string>

#include "uWideText.h"

namespace {

// Must match the class id the context-menu tests use, or their keys would lie outside what the
// sandbox watches.
constexpr char ClassId[] = "{F3A6B218-5D4C-4E97-8B1A-0C72E9D4B56E}";

}  // namespace

std::vector<TWatched> ShellIntegrationEntries() {
  const std::string classes[] = {
      ".qvd", ".sfv", ".md5", ".sha1", ".sha256", ".sha384", ".sha512", "Quorvex.QVD", "Quorvex.FileSum",
      "Quorvex.SFV", std::string("CLSID\\") + ClassId,
      "AllFilesystemObjects\\shellex\\ContextMenuHandlers\\Quorvex", "Drive\\shellex\\ContextMenuHandlers\\Quorvex",
      "*\\shellex\\ContextMenuHandlers\\Quorvex", "Directory\\shellex\\ContextMenuHandlers\\Quorvex",
      "Folder\\shellex\\ContextMenuHandlers\\Quorvex"};
  std::vector<TWatched> watched;
  // There are 16 class names plus 4 further entries, so 20 per root and view, and 80 in all.
  for (const HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
    for (const REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
      for (const std::string& c : classes) watched.push_back({root, Utf8ToWide("Software\\Classes\\" + c), view});
      watched.push_back({root, L"Software\\Quorvex", view});
      watched.push_back(
          {root, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{5B3E0A91-7C24-4D68-A1F3-2E9C8B70D45A}_is1",
           view});
      // These two entries pass a flag and a value name, naming only our value under a key that
      // others also write to.
      watched.push_back({root, L"Software\\RegisteredApplications", view, true, L"Quorvex"});
      watched.push_back({root, L"Software\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved", view,
                         true, Utf8ToWide(ClassId)});
    }
  return watched;
}
