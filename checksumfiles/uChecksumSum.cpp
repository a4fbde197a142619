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

TLineVerdict MakeEntry(std::string_view AName, bool AEscaped, TNxHash AHash, std::string_view ADigest,
                       TChecksumFileEntry& AEntry) {
  AEntry = TChecksumFileEntry();
  std::string unescaped;
  if (AEscaped && !UnescapedName(AName, unescaped)) return lvBroken;
  AEntry.Name = NativeListName(AEscaped ? std::string_view(unescaped) : AName);
  if (!AEntry.AddDigest(AHash, ADigest, dotHexLowerCase)) return lvSkip;
  AEntry.RequestHashes = {AHash};
  return lvEntry;
}

// digest, white space, then "*name", "?ALGO*name" or just the name. Two spaces and a
// star are coreutils' text mode for a name that starts with the star.
TLineVerdict ParseUnixLine(std::string_view ALine, TNxHash AHash, bool AEscaped, TChecksumFileEntry& AEntry) {
  const std::size_t space = FindFirstWhiteSpace(ALine);
  if (space == std::string_view::npos) return lvSkip;
  const std::string_view digest = ALine.substr(0, space);
  if (!IsAllHex(digest)) return lvBroken;

  std::string_view name = SkipWhiteSpace(ALine.substr(space));
  std::string_view marker;
  bool marked = false;
  if (ALine.substr(space).starts_with("  *")) {
    name = ALine.substr(space + 2);
  } else if (name.starts_with('*')) {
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
  return MakeEntry(name, AEscaped, hash, digest, AEntry);
}

// ALGO (name) = digest
TLineVerdict ParseBsdLine(std::string_view ALine, bool AEscaped, TChecksumFileEntry& AEntry) {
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
  const std::string_view name = ALine.substr(open + 1, close - open - 1);

  const std::string_view equals = SkipWhiteSpace(ALine.substr(close + 1));
  if (!equals.starts_with('=')) return lvSkip;
  const std::string_view digest = SkipWhiteSpace(equals.substr(1));
  if (digest.empty()) return lvSkip;
  if (!IsHexDigit(digest.front())) return lvBroken;
  // The name as written is checked: escapes stand for the line breaks a name may hold.
  if (Utf16Length(digest) != static_cast<std::size_t>(HashHexLengths[Ord(hash)]) ||
      !IsValidListName(SlashesToBackslashes(name)))
    return lvBroken;
  if (name.empty()) return lvSkip;
  return MakeEntry(name, AEscaped, hash, digest, AEntry);
}

// One trimmed line that is neither blank nor a comment. A leading backslash marks the
// escaped form of the rest.
TLineVerdict ParseLine(std::string_view ATrimmed, bool ABsd, TNxHash AHash, TChecksumFileEntry& AEntry) {
  const bool escaped = ATrimmed.starts_with('\\');
  if (escaped) ATrimmed.remove_prefix(1);
  return ABsd ? ParseBsdLine(ATrimmed, escaped, AEntry) : ParseUnixLine(ATrimmed, AHash, escaped, AEntry);
}

// The first line that holds white space decides: digits before it (or nothing) make a
// Unix or plain list, a word makes a BSD list. False when no line decides.
bool DetectBsdLayout(const std::vector<std::string_view>& ALines, bool& ABsd) {
  for (const std::string_view line : ALines) {
    std::string_view trimmed = TrimControlAndSpace(line);
    if (IsBlankOrComment(trimmed)) continue;
    if (trimmed.starts_with('\\')) trimmed.remove_prefix(1);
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

// A plain name with a digest of its algorithm's length reads back as written in every
// layout. Most names are such, and parsing each line back is a good part of saving a
// long list.
bool PlainLine(std::string_view AName, std::string_view AHex, TNxHash AHash) {
  return AHex.size() == static_cast<std::size_t>(HashHexLengths[Ord(AHash)]) && IsPlainRelativeName(AName);
}

// The line of one record, without its break; empty when the layout cannot carry the
// name so that it reads back the same (a POSIX name with a trailing space, or with a
// character the BSD layout reserves). POSIX names with line breaks or backslashes take
// coreutils' escaped form; a name the Unix layout's reader would take apart (a leading
// space, or "?") is written in its binary form.
std::string RecordLine(const TNxDigest& ADigest, const std::string& AName, TNxHash AHash, TSumListLayout ALayout,
                       TListPathStyle AStyle) {
  const bool escaped = AStyle == lpsPosix && NeedsEscapes(AName);
  const std::string name = escaped ? EscapedName(AName) : AName;
  const std::string hex = ADigest.AsString(dotHexLowerCase);
  std::string line = escaped ? "\\" : "";
  switch (ALayout) {
    case sllPlain:
      line += hex;
      if (ADigest.Algorithm() == AHash)
        line += " *";
      else
        ((line += " ?") += AlgorithmTag(ADigest.Algorithm(), ALayout)) += '*';
      line += name;
      break;
    case sllUnix:
      line += hex;
      line += FindFirstWhiteSpace(name) == 0 || name.starts_with('?') ? " *" : "  ";
      line += name;
      break;
    case sllBsd: ((((line += AlgorithmTag(ADigest.Algorithm(), ALayout)) += " (") += name) += ") = ") += hex; break;
  }
  if (!escaped && PlainLine(AName, hex, ADigest.Algorithm())) return line;
  // Read with the digest's own algorithm: only the name is in question here (a Unix
  // line of a neighbour's digest is written as it is, though a reader of AHash refuses it).
  // Without a byte-order mark a list reads as UTF-8 only when all of it is: one NUL or
  // malformed sequence would turn every name into ANSI.
  TChecksumFileEntry entry;
  const bool readsBack =
      IsWellFormedUtf8(AName) && AName.find('\0') == std::string::npos &&
      ParseLine(TrimControlAndSpace(line), ALayout == sllBsd, ADigest.Algorithm(), entry) == lvEntry &&
      entry.Name == NativeListName(AName);
  return readsBack ? line : std::string();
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
    switch (ParseLine(trimmed, bsd, AHash, entry)) {
      case lvSkip: break;
      case lvEntry: AEntries.push_back(std::move(entry)); break;
      case lvBroken: AEntries.clear(); return csfrUnrecognizedFormat;
    }
  }
  return AEntries.empty() ? csfrUnrecognizedFormat : csfrOK;
}

std::string EscapedName(std::string_view AName) {
  std::string escaped;
  for (const char c : AName) {
    if (c == '\\')
      escaped += "\\\\";
    else if (c == '\n')
      escaped += "\\n";
    else if (c == '\r')
      escaped += "\\r";
    else
      escaped += c;
  }
  return escaped;
}

bool NeedsEscapes(std::string_view AName) { return AName.find_first_of("\\\n\r") != std::string_view::npos; }

bool UnescapedName(std::string_view AEscaped, std::string& AName) {
  AName.clear();
  for (std::size_t i = 0; i < AEscaped.size(); ++i) {
    if (AEscaped[i] != '\\') {
      AName += AEscaped[i];
      continue;
    }
    if (++i == AEscaped.size()) return false;
    switch (AEscaped[i]) {
      case '\\': AName += '\\'; break;
      case 'n': AName += '\n'; break;
      case 'r': AName += '\r'; break;
      default: return false;
    }
  }
  return true;
}

TChecksumFileResult WriteSumList(std::string& AOut, std::string_view ABasePath, const TNxFileHashList& AFileList,
                                 TNxHash AHash, TSumListLayout ALayout, TListPathStyle AStyle,
                                 std::string_view ADateTime, bool AHeader) {
  // The text is UTF-8 as it is built, straight into AOut: a list of a million lines is
  // not copied on its way to the file.
  AOut.clear();
  const std::string_view lineBreak = ALayout == sllUnix ? "\n" : "\r\n";
  if (AHeader) {
    ((((AOut += "; Checksums generated by ") += ProductName) += ' ') += ProductVersion) += lineBreak;
    ((AOut += "; ") += ProductWebAddress) += lineBreak;
    ((AOut += "; ") += ADateTime) += lineBreak;
    AOut += lineBreak;
  }
  const std::size_t headerSize = AOut.size();
  for (const TNxFileHashInfo* record : AFileList) {
    if (!IsListedRecord(*record) || IsBlockRecord(*record)) continue;
    const INxDigest digest = DigestToWrite(*record, AHash, ALayout);
    if (!digest) continue;
    const std::string line = RecordLine(*digest, RelativeListName(record->FileName(), ABasePath, AStyle), AHash,
                                        ALayout, AStyle);
    if (line.empty()) {
      AOut.clear();
      return csfrNameNotWritable;
    }
    (AOut += line) += lineBreak;
  }
  if (AOut.size() == headerSize) {
    AOut.clear();
    return csfrBadParameters;
  }
  return csfrOK;
}
