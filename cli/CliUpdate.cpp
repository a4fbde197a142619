// hash --update LIST: the files under the paths that the list does not name yet are
// hashed and their lines added after the list's own, in its layout, algorithm, line end
// and encoding. The bytes already there stay as they are; the list is replaced as a
// whole, and not at all when nothing is added.

#include <cstdio>
#include <string_view>
#include <unordered_set>

#include "CliCalculation.h"
#include "CliCommands.h"
#include "CliFolders.h"
#include "CliListReading.h"
#include "CliProgress.h"
#include "NxLib.PathNames.h"
#include "NxLib.SafeFile.h"
#include "NxLib.Unicode.h"
#include "uChecksumListText.h"
#include "uChecksumPlatform.h"
#include "uChecksumSFV.h"
#include "uChecksumSum.h"
#include "uCommonUtils.h"
#include "uText.h"

namespace {

// What new lines copy from the list.
struct TListShape {
  TTextEncoding Encoding = teUnknown;  // from a byte-order mark; teUnknown: the bytes as they are
  std::string Text;                    // the list as UTF-8, or its bytes
  std::string LineBreak;
  TSumListLayout Layout = sllUnix;
};

TListShape ShapeOf(const TNxBytes& ABytes, TCliListKind AKind) {
  TListShape shape;
  std::size_t markSize = 0;
  shape.Encoding = GetBytesBOMEncoding(ABytes, markSize);
  const std::span<const std::uint8_t> body = std::span(ABytes).subspan(markSize);
  shape.Text = shape.Encoding == teUnknown ? std::string(body.begin(), body.end()) : DecodeText(body, shape.Encoding);
  const std::size_t lf = shape.Text.find('\n');
  if (lf != std::string::npos)
    shape.LineBreak = lf > 0 && shape.Text[lf - 1] == '\r' ? "\r\n" : "\n";
  else
    shape.LineBreak = AKind == TCliListKind::Sfv ? "\r\n" : "\n";
  return shape;
}

// The layout of the list's first checksum line: BSD ("SHA256 (name) = ..."), or GNU with
// the binary mark ("<digest> *name", the plain layout's lines) or the text one ("<digest>  name").
// False for the reversed layout ("<digest> name"), whose lines cannot carry every name.
bool SumLayoutOf(std::string_view AText, TSumListLayout& ALayout) {
  while (!AText.empty()) {
    const std::size_t end = AText.find('\n');
    std::string_view line = AText.substr(0, end);
    AText.remove_prefix(end == std::string_view::npos ? AText.size() : end + 1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.starts_with('\\')) line.remove_prefix(1);
    std::size_t digestEnd = 0;
    while (digestEnd < line.size() && IsHexDigit(line[digestEnd])) ++digestEnd;
    const bool gnu = digestEnd > 0 && digestEnd + 1 < line.size() && (line[digestEnd] == ' ' || line[digestEnd] == '\t');
    if (!gnu) {
      const std::size_t open = line.find_first_of(" (");
      TNxHash hash;
      if (open != std::string_view::npos && open > 0 && HashFromName(line.substr(0, open), hash)) {
        ALayout = sllBsd;
        return true;
      }
      continue;
    }
    const char mode = line[digestEnd + 1];
    if (mode != ' ' && mode != '*') return false;
    ALayout = mode == '*' ? sllPlain : sllUnix;
    return true;
  }
  ALayout = sllUnix;
  return true;
}

// AText with every line ended by ALineBreak (the writers end theirs with LF or CR LF).
std::string WithLineBreak(std::string_view AText, const std::string& ALineBreak) {
  std::string out;
  for (std::size_t i = 0; i < AText.size(); ++i) {
    if (AText[i] == '\r' && i + 1 < AText.size() && AText[i + 1] == '\n') continue;
    if (AText[i] == '\n')
      out += ALineBreak;
    else
      out += AText[i];
  }
  return out;
}

}  // namespace

