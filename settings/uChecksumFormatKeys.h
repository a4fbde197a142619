#pragma once
// The list format last chosen for saving, as the settings remember it: by the format's
// key, with the format's ordinal as the value the program works with.

#include <string_view>

#include "uChecksumFileFormats.h"

inline constexpr int ChecksumFormatKeyCount = ChecksumFileFormatCount;

// The own XML list: what an unknown or missing key means.
inline constexpr int DefaultChecksumFormatIndex = static_cast<int>(csffQuorvexXML);

inline std::string_view ChecksumFormatKey(int AFormat) {
  return ChecksumFileFormatInfo(static_cast<TChecksumFileFormat>(AFormat)).Key;
}

// The ordinal of a key (the case of A-Z ignored), or -1 for an unknown one.
inline int ChecksumFormatIndexFromKey(std::string_view AKey) {
  TChecksumFileFormat format;
  return ChecksumFileFormatFromKey(AKey, format) ? static_cast<int>(format) : -1;
}
