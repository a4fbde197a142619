/*
 * Reads and writes SFV lists, where each line is a name followed by an 8-character CRC-32.
 * ParseSFVList decodes the bytes into lines and gives each one to ParseLine, which classifies it.
 * Any broken line clears the entries and rejects the whole list. WriteSFVList builds one line per
 * listed whole-file record and runs each line back through ParseLine. If a name would not come
 * back unchanged, the whole write fails and nothing is output.
 */
#include "uChecksumSFV.h"

#include "NxLib.Unicode.h"
#include "uChecksumListText.h"
#include "uText.h"

namespace {

// lvSkip ignores the line, lvEntry means AEntry was filled, and lvBroken makes the caller drop
// every entry so far.
enum class TLineVerdict : std::uint8_t { lvSkip, lvEntry, lvBroken };
using enum TLineVerdict;

TLineVerdict ParseLine(std::string_view ALine, TChecksumFileEntry& AEntry) {
  ALine = TrimControlAndSpace(ALine);
  if (ALine.empty() || ALine.front() == ';') return lvSkip;
  std::size_t spaceLength = 0;
  // The last white space splits the line, so names may hold spaces: "my file.txt 1a2b3c4d" gives
  // the name "my file.txt". A split at 0 means there is no name.
  const std::size_t space = FindLastWhiteSpace(ALine, spaceLength);
  if (space == std::string_view::npos || space == 0) return lvSkip;

  std::string_view name = TrimControlAndSpace(ALine.substr(0, space));
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
  const std::string_view value = TrimControlAndSpace(ALine.substr(space));
  const std::string fileName = SlashesToBackslashes(name);
  // The value is measured in UTF-16 units, so it must be exactly 8 characters. The name is checked
  // after backslashes replace its slashes.
  if (Utf16Length(value) != 8 || !IsValidListName(fileName)) return lvBroken;
  // An empty name, such as from `"" 1a2b3c4d`, is skipped rather than breaking the list.
  if (fileName.empty()) return lvSkip;

  AEntry = TChecksumFileEntry();
  AEntry.Name = WindowsListName(fileName);
  // An 8-character value that does not read as a digest only skips the line.
  if (!AEntry.AddDigest(hshCrc32, value, dotHexLowerCase)) return lvSkip;
  AEntry.RequestHashes = {hshCrc32};
  return lvEntry;
}

}  // namespace

TChecksumFileResult ParseSFVList(std::span<const std::uint8_t> ABytes, TChecksumFileEntries& AEntries) {
  AEntries.clear();
  if (ABytes.empty()) return csfrBadParameters;
  std::string storage;
  const std::string_view text = DecodeListText(ABytes, storage);
  const std::vector<std::string_view> lines = SplitTextLines(text);
  // A list of only blank lines and comments also ends as csfrUnrecognizedFormat, at the final
  // check.
  if (lines.empty()) return csfrUnrecognizedFormat;

  TChecksumFileEntry entry;
  for (const std::string_view line : lines) {
    switch (ParseLine(line, entry)) {
      case lvSkip: break;
      case lvEntry: AEntries.push_back(std::move(entry)); break;
      case lvBroken: AEntries.clear(); return csfrUnrecognizedFormat;
    }
  }
  return AEntries.empty() ? csfrUnrecognizedFormat : csfrOK;
}

TChecksumFileResult WriteSFVList(std::string& AOut, std::string_view ABasePath, const TNxFileHashList& AFileList,
                                 TListPathStyle AStyle) {
  AOut.clear();
  std::string text;
  for (const TNxFileHashInfo* record : AFileList) {
    // Records with no CRC-32 are passed over on the next lines, so they never make the write fail.
    if (!IsListedRecord(*record) || IsBlockRecord(*record)) continue;
    const INxDigest crc = RecordDigest(*record, hshCrc32);
    if (!crc) continue;
    const std::string name = RelativeListName(record->FileName(), ABasePath, AStyle);
    const std::string line = name + ' ' + crc->AsString(dotHexLowerCase);
    // SFV has no escapes: a POSIX name with a line break or a backslash (a separator to the
    // reader, SFV coming from Windows), a character the reader refuses,
    // white space at either end or bytes that are no UTF-8 would not read back as itself.
    TChecksumFileEntry entry;
    // The parsed name is compared in native form because ParseLine stores the Windows form of what
    // it read.
    if (!IsWellFormedUtf8(name) || ParseLine(line, entry) != lvEntry || entry.Name != NativeListName(name)) {
      AOut.clear();
      return csfrNameNotWritable;
    }
    (text += line) += "\r\n";
  }
  // No record qualified, so nothing is written.
  if (text.empty()) return csfrBadParameters;
  const TNxBytes bytes = TNxTextEncoding(teUTF8, true).GetBytes(text);
  AOut.assign(bytes.begin(), bytes.end());
  return csfrOK;
}
