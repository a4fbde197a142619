#include "CliNames.h"

#include "uChecksumSum.h"

std::string PrintedName(const std::string& AName, bool& AEscaped) {
#ifndef _WIN32
  AEscaped = NeedsEscapes(AName);
  return AEscaped ? EscapedName(AName) : AName;
#else
  AEscaped = false;
  return AName;
#endif
}
