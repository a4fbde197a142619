#include "NxLib.PathNames.h"

namespace {

// Both separators count everywhere: lists written on Windows reach POSIX with backslashes.
bool IsDelimiter(char AChar) { return AChar == '/' || AChar == '\\'; }

// On POSIX a colon is an ordinary character of a name.
bool IsDriveColon(char AChar) { return AChar == ':' && SystemPathDelimiter == '\\'; }

}  // namespace

std::string SystemPathName(std::string_view AName) {
  std::string name(AName);
  if (SystemPathDelimiter == '/')
    for (char& c : name)
      if (c == '\\') c = '/';
  return name;
}

std::string IncludeTrailingPathDelimiter(std::string_view AName) {
  std::string name = SystemPathName(AName);
  if (!name.empty() && !IsDelimiter(name.back())) name += SystemPathDelimiter;
  return name;
}

std::string ExtractFilePath(std::string_view AFileName) {
  std::size_t end = AFileName.size();
  while (end > 0 && !IsDelimiter(AFileName[end - 1]) && !IsDriveColon(AFileName[end - 1])) --end;
  return std::string(AFileName.substr(0, end));
}

std::string ExtractFileDir(std::string_view AFileName) {
  std::string dir = ExtractFilePath(AFileName);
  if (dir.size() > 1 && IsDelimiter(dir.back()) && !IsDriveColon(dir[dir.size() - 2])) dir.pop_back();
  return dir;
}
