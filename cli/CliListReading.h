#pragma once
// How verify reads a list: in the format -f names, else the one its extension names,
// else the one its content shows (SHA256SUMS, MD5SUMS, CHECKSUM, dpkg's .md5sums).
// Sum lists are read line by line as coreutils' checkers read them: a line that is not
// a checksum line is skipped and counted rather than rejecting the list. They are read
// a slice at a time, so that a list of millions of lines is never held whole.

#include <cstddef>
#include <functional>
#include <string>

#include "CliOptions.h"
#include "uChecksumFileFormats.h"
#include "uFileHashList.h"

// Which writer a list's lines come from: new lines for it (hash --update) are written alike.
enum class TCliListKind : std::uint8_t { Sum, Sfv, Xml };

struct TCliListRead {
  TChecksumFileResult Result = csfrFileNotFound;
  TCliListKind Kind = TCliListKind::Sum;
  int ImproperLines = 0;  // sum-list lines skipped
};

// Where a list's records go as they are read.
struct TCliListSink {
  // The next records in the list's order, the callee's to keep or let go. A sum list
  // comes in slices of at most the options' ListSlice records, another list at once.
  std::function<void(TNxFileHashInfoList&)> Slice;
  // The number (from 1) of each sum-list line skipped, in order, each before the slice
  // that follows it; only for the list read in the end (a list read as SFV after all has none).
  std::function<void(int)> Improper;
  // When set, a sum-list entry whose file is not there becomes no record but a call
  // here: a check that reports missing files to no one need not make them. (Where the
  // names are resolved by the records themselves, on Windows, they still become records.)
  std::function<void()> Missing;
};

// Reads AList into ASink; AError is set for an -f that names no format.
TCliListRead ReadCliList(const std::string& AList, const TCliOptions& AOptions, const TCliListSink& ASink,
                         std::string& AError);
// The same, every record appended to ARecords.
TCliListRead ReadCliList(const std::string& AList, const TCliOptions& AOptions, TNxFileHashInfoList& ARecords,
                         std::string& AError);
