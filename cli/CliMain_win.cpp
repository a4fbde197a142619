#include <windows.h>

#include "CliPlatform.h"
#include "uWideText.h"

int wmain(int argc, wchar_t** argv) {
  // Names and texts are printed as UTF-8; a console shows them right only in that code page.
  SetConsoleOutputCP(CP_UTF8);
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(WideToUtf8(argv[i]));
  return RunCli(args);
}
