#include "CliListReading.h"

#include <filesystem>
#include <optional>

#include "CliCommands.h"
#include "CliFolders.h"
#include "NxLib.SafeFile.h"
#include "uChecksumFiles.h"
#include "uChecksumSum.h"
#include "uCommonUtils.h"

namespace {

// A sum list read line by line; it only reads.
class TLineByLineSumList final : public TChecksumFileCustom {
 public:
  explicit TLineByLineSumList(std::optional<TNxHash> AHash) : FHash(AHash) {}
  TChecksumFileResult ParseEntries(std::span<const std::uint8_t> ABytes, TChecksumFileEntries& AEntries) const override {
    return ParseSumListLines(ABytes, FHash, AEntries, FImproperLines);
  }
  const std::vector<int>& ImproperLines() const { return FImproperLines; }

#ifndef _WIN32
  // The names are files as they stand, as coreutils opens them: joined to the current
  // folder (the list's, or --base) and neither expanded (%VAR%) nor normalised ("..").
  TChecksumFileResult LoadFromFile(const std::string& AFile, TNxFileHashInfoList* AFileList) override {
    TChecksumFileEntries entries;
    {
      TNxBytes bytes;
      if (!ReadFileContents(AFile, bytes)) return csfrAccessDenied;
      const TChecksumFileResult result = ParseEntries(bytes, entries);
      if (result != csfrOK) return result;
    }
    std::error_code error;
    const std::string folder = std::filesystem::current_path(error).string();
    AFileList->reserve(AFileList->size() + entries.size());
    for (TChecksumFileEntry& entry : entries) {
      const std::string fullName = entry.Name.starts_with('/') ? entry.Name : folder + '/' + entry.Name;
      const std::int64_t size = FileSizeByName(fullName);
      auto record = std::make_unique<TNxFileHashInfo>(entry.Name, fullName, size >= 0 ? pthDos : pthUnknown, size,
                                                      entry.Offset, entry.BlockSize, nullptr, nullptr);
      for (const INxDigest& digest : entry.Digests) record->SetComparisonDigest(digest);
      record->SetRequestHashes(entry.RequestHashes);
      AFileList->push_back(std::move(record));
      entry = TChecksumFileEntry();
    }
    return csfrOK;
  }
#endif

 protected:
  TChecksumFileResult WriteList(std::string&, const std::string&, const TNxFileHashList&) const override {
    return csfrBadParameters;
  }

 private:
  std::optional<TNxHash> FHash;
  mutable std::vector<int> FImproperLines;
};

IChecksumFilePtr ReaderOf(TChecksumFileFormat AFormat) {
  TNxHash hash;
  TSumListLayout layout;
  if (SumListFormat(AFormat, hash, layout)) return std::make_shared<TLineByLineSumList>(hash);
  return CreateChecksumFile(AFormat);
}

// The reader the list's extension names, or null.
IChecksumFilePtr ReaderByExtension(const std::string& AList) {
  if (IChecksumFilePtr reader = DetectChecksumFileType(AList)) {
    if (const auto* sum = dynamic_cast<const TChecksumFileSum*>(reader.get()))
      return std::make_shared<TLineByLineSumList>(sum->Hash());
    return reader;
  }
  TChecksumFileFormat format;
  return FormatOfExtension(AList, format) ? ReaderOf(format) : nullptr;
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

TCliListRead Load(const std::string& AList, const IChecksumFilePtr& AReader, const TCliOptions& AOptions,
                  TNxFileHashInfoList& ARecords) {
  TCliListRead read;
  ARecords.clear();
  read.Result = LoadChecksumRecords(AList, AReader, AOptions.Base, ARecords);
  if (const auto* lines = dynamic_cast<const TLineByLineSumList*>(AReader.get())) {
    read.ImproperLines = lines->ImproperLines();
    read.Kind = TCliListKind::Sum;
  } else {
    read.Kind = dynamic_cast<const TChecksumSFVFile*>(AReader.get()) ? TCliListKind::Sfv : TCliListKind::Xml;
  }
  return read;
}

}  // namespace

TCliListRead ReadCliList(const std::string& AList, const TCliOptions& AOptions, TNxFileHashInfoList& ARecords,
                         std::string& AError) {
  if (!FileExistsByName(AList) || IsFolder(AList)) return {};
  if (!AOptions.Format.empty()) {
    TChecksumFileFormat format;
    if (!NamedListFormat(AOptions.Format, format, AError)) return {csfrBadParameters, TCliListKind::Sum, {}};
    return Load(AList, ReaderOf(format), AOptions, ARecords);
  }
  if (IChecksumFilePtr reader = ReaderByExtension(AList)) return Load(AList, reader, AOptions, ARecords);
  if (LooksLikeXml(AList))
    return Load(AList, CreateChecksumFile(IsFCIVFile(AList) ? csffFCIV : csffQuorvexXML), AOptions, ARecords);
  // Digest-first and BSD lines; failing those, SFV's name-then-CRC lines.
  TCliListRead read = Load(AList, std::make_shared<TLineByLineSumList>(std::nullopt), AOptions, ARecords);
  if (read.Result == csfrOK) return read;
  TCliListRead sfv = Load(AList, CreateChecksumFile(csffSFV), AOptions, ARecords);
  return sfv.Result == csfrOK ? sfv : read;
}
