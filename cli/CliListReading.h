#pragma once
// How verify reads a list: in the format -f names, else the one its extension names,
// else the one its content shows (SHA256SUMS, MD5SUMS, CHECKSUM, dpkg's .md5sums).
// Sum lists are read line by line as coreutils' checkers read them: a line that is not
// a checksum line is skipped and counted rather than rejecting the list.

#include <string>
#include <vector>

#include "CliOptions.h"
#include "uChecksumFileFormats.h"
#include "uFileHashList.h"

// Which writer a list's lines come from: new lines for it (hash --update) are written alike.
enum class TCliListKind : std::uint8_t { Sum, Sfv, Xml };

struct TCliListRead {
  TChecksumFileResult Result = csfrFileNotFound;
  TCliListKind Kind = TCliListKind::Sum;
  std::vector<int> ImproperLines;  // numbers, from 1, of the sum-list lines skipped
};

// Loads AList's records, in its order and each line's own, into ARecords; AError is set
// for an -f that names no format.
TCliListRead ReadCliList(const std::string& AList, const TCliOptions& AOptions, TNxFileHashInfoList& ARecords,
                         std::string& AError);
