// quorvex-cli: hash files, verify checksum lists and hash text from the command line,
// over the same queue, calculator and list formats as the program's window.

#include <cstdio>

#include "CliCommands.h"
#include "CliPlatform.h"

#ifndef QV_VERSION
#define QV_VERSION "0.0.0"
#endif

void CliError(const std::string& AMessage) {
  std::fflush(stdout);
  std::fprintf(stderr, "quorvex-cli: %s\n", AMessage.c_str());
}

int RunCli(const std::vector<std::string>& AArgs) {
  TCliOptions options;
  std::string error;
  if (!ParseCliOptions(AArgs, options, error)) {
    CliError(error);
    std::fputs(CliSynopsis, stderr);
    std::fputs("Try 'quorvex-cli --help' for more.\n", stderr);
    return 2;
  }
  switch (options.Command) {
    case TCliCommand::Help:
      std::fputs(CliSynopsis, stdout);
      std::fputs(CliUsage, stdout);
      return 0;
    case TCliCommand::Version: std::printf("quorvex-cli %s\n", QV_VERSION); return 0;
    case TCliCommand::Hash: return RunHashCommand(options);
    case TCliCommand::Verify: return RunVerifyCommand(options);
    case TCliCommand::Text: return RunTextCommand(options);
  }
  return 2;
}
