#pragma once
// Known-answer files: "[key]" starts an algorithm's section; an entry is an input
// ("Text = ascii" with an optional "Repeat = n", "In = hex", or "Pattern = n")
// closed by "Out = hex". Every entry remembers its file and line for failure reports.

#include <string>
#include <vector>

#include "uBytes.h"
#include "uHashAlgorithms.h"

struct TVectorEntry {
  std::string Where;  // file:line of the Out line
  TNxHash Algorithm;
  TNxBytes Input;
  std::string Expected;  // lower-case hexadecimal
};

// Pattern byte i of the generated inputs.
inline std::uint8_t PatternByte(std::size_t I) { return static_cast<std::uint8_t>(I * 37 + 11); }

std::vector<TVectorEntry> LoadVectorFile(const std::string& APath);
