#include "CliNames.h"

#include <algorithm>

std::string EscapedName(const std::string& AName, bool& AEscaped) {
  AEscaped = false;
#ifndef _WIN32
  if (AName.find_first_of("\\\n\r") == std::string::npos) return AName;
  std::string out;
  for (char c : AName) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else
      out += c;
  }
  AEscaped = true;
  return out;
#else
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
