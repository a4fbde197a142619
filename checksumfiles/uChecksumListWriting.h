#pragma once
// What every list writer decides the same way: which records go into a list, which
// digest stands for an algorithm, and how a record's path is written relative to the
// list's folder.

#include <string>
#include <string_view>

#include "uFileHashInfo.h"

enum class TListPathStyle : std::uint8_t {
  lpsWindows,  // drives and UNC shares, backslashes, letter case ignored
  lpsPosix,    // one root, slashes, letter case significant
};
using enum TListPathStyle;

// AFileName relative to the folder ABasePath: the folders both share are dropped, each
// further folder of the base becomes "..\" (POSIX "../"). A name on another drive, or
// one that is not absolute, is written as it is.
std::string RelativeListName(std::string_view AFileName, std::string_view ABasePath, TListPathStyle AStyle);

// Only records with computed or expected digests go into a list.
bool IsListedRecord(const TNxFileHashInfo& ARecord);
// A part of a file: an offset above 0, or a block shorter than the file.
bool IsBlockRecord(const TNxFileHashInfo& ARecord);
// The computed digest of AHash, else the expected one; null when there is neither.
INxDigest RecordDigest(const TNxFileHashInfo& ARecord, TNxHash AHash);
