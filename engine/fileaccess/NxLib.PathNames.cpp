/*
 * Splits and converts file names by the system's rules, where a backslash and a drive colon
 * separate names only when the system's delimiter is a backslash.
 */
#include "NxLib.PathNames.h"

namespace {

// On POSIX a colon is an ordinary character of a name.
bool IsDriveColon(char AChar) { return AChar == ':' && SystemPathDelimiter == '\\'; }

}  // namespace

bool IsPathDelimiter(char AChar) { return AChar == '/' || (AChar == '\\' && SystemPathDelimiter == '\\'); }

std::string SystemPathName(std::string_view AName) {
  std::string name(AName);
  if (SystemPathDelimiter == '/')
    for (char& c : name)
      if (c == '\\') c = '/';
  return name;
}

std::string IncludeTrailingPathDelimiter(std::string_view AName) {
  std::string name(AName);
  if (!name.empty() && !IsPathDelimiter(name.back())) name += SystemPathDelimiter;
  return name;
}

std::string ExtractFilePath(std::string_view AFileName) {
  std::size_t end = AFileName.size();
  while (end > 0 && !IsPathDelimiter(AFileName[end - 1]) && !IsDriveColon(AFileName[end - 1])) --end;
  return std::string(AFileName.substr(0, end));
}

std::string ExtractFileDir(std::string_view AFileName) {
  std::string dir = ExtractFilePath(AFileName);
  // The character before the separator decides: "C:\" and "/" stay as they are, while "C:\a\"
  // becomes "C:\a".
  if (dir.size() > 1 && IsPathDelimiter(dir.back()) && !IsDriveColon(dir[dir.size() - 2])) dir.pop_back();
  return dir;
}
