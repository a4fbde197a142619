/*
 * Windows versions: standard error counts as a terminal when it has a console mode, and standard
 * input is read whole as raw bytes.
 */
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "CliPlatform.h"
#include "uWideText.h"

bool StandardErrorIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

std::string ReadStandardInput() {
  // Binary mode keeps the C runtime from turning CR LF into LF, so the bytes hashed are the bytes
  // sent.
  _setmode(_fileno(stdin), _O_BINARY);
  std::string data;
  char buffer[65536];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;) data.append(buffer, n);
  return data;
}
