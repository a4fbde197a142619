// Sum lists read line by line the way coreutils' checkers (sha256sum -c and friends)
// read them, to the byte: a list that works with them works here with the same names.

#include "NxLib.Unicode.h"
#include "uChecksumListText.h"
#include "uChecksumSum.h"
#include "uText.h"

namespace {

// coreutils' white space between the fields of a line: blanks and tabs, nothing else.
bool IsFieldBlank(char AChar) { return AChar == ' ' || AChar == '\t'; }

std::string_view SkipFieldBlanks(std::string_view AText) {
  while (!AText.empty() && IsFieldBlank(AText.front())) AText.remove_prefix(1);
  return AText;
}

bool IsHexText(std::string_view AText) {
  if (AText.empty()) return false;
  for (const char c : AText)
    if (!IsHexDigit(c)) return false;
  return true;
}

// The algorithm coreutils' tools would have written a digest of this many hex digits with.
bool HashOfDigestLength(std::size_t ALength, TNxHash& AHash) {
  static constexpr std::pair<std::size_t, TNxHash> ByLength[] = {
      {8, hshCrc32},   {32, hshMd5},   {40, hshSha1},   {56, hshSha224},
      {64, hshSha256}, {96, hshSha384}, {128, hshSha512},
  };
  for (const auto& [length, hash] : ByLength)
    if (length == ALength) {
      AHash = hash;
      return true;
    }
  return false;
}

// The tags coreutils writes are upper case ("SHA256"); "sha256 (" is no checksum line.
bool IsTag(std::string_view AText, TNxHash& AHash) {
  for (const char c : AText)
    if (c >= 'a' && c <= 'z') return false;
  return !AText.empty() && HashFromName(AText, AHash);
}

// After the tag: at most one blank, "(", the name up to the line's last ")", blanks,
// "=", blanks and the digest to the end of the line.
bool SplitBsd(std::string_view ARest, std::string_view& AName, std::string_view& ADigest) {
  if (ARest.starts_with(' ')) ARest.remove_prefix(1);
  if (!ARest.starts_with('(')) return false;
  ARest.remove_prefix(1);
  const std::size_t close = ARest.rfind(')');
  if (close == std::string_view::npos) return false;
  AName = ARest.substr(0, close);
  std::string_view tail = SkipFieldBlanks(ARest.substr(close + 1));
  if (!tail.starts_with('=')) return false;
  ADigest = SkipFieldBlanks(tail.substr(1));
  return true;
}

}  // namespace

// Lists with a byte-order mark are in its encoding. Without one, on POSIX the bytes as
// they are, names being bytes there; on Windows UTF-8, else the ANSI code page.
bool SumListTakenAsBytes(std::span<const std::uint8_t> AHead) {
#ifndef _WIN32
  std::size_t markSize = 0;
  return GetBytesBOMEncoding(AHead, markSize) == teUnknown;
#else
  (void)AHead;
  return false;
#endif
}

std::string_view SumListText(std::span<const std::uint8_t> ABytes, std::string& AStorage) {
  if (SumListTakenAsBytes(ABytes)) return {reinterpret_cast<const char*>(ABytes.data()), ABytes.size()};
  return DecodeListText(ABytes, AStorage);
}

TSumListLine TSumListLineReader::Read(std::string_view ALine, TChecksumFileEntry& AEntry) {
  // One CR before the LF is the line end's, any other is the name's.
  if (ALine.ends_with('\r')) ALine.remove_suffix(1);
  if (ALine.empty() || ALine.front() == '#' || ALine.front() == ';') return TSumListLine::PassedOver;
  return ReadEntry(ALine, AEntry) ? TSumListLine::Entry : TSumListLine::Improper;
}

