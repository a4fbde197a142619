#include "CliListReading.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <optional>

#include "CliCommands.h"
#include "CliFolders.h"
#include "NxLib.SafeFile.h"
#include "NxLib.Stream.h"
#include "uChecksumFiles.h"
#include "uChecksumSum.h"
#include "uCommonUtils.h"

namespace {

// What is read of a sum list at a time; a longer line makes room for itself.
constexpr std::size_t ListPieceBytes = 1 << 20;

// Hands a list's lines, LF removed, to ALine a piece at a time; a last line without an
// LF too. False when the list cannot be opened; ABytes is how many it held.
template <typename TLine>
bool ForEachListLine(const std::string& AFile, std::int64_t& ABytes, TLine&& ALine) {
  ABytes = 0;
  TNxFileStream stream(AFile, fmOpenRead | fmShareDenyWrite);
  if (!stream.IsOpen()) return false;
  std::vector<char> buffer(ListPieceBytes);
  std::size_t held = 0;  // bytes of a line not ended yet, at the buffer's start
  bool first = true;
  for (;;) {
    if (held == buffer.size()) buffer.resize(buffer.size() * 2);
    const std::int64_t got = stream.Read(buffer.data() + held, static_cast<std::int64_t>(buffer.size() - held));
    if (got <= 0) break;
    ABytes += got;
    std::string_view text(buffer.data(), held + static_cast<std::size_t>(got));
    if (first) {
      first = false;
      const auto* head = reinterpret_cast<const std::uint8_t*>(text.data());
      if (!SumListTakenAsBytes({head, text.size()})) {
        // A list to be decoded first is decoded whole.
        TNxBytes bytes;
        if (!ReadFileContents(AFile, bytes)) return false;
        ABytes = static_cast<std::int64_t>(bytes.size());
        std::string storage;
        std::string_view all = SumListText(bytes, storage);
        while (!all.empty()) {
          const std::size_t end = all.find('\n');
          ALine(all.substr(0, end));
          all.remove_prefix(end == std::string_view::npos ? all.size() : end + 1);
        }
        return true;
      }
    }
    for (std::size_t end; (end = text.find('\n')) != std::string_view::npos; text.remove_prefix(end + 1))
      ALine(text.substr(0, end));
    held = text.size();
    std::memmove(buffer.data(), text.data(), held);
  }
  if (held > 0) ALine(std::string_view(buffer.data(), held));
  return true;
}

// A sum list read line by line, its records handed on a slice at a time; it only reads.
class TLineByLineSumList final : public TChecksumFileCustom {
 public:
  explicit TLineByLineSumList(std::optional<TNxHash> AHash, const TCliListSink& ASink, std::size_t ASliceSize)
      : FHash(AHash), FSink(ASink), FSliceSize(std::max<std::size_t>(ASliceSize, 1)) {}
  TChecksumFileResult ParseEntries(std::span<const std::uint8_t> ABytes,
                                   TChecksumFileEntries& AEntries) const override {
    std::vector<int> improper;
    return ParseSumListLines(ABytes, FHash, AEntries, improper);
  }
  int ImproperLines() const { return FImproperLines; }

  TChecksumFileResult LoadFromFile(const std::string& AFile, TNxFileHashInfoList* AFileList) override {
    TSumListLineReader reader(FHash);
    TChecksumFileEntry entry;
    TChecksumFileEntries slice;
    int number = 0;
    bool anyEntry = false;
    FResolvedIn = ResolvingFolder();
    std::int64_t bytes = 0;
    const bool read = ForEachListLine(AFile, bytes, [&](std::string_view ALine) {
      ++number;
      const TSumListLine line = reader.Read(ALine, entry);
      if (line == TSumListLine::Improper) {
        ++FImproperLines;
        if (!anyEntry)
          FPendingImproper.push_back(number);
        else if (FSink.Improper)
          FSink.Improper(number);
      } else if (line == TSumListLine::Entry) {
        if (!anyEntry) {
          // A sum list after all: what was skipped before its first entry is said now.
          anyEntry = true;
          HandOverImproper();
        }
        slice.push_back(std::move(entry));
        if (slice.size() >= FSliceSize) HandOver(slice, *AFileList);
      }
    });
    if (!read) return csfrAccessDenied;
    if (bytes == 0) return csfrBadParameters;
    HandOver(slice, *AFileList);
    if (anyEntry) return csfrOK;
    return FImproperLines == 0 ? csfrFileEmpty : csfrUnrecognizedFormat;
  }

