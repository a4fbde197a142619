#pragma once
// Sum lists (".md5", ".sha1", ... ".sha512"): one digest per file in the plain, Unix or
// BSD layout. One reader takes all three; the layout is decided by the first line that
// holds a digest. A single line that breaks the rules rejects the whole list.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "uChecksumEntries.h"
#include "uChecksumFileFormats.h"
#include "uChecksumListWriting.h"

// AHash is the algorithm of lines that do not name one. csfrOK with the entries, or
// another result and no entries.
TChecksumFileResult ParseSumList(std::span<const std::uint8_t> ABytes, TNxHash AHash, TChecksumFileEntries& AEntries);

// The escapes of a line that starts with a backslash, as coreutils writes names that
// hold a line break or a backslash: "\\", "\n" and "\r"; and whether a name needs them.
std::string EscapedName(std::string_view AName);
bool NeedsEscapes(std::string_view AName);
// The name such an escaped form stands for; false for any other escape, or a backslash
// at the end.
bool UnescapedName(std::string_view AEscaped, std::string& AName);

// Every line on its own, byte for byte as coreutils' checkers read lists
// (uChecksumSumLines.cpp): GNU and BSD lines may mix, and a line that is neither (a
// signature wrapper, garbage) is left out, its number (from 1) added to AImproperLines,
// instead of rejecting the list. Lines end at LF (one CR before it goes with it); a
// name is everything after the digest's blank and mode character, blanks, tabs and
// other CRs included; empty lines and comments ('#', ';' in the first column) are
// passed over. On POSIX a list without a byte-order mark is taken as bytes, as names
// are. AHash is the algorithm of GNU lines; without it, the digest's length tells (8
// hex digits CRC-32, 32 MD5, 40 SHA-1, 56 SHA-224, 64 SHA-256, 96 SHA-384, 128
// SHA-512). csfrOK when any line was read.
TChecksumFileResult ParseSumListLines(std::span<const std::uint8_t> ABytes, std::optional<TNxHash> AHash,
                                      TChecksumFileEntries& AEntries, std::vector<int>& AImproperLines);

// The same reading a line at a time, for a list read in pieces: the first GNU line
// decides how the later ones separate the digest from the name.
enum class TSumListLine : std::uint8_t { Entry, PassedOver, Improper };
class TSumListLineReader {
 public:
  explicit TSumListLineReader(std::optional<TNxHash> AHash) : FHash(AHash) {}
  // One line of the list's text without its LF: an entry, an empty line or comment, or
  // a line coreutils would call improperly formatted.
  TSumListLine Read(std::string_view ALine, TChecksumFileEntry& AEntry);

 private:
  // How the list's GNU lines separate the digest from the name, decided by its first one:
  // a blank and a mode character (" " or "*"), or a single blank (the reversed BSD layout
  // of "md5 -r"). coreutils refuses to mix the two, so that a name with a leading blank
  // cannot pass for another one.
  enum class TGnuLayout : std::uint8_t { Unknown, Marked, Reversed };
  std::optional<TNxHash> FHash;
  TGnuLayout FLayout = TGnuLayout::Unknown;

  bool ReadEntry(std::string_view ALine, TChecksumFileEntry& AEntry);
  bool NeighbourLine(std::string_view ADigest, std::string_view ARest, TNxHash& AHash, std::string_view& AName) const;
  bool SplitGnu(std::string_view AText, TNxHash& AHash, std::string_view& AName, std::string_view& ADigest);
};

// Whether a sum list that starts with AHead is read as the bytes it holds (then its
// lines can be read piece by piece), rather than decoded as a whole first.
bool SumListTakenAsBytes(std::span<const std::uint8_t> AHead);
// The text of a sum list's bytes, decoded into AStorage where it needs to be.
std::string_view SumListText(std::span<const std::uint8_t> ABytes, std::string& AStorage);

// Four header lines (generator, web address, ADateTime, an empty line; none without
// AHeader, as coreutils' tools write lists), then one line per whole-file record; UTF-8
// without a byte-order mark, every line ended by the layout's break (LF for Unix, CR LF
// otherwise). POSIX names with a line break or a backslash are written in coreutils'
// escaped form (the line starts with "\", the name holds "\n", "\r" and "\\"), which the
// reader takes too. csfrOK when at least one record line was written; csfrNameNotWritable
// when a name would not read back the same; otherwise csfrBadParameters. AOut is left
// empty on every failure.
TChecksumFileResult WriteSumList(std::string& AOut, std::string_view ABasePath, const TNxFileHashList& AFileList,
                                 TNxHash AHash, TSumListLayout ALayout, TListPathStyle AStyle,
                                 std::string_view ADateTime, bool AHeader = true);
