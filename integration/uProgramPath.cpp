/*
 * Resolves the program's path once from the running file, unless a non-empty override set through
 * SetProgramPathOverride takes precedence on the call.
 */
#include "uProgramPath.h"

#include "uCommonUtils.h"

namespace {

std::string& ProgramPathOverride() {
  static std::string path;
  return path;
}

}  // namespace

std::string ProgramPath() {
  if (!ProgramPathOverride().empty()) return ProgramPathOverride();
  static const std::string path = ProgramFileName();
  return path;
}

std::string ProgramFolder() { return ExtractFilePath(ProgramPath()); }

void SetProgramPathOverride(const std::string& APath) { ProgramPathOverride() = APath; }
