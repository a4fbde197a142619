/*
 * Picks the list format for hash -o from -f or from the output name's extension. It gives the
 * hashes that a format fixes and writes the list with a matching writer. Outside Windows, a plain
 * layout chosen by extension becomes the Unix layout. A Unix-layout list chosen by extension alone
 * is written without the header.
 */
#include "CliCommands.h"
#include "uChecksumFiles.h"
#include "uChecksumPlatform.h"
#include "uChecksumSum.h"
#include "uText.h"

// The first format whose default extension AFile has; .md5 and friends give the plain layout.
bool FormatOfExtension(const std::string& AFile, TChecksumFileFormat& AFormat) {
  // Formats are tried in table order, so the first whose extension matches wins. The name must be
  // longer than the extension, and the case of ASCII letters is ignored.
  for (int i = 0; i < ChecksumFileFormatCount; ++i) {
    const auto format = static_cast<TChecksumFileFormat>(i);
    const std::string_view ext = ChecksumFileFormatInfo(format).Extension;
    if (AFile.size() > ext.size() && SameTextAscii(std::string_view(AFile).substr(AFile.size() - ext.size()), ext)) {
      AFormat = format;
      return true;
    }
  }
  return false;
}

TChecksumFileFormat SumListFormatOf(TNxHash AHash, TSumListLayout ALayout) {
  for (int i = 0; i < ChecksumFileFormatCount; ++i) {
    const auto format = static_cast<TChecksumFileFormat>(i);
    TNxHash hash;
    TSumListLayout layout;
    if (SumListFormat(format, hash, layout) && hash == AHash && layout == ALayout) return format;
  }
  // When no sum format pairs AHash with ALayout, the XML format is returned.
  return csffQuorvexXML;
}

namespace {

std::string FormatKeys() {
  std::string keys;
  // The known keys, joined by ", ", list the choices in the unknown-format message.
  for (const auto& info : ChecksumFileFormats) keys += (keys.empty() ? "" : ", ") + std::string(info.Key);
  return keys;
}

}  // namespace

bool NamedListFormat(const std::string& AKey, TChecksumFileFormat& AFormat, std::string& AError) {
  if (ChecksumFileFormatFromKey(AKey, AFormat)) return true;
  AError = "unknown list format \"" + AKey + "\" (" + FormatKeys() + ")";
  return false;
}

bool ListFormatOf(const TCliOptions& AOptions, TChecksumFileFormat& AFormat, std::string& AError) {
  // A format named with -f takes precedence over the extension.
  if (!AOptions.Format.empty()) return NamedListFormat(AOptions.Format, AFormat, AError);
  if (FormatOfExtension(AOptions.Output, AFormat)) {
#ifndef _WIN32
    // The plain layout's header and CR LF make sha256sum -c warn; Linux users expect theirs.
    TNxHash hash;
    TSumListLayout layout;
    // Only a plain-layout sum format is swapped, for the Unix one of the same algorithm.
    if (SumListFormat(AFormat, hash, layout) && layout == sllPlain) AFormat = SumListFormatOf(hash, sllUnix);
#endif
    return true;
  }
  // Without -f and without a known extension, the format cannot be chosen and the run stops with a
  // usage error.
  AError = "cannot tell the list format from \"" + AOptions.Output + "\": name it with -f";
  return false;
}

TNxHashes HashesOfFormat(TChecksumFileFormat AFormat) {
  TNxHash hash;
  TSumListLayout layout;
  // A sum format fixes its one algorithm, SFV fixes CRC32 and FCIV fixes MD5 and SHA-1; any other
  // format returns an empty set.
  if (SumListFormat(AFormat, hash, layout)) return {hash};
  if (AFormat == csffSFV) return {hshCrc32};
  if (AFormat == csffFCIV) return {hshMd5, hshSha1};
  return {};
}

namespace {

// A sum list as coreutils' tools write one: the Unix layout without our header.
class TBareSumList final : public TChecksumFileCustom {
 public:
  explicit TBareSumList(TNxHash AHash) : FHash(AHash) {}
  TChecksumFileResult ParseEntries(std::span<const std::uint8_t> ABytes, TChecksumFileEntries& AEntries) const override {
    // Reading parses an ordinary sum list of the fixed algorithm.
    return ParseSumList(ABytes, FHash, AEntries);
  }

 protected:
  TChecksumFileResult WriteList(std::string& AOut, const std::string& ABasePath,
                                const TNxFileHashList& AFileList) const override {
    // Writes the Unix layout with the platform's native path style.
    return WriteSumList(AOut, ABasePath, AFileList, FHash, sllUnix, NativeListPathStyle(), {}, false);
  }

 private:
  TNxHash FHash;
};

// The writer for AFormat; a Unix-layout list the extension alone asked for is written bare.
IChecksumFilePtr ListWriter(const TCliOptions& AOptions, TChecksumFileFormat AFormat) {
  TNxHash hash;
  TSumListLayout layout;
  // Only when -f was not given; a format named with -f gets the full writer from
  // CreateChecksumFile.
  if (AOptions.Format.empty() && SumListFormat(AFormat, hash, layout) && layout == sllUnix)
    return std::make_shared<TBareSumList>(hash);
  return CreateChecksumFile(AFormat);
}

}  // namespace

bool SaveHashList(const TNxFileHashList& AList, const TCliOptions& AOptions, TChecksumFileFormat AFormat) {
  const TChecksumFileResult result = ListWriter(AOptions, AFormat)->SaveToFile(AOptions.Output, &AList);
  if (result == csfrOK) return true;
  // Any result other than access denied or an unwritable name is reported as "nothing to write".
  const char* reason = result == csfrAccessDenied      ? "cannot be written"
                       : result == csfrNameNotWritable ? "a file name cannot be written in this format (qvd takes every name)"
                                                       : "nothing to write";
  CliError(AOptions.Output + ": " + reason);
  return false;
}
