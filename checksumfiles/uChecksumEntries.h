#pragma once
// What the list parsers produce: plain entries (a name, a block and the digests the
// list gives), made without touching the file system. Only when a whole list has been
// accepted do the entries become queue records, whose names are resolved then.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "uDigest.h"
#include "uFileHashList.h"

struct TChecksumFileEntry {
  std::string Name;  // as the list gives it, relative or absolute
  std::int64_t Offset = 0;
  std::int64_t BlockSize = 0;
  // What calculating the record should compute: the algorithms the list names.
  TNxHashes RequestHashes;
  // The expected digests, at most one per algorithm, in the order found.
  std::vector<INxDigest> Digests;

  // Adds the digest ADigest reads as; false (and nothing added) when the text does not
  // read, reads as no byte at all, or the algorithm already has one.
  bool AddDigest(TNxHash AHash, std::string_view ADigest, TNxDigestOutputType AFormat);
  bool HasDigest(TNxHash AHash) const;
};
using TChecksumFileEntries = std::vector<TChecksumFileEntry>;

// One record per entry, appended to AFileList in order; the names are resolved against
// the current folder. The entries are left empty.
void MakeChecksumRecords(TChecksumFileEntries& AEntries, TNxFileHashInfoList& AFileList);