  // Says the lines skipped before the first entry: once the list shows one, or once it
  // is known to be read as a sum list in the end.
  void HandOverImproper() {
    if (FSink.Improper)
      for (const int line : FPendingImproper) FSink.Improper(line);
    FPendingImproper.clear();
  }

 protected:
  TChecksumFileResult WriteList(std::string&, const std::string&, const TNxFileHashList&) const override {
    return csfrBadParameters;
  }

 private:
  std::optional<TNxHash> FHash;
  const TCliListSink& FSink;
  std::size_t FSliceSize;
  int FImproperLines = 0;
  std::vector<int> FPendingImproper;
  std::string FResolvedIn;

  // The folder the names are joined to, taken once per list: the current one (the
  // list's, or --base).
  static std::string ResolvingFolder() {
#ifndef _WIN32
    std::error_code error;
    return std::filesystem::current_path(error).string();
#else
    return {};
#endif
  }

  void HandOver(TChecksumFileEntries& AEntries, TNxFileHashInfoList& ARecords) {
    if (AEntries.empty()) return;
    ARecords.clear();
#ifndef _WIN32
    // The names are files as they stand, as coreutils opens them: joined to the current
    // folder and neither expanded (%VAR%) nor normalised ("..").
    ARecords.reserve(AEntries.size());
    for (TChecksumFileEntry& entry : AEntries) {
      // The name as listed is the same file (the current folder is the one joined to it)
      // and a shorter walk for the system than the whole name.
      const std::int64_t size = FileSizeByName(entry.Name);
      if (size < 0 && FSink.Missing) {
        FSink.Missing();
        continue;
      }
      std::string fullName;
      if (!entry.Name.starts_with('/')) {
        fullName.reserve(FResolvedIn.size() + 1 + entry.Name.size());
        fullName.append(FResolvedIn).append(1, '/');
      }
      fullName.append(entry.Name);
      auto record = std::make_unique<TNxFileHashInfo>(std::move(entry.Name), std::move(fullName),
                                                      size >= 0 ? pthDos : pthUnknown, size, entry.Offset,
                                                      entry.BlockSize, nullptr, nullptr);
      for (const INxDigest& digest : entry.Digests) record->SetComparisonDigest(digest);
      record->SetRequestHashes(entry.RequestHashes);
      ARecords.push_back(std::move(record));
    }
    AEntries.clear();
#else
    MakeChecksumRecords(AEntries, ARecords);
#endif
    FSink.Slice(ARecords);
    ARecords.clear();
  }
};

struct TListReader {
  IChecksumFilePtr Reader;
  TLineByLineSumList* Lines = nullptr;  // when it is a sum list's
};

TListReader SumReader(std::optional<TNxHash> AHash, const TCliListSink& ASink, const TCliOptions& AOptions) {
  auto lines = std::make_shared<TLineByLineSumList>(AHash, ASink, AOptions.ListSlice);
  return {lines, lines.get()};
}

TListReader ReaderOf(TChecksumFileFormat AFormat, const TCliListSink& ASink, const TCliOptions& AOptions) {
  TNxHash hash;
  TSumListLayout layout;
  if (SumListFormat(AFormat, hash, layout)) return SumReader(hash, ASink, AOptions);
  return {CreateChecksumFile(AFormat)};
}

// The reader the list's extension names, or none.
TListReader ReaderByExtension(const std::string& AList, const TCliListSink& ASink, const TCliOptions& AOptions) {
  if (IChecksumFilePtr reader = DetectChecksumFileType(AList)) {
    if (const auto* sum = dynamic_cast<const TChecksumFileSum*>(reader.get()))
      return SumReader(sum->Hash(), ASink, AOptions);
    return {reader};
  }
  TChecksumFileFormat format;
  return FormatOfExtension(AList, format) ? ReaderOf(format, ASink, AOptions) : TListReader{};
}

// Whether the list's first character that is not white space (after a UTF-8 mark) opens an XML element.
bool LooksLikeXml(const std::string& AList) {
  TNxBytes head;
  if (!ReadFileContents(AList, head, 512)) return false;
  std::string_view text(reinterpret_cast<const char*>(head.data()), head.size());
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && text[first] == '<';
}

TCliListRead Load(const std::string& AList, const TListReader& AReader, const TCliOptions& AOptions,
                  const TCliListSink& ASink) {
  TCliListRead read;
  TNxFileHashInfoList records;
  read.Result = LoadChecksumRecords(AList, AReader.Reader, AOptions.Base, records);
  if (AReader.Lines) {
    read.ImproperLines = AReader.Lines->ImproperLines();
    read.Kind = TCliListKind::Sum;
  } else {
    read.Kind = dynamic_cast<const TChecksumSFVFile*>(AReader.Reader.get()) ? TCliListKind::Sfv : TCliListKind::Xml;
    if (read.Result == csfrOK && !records.empty()) ASink.Slice(records);
  }
  return read;
}

// Loads with AReader and says what it skipped, the list being read in the end.
TCliListRead LoadAndSay(const std::string& AList, const TListReader& AReader, const TCliOptions& AOptions,
                        const TCliListSink& ASink) {
  const TCliListRead read = Load(AList, AReader, AOptions, ASink);
  if (AReader.Lines) AReader.Lines->HandOverImproper();
  return read;
}

}  // namespace

