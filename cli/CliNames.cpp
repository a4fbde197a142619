#include "CliNames.h"

#include <algorithm>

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

std::string ListedName(const std::string& AName) {
#ifndef _WIN32
  std::string name = AName;
  std::replace(name.begin(), name.end(), '\\', '/');
  return name;
#else
  return AName;
#endif
}
