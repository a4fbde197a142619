#include "uChecksumSum.h"

#include "NxLib.Unicode.h"
#include "uChecksumListText.h"
#include "uProductInfo.h"
#include "uText.h"

namespace {

enum class TLineVerdict : std::uint8_t { lvSkip, lvEntry, lvBroken };
using enum TLineVerdict;

bool IsAllHex(std::string_view AText) {
  for (const char c : AText)
    if (!IsHexDigit(c)) return false;
  return true;
}

// A line without content or a comment.
bool IsBlankOrComment(std::string_view ATrimmed) { return ATrimmed.empty() || ATrimmed.front() == ';'; }

TLineVerdict MakeEntry(std::string_view AName, TNxHash AHash, std::string_view ADigest, TChecksumFileEntry& AEntry) {
  AEntry = TChecksumFileEntry();
  AEntry.Name = SlashesToBackslashes(AName);
  if (!AEntry.AddDigest(AHash, ADigest, dotHexLowerCase)) return lvSkip;
  AEntry.RequestHashes = {AHash};
  return lvEntry;
}

// digest, white space, then "*name", "?ALGO*name" or just the name.
TLineVerdict ParseUnixLine(std::string_view ALine, TNxHash AHash, TChecksumFileEntry& AEntry) {
  const std::size_t space = FindFirstWhiteSpace(ALine);
  if (space == std::string_view::npos) return lvSkip;
  const std::string_view digest = ALine.substr(0, space);
  if (!IsAllHex(digest)) return lvBroken;

  std::string_view name = SkipWhiteSpace(ALine.substr(space));
  std::string_view marker;
  bool marked = false;
  if (name.starts_with('*')) {
    name.remove_prefix(1);
  } else if (name.starts_with('?')) {
    const std::size_t star = name.find('*');
    if (star == std::string_view::npos) return lvSkip;  // the marker never ends: no name
    marker = name.substr(1, star - 1);
    marked = true;
    name.remove_prefix(star + 1);
  }
  if (name.empty()) return lvSkip;
  TNxHash hash = AHash;
  if (marked && !HashFromName(marker, hash)) return lvSkip;
  if (digest.size() != static_cast<std::size_t>(HashHexLengths[Ord(hash)])) return lvBroken;
  return MakeEntry(name, hash, digest, AEntry);
}

// ALGO (name) = digest
TLineVerdict ParseBsdLine(std::string_view ALine, TChecksumFileEntry& AEntry) {
  std::size_t tokenEnd = 0;
  while (tokenEnd < ALine.size() && ALine[tokenEnd] != '(') {
    std::size_t next = tokenEnd;
    if (IsUnicodeWhiteSpace(NextUtf8CodePoint(ALine, next))) break;
    tokenEnd = next;
  }
  TNxHash hash;
  if (!HashFromName(ALine.substr(0, tokenEnd), hash)) return lvSkip;

  const std::size_t open = ALine.find('(', tokenEnd);
  const std::size_t close = ALine.rfind(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) return lvBroken;
  const std::string name = SlashesToBackslashes(ALine.substr(open + 1, close - open - 1));

  const std::string_view equals = SkipWhiteSpace(ALine.substr(close + 1));
  if (!equals.starts_with('=')) return lvSkip;
  const std::string_view digest = SkipWhiteSpace(equals.substr(1));
  if (digest.empty()) return lvSkip;
  if (!IsHexDigit(digest.front())) return lvBroken;
  if (Utf16Length(digest) != static_cast<std::size_t>(HashHexLengths[Ord(hash)]) || !IsValidListName(name))
    return lvBroken;
  if (name.empty()) return lvSkip;
  return MakeEntry(name, hash, digest, AEntry);
}

// The first line that holds white space decides: digits before it (or nothing) make a
// Unix or plain list, a word makes a BSD list. False when no line decides.
bool DetectBsdLayout(const std::vector<std::string_view>& ALines, bool& ABsd) {
  for (const std::string_view line : ALines) {
    const std::string_view trimmed = TrimControlAndSpace(line);
    if (IsBlankOrComment(trimmed)) continue;
    const std::size_t space = FindFirstWhiteSpace(trimmed);
    if (space == std::string_view::npos) continue;
    ABsd = !IsAllHex(trimmed.substr(0, space));
    return true;
  }
  return false;
}

// Upper-case canonical names; BSD lists call RIPEMD-160 "RMD160" as other tools do.
std::string AlgorithmTag(TNxHash AHash, TSumListLayout ALayout) {
  if (ALayout == sllBsd && AHash == hshRipeMd160) return "RMD160";
  return UpperCaseAscii(HashKey(AHash));
}

// The digest a layout writes for AHash: the closest neighbour among the computed
// digests, then among the expected ones (the Unix layout, which has no way to name
// another algorithm, only takes an expected digest of AHash itself).
INxDigest DigestToWrite(const TNxFileHashInfo& ARecord, TNxHash AHash, TSumListLayout ALayout) {
  INxDigest digest = ARecord.Digests()->FindHashOrClosestNeighbor(AHash);
  if (digest) return digest;
  if (ALayout == sllUnix) return ARecord.GetComparisonDigest(AHash);
  const INxDigestList& expected = ARecord.ComparisonDigests();
  return expected ? expected->FindHashOrClosestNeighbor(AHash) : nullptr;
}

}  // namespace

