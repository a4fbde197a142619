#include "uChecksumEntries.h"

bool TChecksumFileEntry::AddDigest(TNxHash AHash, std::string_view ADigest, TNxDigestOutputType AFormat) {
  if (HasDigest(AHash)) return false;
  INxDigest digest = CreateDigest(AHash);
  // Base64 is read leniently: text that yields no byte at all did not read.
  if (!digest->SetValueFromString(ADigest, AFormat) || digest->IsEmpty()) return false;
  Digests.push_back(std::move(digest));
  return true;
}

bool TChecksumFileEntry::HasDigest(TNxHash AHash) const {
  for (const INxDigest& d : Digests)
    if (d->Algorithm() == AHash) return true;
  return false;
}

void MakeChecksumRecords(TChecksumFileEntries& AEntries, TNxFileHashInfoList& AFileList) {
  AFileList.reserve(AFileList.size() + AEntries.size());
  for (TChecksumFileEntry& entry : AEntries) {
    auto record = std::make_unique<TNxFileHashInfo>(entry.Name, entry.Offset, entry.BlockSize);
    for (const INxDigest& digest : entry.Digests) record->SetComparisonDigest(digest);
    record->SetRequestHashes(entry.RequestHashes);
    AFileList.push_back(std::move(record));
    // Freed as we go: a list of a million lines need not be held twice.
    entry = TChecksumFileEntry();
  }
  AEntries.clear();
}
