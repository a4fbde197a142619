/*
 * Decides whether a name is escaped: for printed digests when NeedsEscapes says so, beside
 * verdicts only when it holds a line feed; on Windows names are never escaped.
 */
#include "CliNames.h"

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
