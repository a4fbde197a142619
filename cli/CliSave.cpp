#include "CliCommands.h"
#include "uChecksumFiles.h"
#include "uText.h"

// The first format whose default extension AFile has; .md5 and friends give the plain layout.
bool FormatOfExtension(const std::string& AFile, TChecksumFileFormat& AFormat) {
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

namespace {

std::string FormatKeys() {
  std::string keys;
  for (const auto& info : ChecksumFileFormats) keys += (keys.empty() ? "" : ", ") + std::string(info.Key);
  return keys;
}

}  // namespace

bool ListFormatOf(const TCliOptions& AOptions, TChecksumFileFormat& AFormat, std::string& AError) {
  if (!AOptions.Format.empty()) {
    if (ChecksumFileFormatFromKey(AOptions.Format, AFormat)) return true;
    AError = "unknown list format \"" + AOptions.Format + "\" (" + FormatKeys() + ")";
    return false;
  }
  if (FormatOfExtension(AOptions.Output, AFormat)) return true;
  AError = "cannot tell the list format from \"" + AOptions.Output + "\": name it with -f";
  return false;
}

TNxHashes HashesOfFormat(TChecksumFileFormat AFormat) {
  TNxHash hash;
  TSumListLayout layout;
  if (SumListFormat(AFormat, hash, layout)) return {hash};
  if (AFormat == csffSFV) return {hshCrc32};
  if (AFormat == csffFCIV) return {hshMd5, hshSha1};
  return {};
}

bool SaveHashList(const TNxFileHashList& AList, const TCliOptions& AOptions, TChecksumFileFormat AFormat) {
  const TChecksumFileResult result = CreateChecksumFile(AFormat)->SaveToFile(AOptions.Output, &AList);
  if (result == csfrOK) return true;
  const char* reason = result == csfrAccessDenied      ? "cannot be written"
                       : result == csfrNameNotWritable ? "a file name cannot be written in this format (qvd takes every name)"
                                                       : "nothing to write";
  CliError(AOptions.Output + ": " + reason);
  return false;
}
