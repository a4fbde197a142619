/*
 * Writes a named file into the test folder, returning an empty name on failure.
 */
#include "TestFiles.h"

std::string TTestFolder::File(const std::string& AName, const std::string& AContents) const {
  const std::string name = *this / AName;
  return WriteTestFile(name, AContents) ? name : std::string();
}
