#pragma once
// What the command-line tool needs of the operating system beyond the engine: its
// arguments as UTF-8, whether standard error is a terminal, and standard input as bytes.

#include <string>
#include <vector>

int RunCli(const std::vector<std::string>& AArgs);

bool StandardErrorIsTerminal();
std::string ReadStandardInput();