TChecksumFileResult ParseSumList(std::span<const std::uint8_t> ABytes, TNxHash AHash, TChecksumFileEntries& AEntries) {
  AEntries.clear();
  if (ABytes.empty()) return csfrBadParameters;
  std::string storage;
  const std::string_view text = DecodeListText(ABytes, storage);
  const std::vector<std::string_view> lines = SplitTextLines(text);
  if (lines.empty()) return csfrFileEmpty;
  bool bsd = false;
  if (!DetectBsdLayout(lines, bsd)) return csfrUnrecognizedFormat;

  TChecksumFileEntry entry;
  for (const std::string_view line : lines) {
    const std::string_view trimmed = TrimControlAndSpace(line);
    if (IsBlankOrComment(trimmed)) continue;
    switch (bsd ? ParseBsdLine(trimmed, entry) : ParseUnixLine(trimmed, AHash, entry)) {
      case lvSkip: break;
      case lvEntry: AEntries.push_back(std::move(entry)); break;
      case lvBroken: AEntries.clear(); return csfrUnrecognizedFormat;
    }
  }
  return AEntries.empty() ? csfrUnrecognizedFormat : csfrOK;
}

namespace {

// The algorithm coreutils' tools would have written a digest of this many hex digits with.
bool HashOfDigestLength(std::size_t ALength, TNxHash& AHash) {
  static constexpr std::pair<std::size_t, TNxHash> ByLength[] = {
      {8, hshCrc32},     {32, hshMd5},      {40, hshSha1},   {56, hshSha224},
      {64, hshSha256},   {96, hshSha384},   {128, hshSha512},
  };
  for (const auto& [length, hash] : ByLength)
    if (length == ALength) {
      AHash = hash;
      return true;
    }
  return false;
}

// One line read the way coreutils reads it: a GNU line when it starts with hex digits,
// else a BSD line.
bool ParseAnySumLine(std::string_view ALine, std::optional<TNxHash> AHash, TChecksumFileEntry& AEntry) {
  const std::size_t space = FindFirstWhiteSpace(ALine);
  const std::string_view first = ALine.substr(0, space);
  if (space != std::string_view::npos && IsAllHex(first)) {
    TNxHash hash;
    if (AHash)
      hash = *AHash;
    else if (!HashOfDigestLength(first.size(), hash))
      return false;
    return ParseUnixLine(ALine, hash, AEntry) == lvEntry;
  }
  return ParseBsdLine(ALine, AEntry) == lvEntry;
}

}  // namespace

TChecksumFileResult ParseSumListLines(std::span<const std::uint8_t> ABytes, std::optional<TNxHash> AHash,
                                      TChecksumFileEntries& AEntries, std::vector<int>& AImproperLines) {
  AEntries.clear();
  AImproperLines.clear();
  if (ABytes.empty()) return csfrBadParameters;
  std::string storage;
  const std::string_view text = DecodeListText(ABytes, storage);
  const std::vector<std::string_view> lines = SplitTextLines(text);
  TChecksumFileEntry entry;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view trimmed = TrimControlAndSpace(lines[i]);
    if (IsBlankOrComment(trimmed) || trimmed.front() == '#') continue;
    if (ParseAnySumLine(trimmed, AHash, entry))
      AEntries.push_back(std::move(entry));
    else
      AImproperLines.push_back(static_cast<int>(i + 1));
  }
  if (!AEntries.empty()) return csfrOK;
  return AImproperLines.empty() ? csfrFileEmpty : csfrUnrecognizedFormat;
}

TChecksumFileResult WriteSumList(std::string& AOut, std::string_view ABasePath, const TNxFileHashList& AFileList,
                                 TNxHash AHash, TSumListLayout ALayout, TListPathStyle AStyle,
                                 std::string_view ADateTime, bool AHeader) {
  AOut.clear();
  const std::string_view lineBreak = ALayout == sllUnix ? "\n" : "\r\n";
  std::string body;
  for (const TNxFileHashInfo* record : AFileList) {
    if (!IsListedRecord(*record) || IsBlockRecord(*record)) continue;
    const INxDigest digest = DigestToWrite(*record, AHash, ALayout);
    if (!digest) continue;
    const std::string name = RelativeListName(record->FileName(), ABasePath, AStyle);
    const std::string hex = digest->AsString(dotHexLowerCase);
    switch (ALayout) {
      case sllPlain:
        body += hex;
        if (digest->Algorithm() == AHash)
          body += " *";
        else
          ((body += " ?") += AlgorithmTag(digest->Algorithm(), ALayout)) += '*';
        body += name;
        break;
      case sllUnix: ((body += hex) += "  ") += name; break;
      case sllBsd: ((((body += AlgorithmTag(digest->Algorithm(), ALayout)) += " (") += name) += ") = ") += hex; break;
    }
    body += lineBreak;
  }
  if (body.empty()) return csfrBadParameters;

  std::string text;
  if (AHeader) {
    ((((text += "; Checksums generated by ") += ProductName) += ' ') += ProductVersion) += lineBreak;
    ((text += "; ") += ProductWebAddress) += lineBreak;
    ((text += "; ") += ADateTime) += lineBreak;
    text += lineBreak;
  }
  text += body;
  const TNxBytes bytes = TUTF8WithoutPreambleEncoding().GetBytes(text);
  AOut.assign(bytes.begin(), bytes.end());
  return csfrOK;
}
