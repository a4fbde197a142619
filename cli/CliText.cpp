/*
 * Hashes a text operand, or all of standard input when the operand is "-", in the chosen encoding.
 * It prints one "name: digest" line per requested algorithm and returns 0.
 */
#include <cstdio>

#include "CliCommands.h"
#include "CliPlatform.h"
#include "uHashCalculator.h"

int RunTextCommand(const TCliOptions& AOptions) {
  const std::string& operand = AOptions.Operands.front();
  const std::string text = operand == "-" ? ReadStandardInput() : operand;
  auto results = CreateDigestList();
  TNxHashCalculator::HashString(text, AOptions.Encoding, AOptions.Hashes, results);
  for (const INxDigest& d : *results) {
    const std::string name(HashDisplayName(d->Algorithm()));
    std::printf("%s: %s\n", name.c_str(), d->AsString(AOptions.OutputType).c_str());
  }
  return 0;
}
