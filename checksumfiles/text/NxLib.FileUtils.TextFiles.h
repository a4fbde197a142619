#pragma once
// Reading text files whose encoding is not known in advance: the encoding comes from a
// byte-order mark or from the content, the file is read through bounded memory-mapped
// views (never whole), and each line reaches a callback as UTF-8.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "NxLib.FileUtils.TextScan.h"
#include "NxLib.Unicode.h"

// What a file's bytes say about its encoding. Never changes once made.
class TNxTextFileInformation {
 public:
  TNxTextFileInformation(TTextEncodings ATextEncodings, bool AContainsBOM)
      : FTextEncodings(ATextEncodings), FContainsBOM(AContainsBOM) {}

  bool GetContainsBOM() const { return FContainsBOM; }
  // The first of UTF-8, UTF-16LE, UTF-16BE, UTF-32LE, UTF-32BE and ANSI that the content
  // is compatible with; teUnknown when it is compatible with none.
  TTextEncoding GetPreferredTextEncoding() const;
  // The encodings the content is compatible with.
  TTextEncodings GetTextEncodings() const { return FTextEncodings; }

 private:
  TTextEncodings FTextEncodings;
  bool FContainsBOM;
};
using INxTextFileInformation = std::shared_ptr<const TNxTextFileInformation>;

class TNxTextFileReader;

// A callback that sets AContinue to false ends the reading after it returns.
using TNxTextFileReaderReadLineProc = std::function<void(const std::string& ALine, bool& AContinue)>;
using TNxTextFileReaderLineCountProc = std::function<void(int ACount, bool& AContinue)>;
using TNxTextFileReaderInformationProc =
    std::function<void(const INxTextFileInformation& AInformation, bool& AContinue)>;
using TNxTextFileReaderReadLineEvent =
    std::function<void(TNxTextFileReader& ASender, const std::string& ALine, bool& AContinue)>;
using TNxTextFileReaderLineCountEvent = std::function<void(TNxTextFileReader& ASender, int ACount, bool& AContinue)>;
using TNxTextFileReaderInformationEvent =
    std::function<void(TNxTextFileReader& ASender, const INxTextFileInformation& AInformation, bool& AContinue)>;

class TNxTextFileReader {
 public:
  // ABufferSize: bytes per mapped view, rounded up to whole allocation granules (at most
  // 1 GiB); 0 means one granule.
  explicit TNxTextFileReader(std::int64_t ABufferSize = 0);

  // Which of AEncodings the file's content can be in. False when the file cannot be
  // opened, mapped or viewed; otherwise true with AInformation set.
  bool GetFileInformation(const std::string& AFileName, INxTextFileInformation& AInformation,
                          TTextEncodings AEncodings) const;

  // Reads the whole file line by line. OnLineCount and OnFileInformation may be empty.
  // False when the file cannot be opened or mapped, its first view cannot be made, it is
  // 2 GiB or larger, or its lines do not fit in memory; an empty file gives true and no
  // callback.
  bool ReadFile(const std::string& AFileName, const TNxTextFileReaderReadLineProc& OnReadLine,
                TNxTextFileReaderOptions AOptions, const TNxTextFileReaderLineCountProc& OnLineCount = {},
                const TNxTextFileReaderInformationProc& OnFileInformation = {});
  bool ReadFile(const std::string& AFileName, const TNxTextFileReaderReadLineEvent& OnReadLine,
                TNxTextFileReaderOptions AOptions, const TNxTextFileReaderLineCountEvent& OnLineCount = {},
                const TNxTextFileReaderInformationEvent& OnFileInformation = {});

  std::int64_t ViewSize() const { return FViewSize; }

 private:
  bool Inspect(const std::string& AFileName, INxTextFileInformation& AInformation, TTextEncodings AEncodings) const;
  bool Read(const std::string& AFileName, const TNxTextFileReaderReadLineProc& OnReadLine,
            TNxTextFileReaderOptions AOptions, const TNxTextFileReaderLineCountProc& OnLineCount,
            const TNxTextFileReaderInformationProc& OnFileInformation);

  std::int64_t FViewSize;
};
using INxTextFileReader = std::shared_ptr<TNxTextFileReader>;
