#pragma once
// The results of loading and saving checksum lists, and the list formats that can be
// written with the keys under which settings remember them.

#include <array>
#include <cstdint>
#include <string_view>

#include "uHashAlgorithms.h"

enum class TChecksumFileResult : std::uint8_t {
  csfrOK,
  csfrBadParameters,       // no list or records; an empty input file; nothing to write
  csfrFileEmpty,           // of the format, but without a usable entry
  csfrUnrecognizedFormat,  // not of the format, or a line breaks its rules
  csfrAccessDenied,        // cannot be opened, created or replaced
  csfrFileNotFound,
  csfrInternalError,  // an XML element could not be added; memory ran out
  // A name the format cannot carry so that it reads back the same (POSIX names with
  // characters the format reserves): nothing is written.
  csfrNameNotWritable,
};
using enum TChecksumFileResult;

enum class TChecksumFileFormat : std::uint8_t {
  csffQuorvexXML,
  csffFCIV,
  csffSFV,
  csffMd5sum,
  csffMd5sumUnix,
  csffMd5sumBsd,
  csffSha1sum,
  csffSha1sumUnix,
  csffSha1sumBsd,
  csffSha224sum,
  csffSha224sumUnix,
  csffSha224sumBsd,
  csffSha256sum,
  csffSha256sumUnix,
  csffSha256sumBsd,
  csffSha384sum,
  csffSha384sumUnix,
  csffSha384sumBsd,
  csffSha512sum,
  csffSha512sumUnix,
  csffSha512sumBsd,
};
using enum TChecksumFileFormat;

inline constexpr int ChecksumFileFormatCount = 21;

// The three ways a sum list lays out its lines.
enum class TSumListLayout : std::uint8_t {
  sllPlain,  // digest " *" name (" ?ALGO*" when another algorithm's digest stands in)
  sllUnix,   // digest, two spaces, name
  sllBsd,    // ALGO (name) = digest
};
using enum TSumListLayout;

struct TChecksumFileFormatInfo {
  std::string_view Key;         // stored in the settings
  std::string_view Extension;   // the default, with its dot
  std::string_view DialogName;  // shown in the save dialog
};

extern const std::array<TChecksumFileFormatInfo, ChecksumFileFormatCount> ChecksumFileFormats;

inline const TChecksumFileFormatInfo& ChecksumFileFormatInfo(TChecksumFileFormat AFormat) {
  return ChecksumFileFormats[static_cast<std::size_t>(AFormat)];
}
// False for a value outside the enumeration.
inline bool IsChecksumFileFormat(TChecksumFileFormat AFormat) {
  return static_cast<int>(AFormat) < ChecksumFileFormatCount;
}
// The format stored under AKey, ASCII case ignored; false for an unknown key.
bool ChecksumFileFormatFromKey(std::string_view AKey, TChecksumFileFormat& AFormat);

// The sum formats' algorithm and layout; false for the XML and SFV formats.
bool SumListFormat(TChecksumFileFormat AFormat, TNxHash& AHash, TSumListLayout& ALayout);