TCliListRead ReadCliList(const std::string& AList, const TCliOptions& AOptions, const TCliListSink& ASink,
                         std::string& AError) {
  if (!FileExistsByName(AList) || IsFolder(AList)) return {};
  if (!AOptions.Format.empty()) {
    TChecksumFileFormat format;
    if (!NamedListFormat(AOptions.Format, format, AError)) return {csfrBadParameters, TCliListKind::Sum, 0};
    return LoadAndSay(AList, ReaderOf(format, ASink, AOptions), AOptions, ASink);
  }
  if (const TListReader reader = ReaderByExtension(AList, ASink, AOptions); reader.Reader)
    return LoadAndSay(AList, reader, AOptions, ASink);
  if (LooksLikeXml(AList))
    return LoadAndSay(AList, {CreateChecksumFile(IsFCIVFile(AList) ? csffFCIV : csffQuorvexXML)}, AOptions, ASink);
  // Digest-first and BSD lines; failing those, SFV's name-then-CRC lines. No record has
  // been handed on when the first fails: a sum list with any entry is read.
  const TListReader lines = SumReader(std::nullopt, ASink, AOptions);
  const TCliListRead read = Load(AList, lines, AOptions, ASink);
  if (read.Result == csfrOK) return read;
  TCliListRead sfv = Load(AList, {CreateChecksumFile(csffSFV)}, AOptions, ASink);
  if (sfv.Result == csfrOK) return sfv;
  lines.Lines->HandOverImproper();
  return read;
}

TCliListRead ReadCliList(const std::string& AList, const TCliOptions& AOptions, TNxFileHashInfoList& ARecords,
                         std::string& AError) {
  ARecords.clear();
  const TCliListSink sink{[&](TNxFileHashInfoList& ASlice) {
    std::move(ASlice.begin(), ASlice.end(), std::back_inserter(ARecords));
    ASlice.clear();
  }, {}, {}};
  return ReadCliList(AList, AOptions, sink, AError);
}
