/*
 * Parses and joins path names as plain text in Windows or POSIX style, without touching the file
 * system. A Windows root is either a drive "C:" or a UNC "\\server\share". CombinePathName uses
 * these roots to resolve absolute, drive-relative and root-relative names against a folder.
 */
#include "uPathNames.h"

#include "uText.h"

bool IsPathSeparator(char C, TNxPathStyle AStyle) { return C == '/' || (AStyle == psWindows && C == '\\'); }

namespace {

bool HasDrive(std::string_view AName) {
  return AName.size() >= 2 && AName[1] == ':' &&
         ((AName[0] >= 'A' && AName[0] <= 'Z') || (AName[0] >= 'a' && AName[0] <= 'z'));
}

// "C:" or "\\server\share" of a Windows name; empty when it has neither.
std::string_view WindowsRoot(std::string_view AName) {
  if (HasDrive(AName)) return AName.substr(0, 2);
  if (AName.size() < 2 || !IsPathSeparator(AName[0], psWindows) || !IsPathSeparator(AName[1], psWindows)) return {};
  std::size_t pos = 2;
  for (int part = 0; part < 2; ++part) {
    while (pos < AName.size() && !IsPathSeparator(AName[pos], psWindows)) ++pos;
    // Only the separator after the server name is stepped over. "\\srv\share\dir" stops at the
    // separator after "share", giving "\\srv\share".
    if (part == 0 && pos < AName.size()) ++pos;
  }
  return AName.substr(0, pos);
}

std::string Joined(std::string_view AFolder, std::string_view AName, TNxPathStyle AStyle) {
  std::string result(AFolder);
  // An empty folder adds no separator, so the name comes back as given.
  if (!result.empty() && !IsPathSeparator(result.back(), AStyle)) result += AStyle == psWindows ? '\\' : '/';
  result += AName;
  return result;
}

}  // namespace

bool IsAbsolutePathName(std::string_view AName, TNxPathStyle AStyle) {
  if (AStyle == psPosix) return !AName.empty() && AName[0] == '/';
  // "C:\x" is absolute, while "C:x" is only drive-relative.
  if (HasDrive(AName)) return AName.size() >= 3 && IsPathSeparator(AName[2], psWindows);
  return AName.size() >= 2 && IsPathSeparator(AName[0], psWindows) && IsPathSeparator(AName[1], psWindows);
}

std::string_view ExtractFileNamePart(std::string_view AName, TNxPathStyle AStyle) {
  std::size_t pos = AName.size();
  while (pos > 0 && !IsPathSeparator(AName[pos - 1], AStyle) && !(AStyle == psWindows && AName[pos - 1] == ':')) --pos;
  return AName.substr(pos);
}

std::string ExtractFolderName(std::string_view AName, TNxPathStyle AStyle) {
  std::string_view folder = AName.substr(0, AName.size() - ExtractFileNamePart(AName, AStyle).size());
  const std::size_t rootLength = AStyle == psWindows ? WindowsRoot(AName).size() : 0;
  // Keep the separator that makes a root a root.
  while (folder.size() > rootLength + 1 && IsPathSeparator(folder.back(), AStyle)) folder.remove_suffix(1);
  return std::string(folder);
}

std::string CombinePathName(std::string_view AFolder, std::string_view AName, TNxPathStyle AStyle) {
  if (IsAbsolutePathName(AName, AStyle)) return std::string(AName);
  if (AStyle == psPosix) return Joined(AFolder, AName, AStyle);
  if (HasDrive(AName)) {
    const bool sameDrive = HasDrive(AFolder) && UpCaseAscii(AFolder[0]) == UpCaseAscii(AName[0]);
    // On the same drive the rest joins AFolder. On another drive, "D:x" with the folder "C:\a"
    // gives "D:\x".
    return sameDrive ? Joined(AFolder, AName.substr(2), AStyle) : Joined(AName.substr(0, 2), AName.substr(2), AStyle);
  }
  // Root-relative: "\x" with the folder "C:\a" gives "C:\x".
  if (!AName.empty() && IsPathSeparator(AName[0], AStyle)) return std::string(WindowsRoot(AFolder)) + std::string(AName);
  return Joined(AFolder, AName, AStyle);
}

std::string Win32NameOfNtName(std::string_view AName) {
  if (AName.starts_with("\\??\\")) return "\\\\?\\" + std::string(AName.substr(4));
  return std::string(AName);
}
