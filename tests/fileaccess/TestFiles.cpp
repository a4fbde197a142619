#include "TestFiles.h"

std::string TTestFolder::File(const std::string& AName, const std::string& AContents) const {
  const std::string name = *this / AName;
  return WriteTestFile(name, AContents) ? name : std::string();
}

std::string PatternBytes(std::size_t ACount) {
  std::string bytes(ACount, '\0');
  for (std::size_t i = 0; i < ACount; ++i) bytes[i] = static_cast<char>((i ^ (i >> 8) ^ (i >> 16)) * 31 + 7);
  return bytes;
}
