/*
 * POSIX versions of the terminal test and of reading all of standard input, in 64 KiB chunks until
 * fread returns zero.
 */
#include <unistd.h>

#include <cstdio>

#include "CliPlatform.h"

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

std::string ReadStandardInput() {
  std::string data;
  char buffer[65536];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;) data.append(buffer, n);
  return data;
}
