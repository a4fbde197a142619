#pragma once
// Every preference: its option number (what change notifications carry), its dotted key
// in the settings document, the JSON type a stored value must have to count, and its
// default as JSON text.

#include <array>
#include <cstdint>
#include <string_view>

#include "NxLib.Json2.h"

enum class TSettingsOption : std::uint8_t {
  stgReadOnly,
  stgLanguage,
  stgAutoStartCalc,
  stgUseFolderRecursion,
  stgSelectedHashes,
  stgHeight,
  stgWidth,
  stgMaximized,
  stgResultBoxHeight,
  stgLeft,
  stgTop,
  stgVirusTotalApiKey,
  stgVirusTotalUseHttps,
  stgShowLanguageMenuItem,
  stgIgnorePathNotExist,
  stgSingleWindow,
  stgTrackQueueProgress,
  stgAutoSelectFilesOnCompletion,
  stgMaxRecentFiles,
  stgDigestOutputType,
  stgSelectedTextHashes,
  stgSearchIncludeDigests,
  stgSearchUseRegExp,
  stgHashMenuHeight,
  stgHashMenuWidth,
  stgSaveChecksumFileFormat,
  stgVirusTotalConfirmUpload,
};
using enum TSettingsOption;

struct TSettingsKey {
  std::string_view Key;
  TJSONType Type;
  // Empty for a key without a stored default.
  std::string_view Default;
};

inline constexpr int SettingsOptionCount = 27;

// Indexed by option number.
extern const std::array<TSettingsKey, SettingsOptionCount> SettingsKeys;

inline const TSettingsKey& SettingsKey(TSettingsOption AOption) { return SettingsKeys[static_cast<int>(AOption)]; }
