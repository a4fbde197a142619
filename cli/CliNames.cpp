#include "CliNames.h"

#include <cstdio>

#include "uChecksumSum.h"

namespace {

std::string EscapedWhen(const std::string& AName, bool AEscape, bool& AEscaped) {
#ifndef _WIN32
  AEscaped = AEscape;
  return AEscaped ? EscapedName(AName) : AName;
#else
  (void)AEscape;
  AEscaped = false;
  return AName;
#endif
}

}  // namespace

std::string PrintedName(const std::string& AName, bool& AEscaped) {
  return EscapedWhen(AName, NeedsEscapes(AName), AEscaped);
}

std::string CheckedName(const std::string& AName, bool& AEscaped) {
  return EscapedWhen(AName, AName.find('\n') != std::string::npos, AEscaped);
}

void PrintVerdict(const std::string& AName, const char* AVerdict) {
  bool escaped;
  const std::string name = CheckedName(AName, escaped);
  std::printf("%s%s: %s\n", escaped ? "\\" : "", name.c_str(), AVerdict);
}
