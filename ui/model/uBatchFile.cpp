/*
 * Reads the paths out of a batch file's bytes and decides whether a named batch file may be
 * deleted. Decoding follows a byte-order mark or falls back to ANSI. Deletion needs an absolute
 * name with a GUID ".tmp" file part, and a folder equal to the temporary folder once trailing
 * separators are dropped.
 */
#include "uBatchFile.h"

#include "NxLib.Unicode.h"
#include "uText.h"

namespace {

bool IsHexDigitChar(char C) { return (C >= '0' && C <= '9') || (UpCaseAscii(C) >= 'A' && UpCaseAscii(C) <= 'F'); }

bool IsGuidTempName(std::string_view AName) {
  constexpr std::string_view pattern = "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX.tmp";
  // The ".tmp" suffix from position 36 is compared without case. The 36 characters before it need
  // dashes exactly where the pattern has them and hex digits elsewhere.
  if (AName.size() != pattern.size() || !SameTextAscii(AName.substr(36), pattern.substr(36))) return false;
  for (std::size_t i = 0; i < 36; ++i)
    if (pattern[i] == '-' ? AName[i] != '-' : !IsHexDigitChar(AName[i])) return false;
  return true;
}

// Lets "C:\Temp\" and "C:\Temp" compare equal; backslashes count only in Windows style.
std::string WithoutTrailingSeparators(std::string_view AFolder, TNxPathStyle AStyle) {
  while (!AFolder.empty() && (AFolder.back() == '/' || (AStyle == psWindows && AFolder.back() == '\\')))
    AFolder.remove_suffix(1);
  return std::string(AFolder);
}

}  // namespace

std::string_view StripSurroundingQuotes(std::string_view AText) {
  if (AText.size() >= 2 && AText.front() == '"' && AText.back() == '"') return AText.substr(1, AText.size() - 2);
  return AText;
}

std::vector<std::string> ReadBatchFileLines(std::span<const std::uint8_t> ABytes, std::string_view ABatchFolder,
                                            TNxPathStyle AStyle) {
  std::size_t markSize = 0;
  const TTextEncoding encoding = GetBytesBOMEncoding(ABytes, markSize);
  const std::string text = DecodeText(ABytes.subspan(markSize), encoding == teUnknown ? teANSI : encoding);
  std::vector<std::string> paths;
  // A line of just two quotes is also left empty and skipped.
  for (std::string_view line : SplitTextLines(text)) {
    const std::string_view path = StripSurroundingQuotes(line);
    if (!path.empty()) paths.push_back(CombinePathName(ABatchFolder, path, AStyle));
  }
  return paths;
}

bool IsDeletableBatchFile(std::string_view AFileName, std::string_view ATempFolder, TNxPathStyle AStyle) {
  // A relative name or an empty temporary folder is never deletable.
  if (!IsAbsolutePathName(AFileName, AStyle) || ATempFolder.empty()) return false;
  if (!IsGuidTempName(ExtractFileNamePart(AFileName, AStyle))) return false;
  const std::string folder = WithoutTrailingSeparators(ExtractFolderName(AFileName, AStyle), AStyle);
  const std::string temp = WithoutTrailingSeparators(ATempFolder, AStyle);
  // Windows names are compared as the file system does for the letters that matter here;
  // a name that differs otherwise is kept, which is the safe side.
  return AStyle == psWindows ? SameTextAscii(folder, temp) : folder == temp;
}
