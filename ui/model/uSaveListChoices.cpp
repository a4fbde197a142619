/*
 * Decides what the save-list dialog offers and where it opens: the algorithms the queue holds, the
 * formats in dialog order, the start folder, the format for a chosen index, and the file name with
 * its extension.
 */
#include "uSaveListChoices.h"

TNxHashes HashesInQueue(const TNxFileHashList& AFiles) {
  TNxHashes present;
  bool sawBare = false;
  for (const TNxFileHashInfo* info : AFiles) {
    bool any = false;
    for (int i = 0; i < HashCount; ++i) {
      const TNxHash h = HashAt(i);
      if (info->GetDigest(h) || info->GetComparisonDigest(h)) {
        present.Include(h);
        any = true;
      }
    }
    sawBare = sawBare || !any;
    // The walk stops early only once every algorithm is present and some record without any digest
    // has been seen.
    if (present == TNxHashes::All() && sawBare) break;
  }
  return present;
}

std::vector<TChecksumFileFormat> SaveListChoices(TNxHashes APresent) {
  // The own XML format is always first; SFV and FCIV follow the sum-list formats at the end.
  std::vector<TChecksumFileFormat> choices{csffQuorvexXML};
  for (int i = 0; i < ChecksumFileFormatCount; ++i) {
    const auto format = static_cast<TChecksumFileFormat>(i);
    TNxHash hash;
    TSumListLayout layout;
    if (!SumListFormat(format, hash, layout)) continue;
    if (layout == sllUnix && !APresent.Contains(hash)) continue;
    choices.push_back(format);
  }
  if (APresent.Contains(hshCrc32)) choices.push_back(csffSFV);
  if (APresent.Contains(hshMd5) || APresent.Contains(hshSha1)) choices.push_back(csffFCIV);
  return choices;
}

std::string SaveListInitialFolder(const TNxFileHashList& AFiles,
                                  const std::function<bool(const TNxFileHashInfo&)>& AExists, TNxPathStyle AStyle) {
  std::string chosen;
  for (const TNxFileHashInfo* info : AFiles) {
    if (info->FilePathType() != pthDos || !info->HasDigestValues()) continue;
    std::string folder = ExtractFolderName(info->FileName(), AStyle);
    // Leading as a folder, not as text: "C:\dat" does not lead "C:\data".
    const bool leads = folder.size() < chosen.size() && chosen.starts_with(folder) &&
                       (IsPathSeparator(chosen[folder.size()], AStyle) || IsPathSeparator(folder.back(), AStyle));
    // "C:\data\" leads "C:\data\x" through its trailing separator. "C:\dat" does not lead
    // "C:\data", because 'a' follows the shared text. AExists is asked only for a folder that
    // would be taken.
    const bool better = chosen.empty() || leads;
    if (better && !folder.empty() && AExists(*info)) chosen = std::move(folder);
  }
  return chosen;
}

TChecksumFileFormat SaveListChosenFormat(const std::vector<TChecksumFileFormat>& AChoices, unsigned ATypeIndex) {
  // Index 0, or any index past the list, falls back to the XML format.
  return ATypeIndex >= 1 && ATypeIndex <= AChoices.size() ? AChoices[ATypeIndex - 1] : csffQuorvexXML;
}

std::string SaveListFileName(const std::string& AName, TChecksumFileFormat AFormat, TNxPathStyle AStyle) {
  const std::string_view name = ExtractFileNamePart(AName, AStyle);
  // A leading dot alone (".sums") names a file without an extension, as for the shell.
  const std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos && dot > 0) return AName;
  return AName + std::string(ChecksumFileFormatInfo(AFormat).Extension);
}
