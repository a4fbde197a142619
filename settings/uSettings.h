#pragma once
// Every user preference as a typed property over one JSON document. Only keys that were
// set or loaded are stored; every other key reads as its default, and so does a stored
// value of the wrong JSON type.

#include <functional>
#include <utility>
#include <vector>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "NxLib.Json2.h"
#include "NxLib.Settings.h"
#include "uDigest.h"
#include "uHashAlgorithms.h"
#include "uProductInfo.h"
#include "uSettingsKeys.h"

// Written into the document on every save; never read.
inline constexpr std::string_view SettingsAppVersion = ProductFileVersion;

class TSettings;
// Raised after a change of the options the main window reacts to at once.
using TSettingsChangeProc = std::function<void(TSettings& ASender, TSettingsOption AOption)>;

class TSettings final : public INxCustomSettingsReader, public INxCustomSettingsWriter {
 public:
  TSettings();
  // A copy would share the document with its original.
  TSettings(const TSettings&) = delete;
  TSettings& operator=(const TSettings&) = delete;

  bool ReadOnly() const { return GetBoolean(stgReadOnly); }
  // False removes the key (and objects left empty) rather than storing false.
  void SetReadOnly(bool AValue);
  std::string Language() const { return GetString(stgLanguage); }
  void SetLanguage(const std::string& AValue) { SetString(stgLanguage, AValue); }
  bool AutoStartCalc() const { return GetBoolean(stgAutoStartCalc); }
  void SetAutoStartCalc(bool AValue) { SetBoolean(stgAutoStartCalc, AValue); }
  bool UseFolderRecursion() const { return GetBoolean(stgUseFolderRecursion); }
  void SetUseFolderRecursion(bool AValue) { SetBoolean(stgUseFolderRecursion, AValue); }
  int Height() const { return GetInteger(stgHeight); }
  void SetHeight(int AValue) { SetInteger(stgHeight, AValue); }
  int Width() const { return GetInteger(stgWidth); }
  void SetWidth(int AValue) { SetInteger(stgWidth, AValue); }
  bool Maximized() const { return GetBoolean(stgMaximized); }
  void SetMaximized(bool AValue) { SetBoolean(stgMaximized, AValue); }
  int ResultBoxHeight() const { return GetInteger(stgResultBoxHeight); }
  void SetResultBoxHeight(int AValue) { SetInteger(stgResultBoxHeight, AValue); }
  int Left() const { return GetInteger(stgLeft); }
  void SetLeft(int AValue) { SetInteger(stgLeft, AValue); }
  int Top() const { return GetInteger(stgTop); }
  void SetTop(int AValue) { SetInteger(stgTop, AValue); }
  std::string VirusTotalApiKey() const { return GetString(stgVirusTotalApiKey); }
  void SetVirusTotalApiKey(const std::string& AValue) { SetString(stgVirusTotalApiKey, AValue); }
  bool VirusTotalUseHttps() const { return GetBoolean(stgVirusTotalUseHttps); }
  void SetVirusTotalUseHttps(bool AValue) { SetBoolean(stgVirusTotalUseHttps, AValue); }
  // Whether an upload asks first; "do not ask again" in that question turns it off.
  bool VirusTotalConfirmUpload() const { return GetBoolean(stgVirusTotalConfirmUpload); }
  void SetVirusTotalConfirmUpload(bool AValue) { SetBoolean(stgVirusTotalConfirmUpload, AValue); }
  bool ShowLanguageMenuItem() const { return GetBoolean(stgShowLanguageMenuItem); }
  void SetShowLanguageMenuItem(bool AValue);
  bool IgnorePathNotExist() const { return GetBoolean(stgIgnorePathNotExist); }
  void SetIgnorePathNotExist(bool AValue);
  bool SingleWindow() const { return GetBoolean(stgSingleWindow); }
  void SetSingleWindow(bool AValue) { SetBoolean(stgSingleWindow, AValue); }
  bool TrackQueueProgress() const { return GetBoolean(stgTrackQueueProgress); }
  void SetTrackQueueProgress(bool AValue);
  bool AutoSelectFilesOnCompletion() const { return GetBoolean(stgAutoSelectFilesOnCompletion); }
  void SetAutoSelectFilesOnCompletion(bool AValue);
  int MaxRecentFiles() const { return GetInteger(stgMaxRecentFiles); }
  void SetMaxRecentFiles(int AValue);
  TNxDigestOutputType DigestOutputType() const { return FDigestOutputType; }
  void SetDigestOutputType(TNxDigestOutputType AValue);
  bool SearchIncludeDigests() const { return GetBoolean(stgSearchIncludeDigests); }
  void SetSearchIncludeDigests(bool AValue) { SetBoolean(stgSearchIncludeDigests, AValue); }
  bool SearchUseRegExp() const { return GetBoolean(stgSearchUseRegExp); }
  void SetSearchUseRegExp(bool AValue) { SetBoolean(stgSearchUseRegExp, AValue); }
  int HashMenuHeight() const { return GetInteger(stgHashMenuHeight); }
  void SetHashMenuHeight(int AValue) { SetInteger(stgHashMenuHeight, AValue); }
  int HashMenuWidth() const { return GetInteger(stgHashMenuWidth); }
  void SetHashMenuWidth(int AValue) { SetInteger(stgHashMenuWidth, AValue); }

