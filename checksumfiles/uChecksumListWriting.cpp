/*
 * The rules every list writer shares. RelativeListName splits both names into a drive or root plus
 * folders under Windows or POSIX rules, drops the folders they share, and climbs out of the rest
 * of the base with "..". The record helpers decide which records are written, whether a record
 * covers only part of a file, and which digest represents an algorithm.
 */
#include "uChecksumListWriting.h"

#include <vector>

#include "uText.h"

namespace {

struct TPathRules {
  char Separator;
  bool IgnoreCase;
};

// Windows rules use a backslash and ignore ASCII case; POSIX rules use a slash and respect case.
// Slash counts as a separator under both.
TPathRules RulesOf(TListPathStyle AStyle) {
  return AStyle == lpsWindows ? TPathRules{'\\', true} : TPathRules{'/', false};
}

bool IsSeparator(char AChar, TListPathStyle AStyle) {
  return AChar == '/' || (AStyle == lpsWindows && AChar == '\\');
}

// "C:", "\\server\share", POSIX "/"; empty for a name that is not absolute.
std::string_view DriveOf(std::string_view AName, TListPathStyle AStyle) {
  if (AStyle == lpsPosix) return AName.starts_with('/') ? AName.substr(0, 1) : std::string_view();
  if (AName.size() >= 2 && AName[1] == ':') return AName.substr(0, 2);
  // A UNC prefix runs through two parts after the leading pair. For "\\server\share\dir", the
  // first pass stops at index 8, the second skips the separator and stops at 14, giving
  // "\\server\share".
  if (AName.size() >= 2 && IsSeparator(AName[0], AStyle) && IsSeparator(AName[1], AStyle)) {
    std::size_t end = 2;
    for (int part = 0; part < 2 && end < AName.size(); ++part) {
      if (part == 1) ++end;
      while (end < AName.size() && !IsSeparator(AName[end], AStyle)) ++end;
    }
    return AName.substr(0, end);
  }
  return {};
}

bool SameName(std::string_view A, std::string_view B, const TPathRules& ARules) {
  return ARules.IgnoreCase ? SameTextAscii(A, B) : A == B;
}

std::vector<std::string_view> Folders(std::string_view APath, TListPathStyle AStyle) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= APath.size(); ++i) {
    if (i < APath.size() && !IsSeparator(APath[i], AStyle)) continue;
    // Empty parts from repeated separators are skipped, so "a//b" gives the folders "a" and "b".
    if (i > start) parts.push_back(APath.substr(start, i - start));
    start = i + 1;
  }
  return parts;
}

}  // namespace

// Every part of ABasePath counts as a folder, but only the folders of AFileName before its last
// separator do. For example, under Windows rules "C:\a\b\f.txt" against "C:\a\c" shares "a" and
// gives "..\b\f.txt"; drives "c:" and "C:" match.
std::string RelativeListName(std::string_view AFileName, std::string_view ABasePath, TListPathStyle AStyle) {
  const TPathRules rules = RulesOf(AStyle);
  const std::string_view drive = DriveOf(AFileName, AStyle);
  if (drive.empty() || !SameName(drive, DriveOf(ABasePath, AStyle), rules)) return std::string(AFileName);

  std::size_t nameStart = AFileName.size();
  while (nameStart > drive.size() && !IsSeparator(AFileName[nameStart - 1], AStyle)) --nameStart;
  const std::vector<std::string_view> fileFolders =
      Folders(AFileName.substr(drive.size(), nameStart - drive.size()), AStyle);
  const std::vector<std::string_view> baseFolders = Folders(ABasePath.substr(drive.size()), AStyle);

  std::size_t common = 0;
  while (common < fileFolders.size() && common < baseFolders.size() &&
         SameName(fileFolders[common], baseFolders[common], rules))
    ++common;

  std::string result;
  for (std::size_t i = common; i < baseFolders.size(); ++i) (result += "..") += rules.Separator;
  for (std::size_t i = common; i < fileFolders.size(); ++i) (result += fileFolders[i]) += rules.Separator;
  result += AFileName.substr(nameStart);
  return result;
}

bool IsListedRecord(const TNxFileHashInfo& ARecord) {
  return ARecord.HasDigestValues() || ARecord.HasComparisonDigestValues();
}

// For example, a block of 1024 bytes at offset 0 of a file of 4096 bytes is a block record; a
// block of 4096 bytes of that file is not.
bool IsBlockRecord(const TNxFileHashInfo& ARecord) {
  return ARecord.Offset() > 0 || (ARecord.BlockSize() > 0 && ARecord.BlockSize() < ARecord.FileSize());
}

INxDigest RecordDigest(const TNxFileHashInfo& ARecord, TNxHash AHash) {
  INxDigest digest = ARecord.GetDigest(AHash);
  return digest ? digest : ARecord.GetComparisonDigest(AHash);
}