int RunUpdateCommand(const TCliOptions& AOptions) {
  const std::string& listName = AOptions.Update;
  TNxFileHashInfoList listed;
  std::string error;
  const TCliListRead read = ReadCliList(listName, AOptions, listed, error);
  if (read.Result != csfrOK) {
    CliError(listName + ": " + (read.Result == csfrFileNotFound ? "not found (hash -o writes a new list)" : "cannot be read as a checksum list"));
    return 2;
  }
  if (read.Kind == TCliListKind::Xml) {
    CliError(listName + ": only sum lists and SFV lists can be updated");
    return 2;
  }
  TNxBytes bytes;
  if (!ReadFileContents(listName, bytes)) {
    CliError(listName + ": cannot be read");
    return 2;
  }
  TListShape shape = ShapeOf(bytes, read.Kind);
  if (read.Kind == TCliListKind::Sum && !SumLayoutOf(shape.Text, shape.Layout)) {
    CliError(listName + ": a list of \"<digest> <name>\" lines cannot be updated: it cannot carry every name");
    return 2;
  }
  const TNxHashes hashes = read.Kind == TCliListKind::Sfv ? TNxHashes{hshCrc32} : listed.front()->RequestHashes();
  const TNxHash hash = *hashes.begin();

  // The names the list knows, and the list itself, which is no file of the folder it keeps.
  std::unordered_set<std::string> known{FileKey(listName)};
  for (const auto& record : listed) known.insert(FileKey(record->FileName()));
  listed.clear();

  int status = 0;
  std::vector<TListedFile> files;
  if (!ListOperandFiles(AOptions.Operands, {AOptions.Recursive, AOptions.Follow}, files)) status = 1;
  TNxFileHashList fresh;
  for (const TListedFile& file : files) {
    if (!known.insert(FileKey(file.FullName.empty() ? file.Name : file.FullName)).second) continue;
    TNxFileHashInfo* info = nullptr;
    if (!file.FullName.empty())
      fresh.Add(file.Name, file.FullName, file.Size, pthDos, info);
    else
      fresh.Add(file.Name, info);
  }
  int added = 0;
  TCliProgress progress(AOptions);
  TCliCalculation(fresh, hashes, progress).Run([&](TNxFileHashInfo& AInfo) {
    const std::string failure = RecordError(AInfo);
    if (failure.empty()) {
      ++added;
    } else {
      CliError(AInfo.FileCaption() + ": " + failure);
      status = 1;
    }
  });
  if (added == 0) {
    std::printf("%s: 0 added\n", listName.c_str());
    return status;
  }

  const std::string fullName = ExpandPath(listName);
  std::string lines;
  const TChecksumFileResult written =
      read.Kind == TCliListKind::Sfv
          ? WriteSFVList(lines, ExtractFilePath(fullName), fresh, NativeListPathStyle())
          : WriteSumList(lines, ExtractFilePath(fullName), fresh, hash, shape.Layout, NativeListPathStyle(), {}, false);
  if (written != csfrOK) {
    CliError(listName + ": " + (written == csfrNameNotWritable ? "a file name cannot be written in this list's format"
                                                               : "nothing to write") + "; the list is left as it was");
    return 1;
  }
  if (lines.starts_with("\xEF\xBB\xBF")) lines.erase(0, 3);  // SFV's mark: the list has its own
  lines = WithLineBreak(lines, shape.LineBreak);
  if (!shape.Text.empty() && !shape.Text.ends_with('\n')) lines.insert(0, shape.LineBreak);
  const TNxBytes encoded = shape.Encoding == teUnknown ? TNxBytes(lines.begin(), lines.end()) : EncodeText(lines, shape.Encoding);
  std::string contents(bytes.begin(), bytes.end());
  contents.append(encoded.begin(), encoded.end());
  if (IsReadOnlyFile(fullName) || !ReplaceFileContents(fullName, contents)) {
    CliError(listName + ": cannot be written");
    return 1;
  }
  std::printf("%s: %d added\n", listName.c_str(), added);
  return status;
}