  // The list format last chosen for saving, as its ordinal among the writable formats
  // (see uChecksumFormatKeys.h); an unknown or missing key gives the own XML list.
  int SaveChecksumFileFormat() const;
  // Stores the format's key unless it is the current format already. False for an
  // ordinal that names no format.
  bool SetSaveChecksumFileFormat(int AFormat);

  TNxHashes SelectedHashes() const { return FSelectedHashes; }
  // Edits the stored array in place: names of other programs' or later versions'
  // algorithms stay where they are.
  void SetSelectedHashes(TNxHashes AValue);
  TNxHashes SelectedTextHashes() const { return FSelectedTextHashes; }
  void SetSelectedTextHashes(TNxHashes AValue);
  bool IsHashSelected(TNxHash AHash) const { return FSelectedHashes.Contains(AHash); }

  // Every subscriber hears of each change of the options a window follows, whoever makes
  // it (the preferences, the portable set-up, a menu); the number returned ends the
  // subscription.
  int SubscribeOptionChange(TSettingsChangeProc AProc);
  void UnsubscribeOptionChange(int ASubscription);

  void RevertToDefaults();
  // A document that cannot be parsed counts as empty; the result is always true.
  bool LoadFromStream(std::istream& AStream) override;
  // Content that did not parse or decode, or held no object.
  bool Unreadable() const override { return FUnreadable; }
  // Stamps "app_version", then writes UTF-8 with a byte-order mark.
  bool SaveToStream(std::ostream& AStream) override;
  bool LoadFromFile(const std::string& AFileName) { return LoadSettingsFromFile(*this, AFileName); }
  bool SaveToFile(const std::string& AFileName) { return SaveSettingsToFile(*this, AFileName); }

  // The stored document, for inspection; changes bypass the cached sets.
  const INxJsonValue& Document() const { return FSettings; }

 private:
  INxJsonValue FSettings;
  INxJsonValue FDefaults;
  TNxHashes FSelectedHashes;
  TNxHashes FSelectedTextHashes;
  TNxDigestOutputType FDigestOutputType = dotHexUpperCase;
  std::vector<std::pair<int, TSettingsChangeProc>> FOptionSubscribers;
  int FLastSubscription = 0;
  bool FUnreadable = false;

  // The stored value when it has the key's type, else the default.
  INxJsonValue Value(TSettingsOption AOption) const;
  bool GetBoolean(TSettingsOption AOption) const;
  int GetInteger(TSettingsOption AOption) const;
  std::string GetString(TSettingsOption AOption) const;
  void SetBoolean(TSettingsOption AOption, bool AValue);
  void SetInteger(TSettingsOption AOption, int AValue);
  void SetString(TSettingsOption AOption, std::string_view AValue);
  void Store(TSettingsOption AOption, const INxJsonValue& AValue);
  void Notify(TSettingsOption AOption);
  void StoreHashes(TSettingsOption AOption, TNxHashes AValue);
};
