#pragma once
// The translation manager: the language folders beside the program, the one language
// chosen among them (or the built-in English), and every text and shortcut by number.
// Lookups never fail: a missing translation falls back to the built-in text, then to an
// empty text or shortcut 0. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "NxLib.Locale.Format.h"
#include "NxLib.Locale.Languages.h"
#include "NxLib.Locale.Translation.h"

class TNlsManager {
 public:
  using TLanguageChangedEvent = std::function<void()>;

  // ARootPath: the folder the language folders are in. Lists them once; no language is
  // selected.
  TNlsManager(std::string ARootPath, INlsTranslation ADefaultTranslation);

  void SetBuiltInLanguage(INlsLanguageInfo AValue);
  const INlsLanguageInfo& BuiltInLanguage() const { return FBuiltInLang; }
  const INlsLanguageInfo& SelectedLanguage() const { return FSelectedLanguage; }
  const TNlsLanguageList& Languages() const { return FLngLocaleList; }
  const std::string& RootPath() const { return FRootPath; }

  // A locale name, else a language listing it among its additional locales, else the
  // same for its two-letter language; a number the same by identifier. Empty closes the
  // language (the built-in texts apply) and succeeds.
  bool SelectLocale(const std::string& ALocale);
  // A language of the list or the built-in one; null closes the language.
  bool SelectLocale(const INlsLanguageInfo& ALanguage);
  // The user's interface language, else the system's.
  bool SelectOSLocale();
  void CloseLanguage();
  // Each closes the current language first. An empty name or identifier 0 selects
  // nothing and succeeds.
  bool SelectByLocaleName(const std::string& AName);
  bool SelectByAltLocaleName(const std::string& AName);
  bool SelectByLocaleID(std::uint32_t AID);
  bool SelectByAltLocaleID(std::uint32_t AID);

  // Loads the selected language's files for AFile (a program file name such as
  // "Quorvex.exe"), or one of its aliases. True when a text file was loaded, and for
  // the built-in language.
  bool OpenLngFile(const std::string& AFile);

  std::string GetString(std::int32_t AStrID) const;
  std::string GetString(std::int32_t AStrID, const std::string& ADefault) const;
  // Cut before the first ACharLimit.
  std::string GetString(std::int32_t AStrID, char ACharLimit) const;
  std::string GetDefaultString(std::int32_t AStrID) const;
  // The translation formatted, else the built-in text formatted, else empty.
  std::string GetFormattedString(std::int32_t AStrID, const TNlsArgs& Args) const;
  // The translation formatted, else ADefault formatted, else empty.
  std::string GetFormattedString(std::int32_t AStrID, const std::string& ADefault, const TNlsArgs& Args) const;
  TShortCut GetShortCut(std::int32_t AStrID) const;
  // The file AResource in the selected language's folder; false without a language or
  // when the file is not there.
  bool GetResourcePath(const std::string& AResource, std::string& APath) const;

  bool IsLanguageAvailable(const std::string& ALocaleName) const;
  // A blank ALocale is the same as no selection.
  bool IsSameLocaleAsSelected(const std::string& ALocale) const;

  // Other file names to try when AKey's files are missing, comma-separated; an empty
  // alias removes the key.
  void SetFileAlias(const std::string& AKey, const std::string& AAlias);
  void ClearFileAliases() { FFileAliases.clear(); }

  std::string SystemDefaultUILocaleName() const;
  std::string UserDefaultUILocaleName() const;
  std::string SystemDefaultLocaleName() const;
  std::string UserDefaultLocaleName() const;

  // Windows subscribe to re-apply texts, shortcuts and reading order after a switch.
  int SubscribeLanguageChanged(TLanguageChangedEvent AHandler);
  void UnsubscribeLanguageChanged(int AToken);
  void NotifyLanguageChanged() const;

 private:
  bool Select(INlsLanguageInfo ALanguage);
  std::string LanguageFolder() const;

  std::string FRootPath;
  INlsTranslation FDefaultTranslation;
  INlsLanguageInfo FSelectedLanguage;
  std::uint16_t FSystemDefaultUILang;
  std::uint16_t FUserDefaultUILang;
  std::uint32_t FSystemDefaultLcid;
  std::uint32_t FUserDefaultLcid;
  TNlsLanguageList FLngLocaleList;
  INlsTranslation FTranslation;
  INlsLanguageInfo FBuiltInLang;
  std::map<std::string, std::string> FFileAliases;
  std::map<int, TLanguageChangedEvent> FLanguageChanged;
  int FNextToken = 1;
};
