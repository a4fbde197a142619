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
    if (present == TNxHashes::All() && sawBare) break;
  }
  return present;
}

std::vector<TChecksumFileFormat> SaveListChoices(TNxHashes APresent) {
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
