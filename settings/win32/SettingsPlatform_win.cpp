// Win32 answers: the command line as the system keeps it and the known folders of the
// shell.

#include <windows.h>
// After windows.h, which they build on.
#include <knownfolders.h>
#include <shlobj.h>

#include "NxLib.CmdLineSwitches.h"
#include "NxLib.SettingsPlatform.h"
#include "uWideText.h"

std::vector<std::string> SystemProcessArguments() {
  std::vector<std::string> args = SplitCommandLineArguments(WideToUtf8(GetCommandLineW()));
  if (!args.empty()) args.erase(args.begin());
  return args;
}

std::string SystemBaseFolder(std::uint32_t ACode) {
  // In the order of the base folder codes 1 to 6.
  static const KNOWNFOLDERID* const folders[] = {&FOLDERID_RoamingAppData,  &FOLDERID_LocalAppData,
                                                 &FOLDERID_LocalAppDataLow, &FOLDERID_ProgramData,
                                                 &FOLDERID_PublicDocuments, &FOLDERID_Documents};
  if (ACode < 1 || ACode > 6) return {};
  PWSTR path = nullptr;
  std::string folder;
  if (SUCCEEDED(SHGetKnownFolderPath(*folders[ACode - 1], KF_FLAG_DEFAULT, nullptr, &path)) && path)
    folder = WideToUtf8(path);
  CoTaskMemFree(path);
  return folder;
}
