#pragma once
// The keys under which the settings remember the list format last chosen for saving,
// in the order of the writable list formats (the ordinal of a key is its format).

#include <array>
#include <string_view>

inline constexpr int ChecksumFormatKeyCount = 21;
extern const std::array<std::string_view, ChecksumFormatKeyCount> ChecksumFormatKeys;

// The own XML list: what an unknown or missing key means.
inline constexpr int DefaultChecksumFormatIndex = 0;

// The ordinal of a key (the case of A-Z ignored), or -1 for an unknown one.
int ChecksumFormatIndexFromKey(std::string_view AKey);