bool TSumListLineReader::ReadEntry(std::string_view ALine, TChecksumFileEntry& AEntry) {
  std::string_view s = SkipFieldBlanks(ALine);
  const bool escaped = s.starts_with('\\');
  if (escaped) s.remove_prefix(1);
  std::string_view name, digest;
  TNxHash hash;
  std::size_t tagEnd = 0;  // a loop: find_first_of looks each character up in the set
  while (tagEnd < s.size() && s[tagEnd] != ' ' && s[tagEnd] != '(') ++tagEnd;
  if (tagEnd == s.size()) tagEnd = std::string_view::npos;
  if (tagEnd != std::string_view::npos && IsTag(s.substr(0, tagEnd), hash)) {
    if (!SplitBsd(s.substr(tagEnd), name, digest)) return false;
  } else if (!SplitGnu(s, hash, name, digest)) {
    return false;
  }
  // Digits that are not hex do not read as a digest below.
  if (digest.size() != static_cast<std::size_t>(HashHexLengths[Ord(hash)])) return false;
  std::string plain;
  if (escaped) {
    // A NUL is refused as well: coreutils could not open the name.
    if (name.find('\0') != std::string_view::npos || !UnescapedName(name, plain)) return false;
  } else {
    plain.assign(name.substr(0, name.find('\0')));  // coreutils ends a name at a NUL
  }
  AEntry = TChecksumFileEntry();
  AEntry.Name = NativeListName(plain);
  if (!AEntry.AddDigest(hash, digest, dotHexLowerCase)) return false;
  AEntry.RequestHashes = {hash};
  return true;
}

// The plain layout's line of another algorithm's digest ("<digest> ?SHA1*name"), in a
// list of a known algorithm: one coreutils calls improper, as the digest's length is not
// the list's, so taking it changes no line that coreutils reads.
bool TSumListLineReader::NeighbourLine(std::string_view ADigest, std::string_view ARest, TNxHash& AHash,
                                       std::string_view& AName) const {
  if (!FHash || ADigest.size() == static_cast<std::size_t>(HashHexLengths[Ord(*FHash)]) || !ARest.starts_with('?'))
    return false;
  const std::size_t star = ARest.find('*');
  if (star == std::string_view::npos || !HashFromName(ARest.substr(1, star - 1), AHash)) return false;
  AName = ARest.substr(star + 1);
  return true;
}

// The digest, one blank, then the name, behind a mode character unless the list is in
// the reversed layout. Every character after that belongs to the name, blanks too.
bool TSumListLineReader::SplitGnu(std::string_view AText, TNxHash& AHash, std::string_view& AName,
                                  std::string_view& ADigest) {
  std::size_t blank = 0;
  while (blank < AText.size() && !IsFieldBlank(AText[blank])) ++blank;
  if (blank + 1 >= AText.size()) return false;  // no blank, or nothing after it
  ADigest = AText.substr(0, blank);
  if (!IsHexText(ADigest)) return false;
  const std::string_view rest = AText.substr(blank + 1);
  if (NeighbourLine(ADigest, rest, AHash, AName)) return true;
  if (FHash)
    AHash = *FHash;
  else if (!HashOfDigestLength(ADigest.size(), AHash))
    return false;
  if (rest.size() == 1 || (rest.front() != ' ' && rest.front() != '*')) {
    if (FLayout == TGnuLayout::Marked) return false;
    FLayout = TGnuLayout::Reversed;
    AName = rest;
  } else if (FLayout != TGnuLayout::Reversed) {
    FLayout = TGnuLayout::Marked;
    AName = rest.substr(1);
  } else {
    AName = rest;
  }
  return true;
}

TChecksumFileResult ParseSumListLines(std::span<const std::uint8_t> ABytes, std::optional<TNxHash> AHash,
                                      TChecksumFileEntries& AEntries, std::vector<int>& AImproperLines) {
  AEntries.clear();
  AImproperLines.clear();
  if (ABytes.empty()) return csfrBadParameters;
  std::string storage;
  std::string_view text = SumListText(ABytes, storage);
  TSumListLineReader reader(AHash);
  TChecksumFileEntry entry;
  for (int number = 1; !text.empty(); ++number) {
    // Lines end at LF alone.
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const TSumListLine read = reader.Read(line, entry);
    if (read == TSumListLine::Entry)
      AEntries.push_back(std::move(entry));
    else if (read == TSumListLine::Improper)
      AImproperLines.push_back(number);
  }
  if (!AEntries.empty()) return csfrOK;
  return AImproperLines.empty() ? csfrFileEmpty : csfrUnrecognizedFormat;
}
