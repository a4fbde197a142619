#include "CliListReading.h"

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
                  TNxFileHashList& AQueue) {
  TCliListRead read;
  read.Result = LoadChecksumFile(AList, AReader, &AQueue, AOptions.Base, nullptr, nullptr);
  if (const auto* lines = dynamic_cast<const TLineByLineSumList*>(AReader.get())) read.ImproperLines = lines->ImproperLines();
  return read;
}

}  // namespace

TCliListRead ReadCliList(const std::string& AList, const TCliOptions& AOptions, TNxFileHashList& AQueue,
                         std::string& AError) {
  if (!FileExistsByName(AList) || IsFolder(AList)) return {};
  if (!AOptions.Format.empty()) {
    TChecksumFileFormat format;
    if (!NamedListFormat(AOptions.Format, format, AError)) return {csfrBadParameters, {}};
    return Load(AList, ReaderOf(format), AOptions, AQueue);
  }
  if (IChecksumFilePtr reader = ReaderByExtension(AList)) return Load(AList, reader, AOptions, AQueue);
  if (LooksLikeXml(AList))
    return Load(AList, CreateChecksumFile(IsFCIVFile(AList) ? csffFCIV : csffQuorvexXML), AOptions, AQueue);
  // Digest-first and BSD lines; failing those, SFV's name-then-CRC lines.
  TCliListRead read = Load(AList, std::make_shared<TLineByLineSumList>(std::nullopt), AOptions, AQueue);
  if (read.Result == csfrOK) return read;
  TCliListRead sfv = Load(AList, CreateChecksumFile(csffSFV), AOptions, AQueue);
  return sfv.Result == csfrOK ? sfv : read;
}
