// Writes the troubleshooting report of the program that runs it to the file its argument
// names. The window tests run copies of it to which Wine reports other Windows versions.

#include <windows.h>

#include <filesystem>
#include <fstream>

#include "uTroubleshooting.h"
#include "wndTroubleshootingForm.h"

int wmain(int AArgc, wchar_t** AArgv) {
  if (AArgc != 2) return 2;
  std::ofstream out(std::filesystem::path(AArgv[1]), std::ios::binary);
  out << TroubleshootingText(BuildTroubleshootingReport());
  return out.flush() ? 0 : 1;
}
