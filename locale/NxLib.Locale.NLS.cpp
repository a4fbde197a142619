/*
 * Holds the selected language, its loaded translation and the file aliases, and answers text and
 * shortcut lookups from that translation, falling back to the default translation. Every selection
 * goes through Select, which drops the loaded translation, so OpenLngFile has to follow a
 * selection before any translated text is served. SelectLocale on a string tries the listed
 * languages by name, by additional locale, then by two-letter language; a number is tried by
 * identifier first. Change handlers are kept by token and called in token order.
 */
#include "NxLib.Locale.NLS.h"

#include <algorithm>

#include "NxLib.Locale.Api.h"
#include "NxLib.Locale.Files.h"
#include "NxLib.Locale.LngText.h"
#include "NxLib.Locale.h"
#include "NxLib.SettingsPaths.h"
#include "NxLib.SettingsPlatform.h"
#include "uResStr.h"
#include "uText.h"

// FRootPath is declared before the list and the built-in language, so both receive it with its
// trailing delimiter. The four default language and locale values are read once here; the
// ...LocaleName getters convert these stored values.
TNlsManager::TNlsManager(std::string ARootPath, INlsTranslation ADefaultTranslation)
    : FRootPath(IncludeTrailingPathDelimiter(ARootPath)),
      FDefaultTranslation(std::move(ADefaultTranslation)),
      FSystemDefaultUILang(LocaleApi().SystemDefaultUILanguage()),
      FUserDefaultUILang(LocaleApi().UserDefaultUILanguage()),
      FSystemDefaultLcid(LocaleApi().SystemDefaultLcid()),
      FUserDefaultLcid(LocaleApi().UserDefaultLcid()),
      FLngLocaleList(FRootPath),
      FBuiltInLang(CreateBuiltInLanguage(FRootPath)) {
  FLngLocaleList.ReloadList();
}

void TNlsManager::SetBuiltInLanguage(INlsLanguageInfo AValue) {
  // The null check keeps an empty selection from matching a null built-in language.
  if (FSelectedLanguage && FSelectedLanguage == FBuiltInLang) CloseLanguage();
  FBuiltInLang = std::move(AValue);
}

bool TNlsManager::Select(INlsLanguageInfo ALanguage) {
  FSelectedLanguage = std::move(ALanguage);
  // Dropping the translation here means texts come from the default translation until OpenLngFile
  // loads the new language's files. Returning true lets each caller return this result directly.
  FTranslation.reset();
  return true;
}

void TNlsManager::CloseLanguage() { Select(nullptr); }

bool TNlsManager::SelectByLocaleName(const std::string& AName) {
  CloseLanguage();
  if (AName.empty()) return true;
  // The list is searched before the built-in language, so a language folder with the built-in's
  // name wins.
  if (auto l = FLngLocaleList.FindLocale(AName)) return Select(std::move(l));
  if (FBuiltInLang && SameTextAscii(AName, FBuiltInLang->GetLocaleName())) return Select(FBuiltInLang);
  return false;
}

bool TNlsManager::SelectByAltLocaleName(const std::string& AName) {
  CloseLanguage();
  if (AName.empty()) return true;
  if (auto l = FLngLocaleList.FindAltLocale(AName)) return Select(std::move(l));
  // Additional locale names of the built-in language are compared with ==, so case matters here,
  // unlike the name comparison above.
  if (FBuiltInLang)
    for (const auto& alt : FBuiltInLang->AltLocaleIDs())
      if (alt.first == AName) return Select(FBuiltInLang);
  return false;
}

bool TNlsManager::SelectByLocaleID(std::uint32_t AID) {
  CloseLanguage();
  // The built-in language is not searched by identifier.
  if (AID == 0) return true;
  if (auto l = FLngLocaleList.FindLocaleByID(AID)) return Select(std::move(l));
  return false;
}

bool TNlsManager::SelectByAltLocaleID(std::uint32_t AID) {
  CloseLanguage();
  if (AID == 0) return true;
  if (auto l = FLngLocaleList.FindAltLocaleByID(AID)) return Select(std::move(l));
  return false;
}

bool TNlsManager::SelectLocale(const std::string& ALocale) {
  const std::string locale(TrimControlAndSpace(ALocale));
  if (locale.empty()) {
    CloseLanguage();
    return true;
  }
  // Empty names would "succeed" without selecting anything, so they are not tried.
  auto byName = [&](const std::string& AName) { return !AName.empty() && SelectByLocaleName(AName); };
  auto byAltName = [&](const std::string& AName) { return !AName.empty() && SelectByAltLocaleName(AName); };
  std::int32_t number;
  // Each attempt that runs closes the current language first, so a failed name search leaves
  // nothing selected. For example, "de-CH" tries that name, then it as an additional locale, then
  // "de" both ways.
  if (!ParseLngInteger(locale, number)) {
    if (byName(locale) || byAltName(locale)) return true;
    const std::string language = GetISO639FromLocaleName(locale);
    return byName(language) || byAltName(language);
  }
  // Zero fails here without closing the current language, unlike a blank string.
  if (number == 0) return false;
  // A negative number wraps, so -1 becomes 4294967295.
  const auto id = static_cast<std::uint32_t>(number);
  const std::string name = GetISOLocaleNameFromLCID(id);
  const std::string language = GetISO639FromLocaleName(name);
  // Every direct match (identifier, locale name, language) is tried before any match through
  // additional locales.
  if (SelectByLocaleID(id) || byName(name) || byName(language)) return true;
  return SelectByAltLocaleID(id) || byAltName(name) || byAltName(language);
}

bool TNlsManager::SelectLocale(const INlsLanguageInfo& ALanguage) {
  // Reselecting the current language keeps its loaded translation.
  if (ALanguage && ALanguage == FSelectedLanguage) return true;
  if (!ALanguage) {
    CloseLanguage();
    return true;
  }
  const auto& list = FLngLocaleList.Items();
  // Membership is by shared_ptr equality, so an info object with the same content but built
  // elsewhere is refused.
  if (ALanguage != FBuiltInLang && std::find(list.begin(), list.end(), ALanguage) == list.end()) return false;
  return Select(ALanguage);
}

bool TNlsManager::SelectOSLocale() {
  return SelectLocale(UserDefaultUILocaleName()) || SelectLocale(SystemDefaultUILocaleName());
}

// Needs a selected language; both callers check for one first.
std::string TNlsManager::LanguageFolder() const {
  return FRootPath + FSelectedLanguage->GetLocaleName() + SystemPathDelimiter;
}

bool TNlsManager::OpenLngFile(const std::string& AFile) {
  // Reset first, so a failed load leaves no translation and texts fall back to the defaults. The
  // built-in language succeeds with no translation for the same reason.
  FTranslation.reset();
  if (!FSelectedLanguage) return false;
  if (FSelectedLanguage->GetBuiltIn()) return true;
  if (FSelectedLanguage->GetLocaleName().empty()) return false;
  auto translation = std::make_shared<TNlsFileTranslation>();
  bool loaded = translation->LoadFiles(LanguageFolder() + AFile);
  // Aliases are tried only when AFile's own files fail. With the alias "a.exe,,b.exe" it tries
  // "a.exe", skips the empty name, then tries "b.exe"; LoadFiles clears its tables, so one object
  // serves every try.
  if (const auto alias = FFileAliases.find(AFile); !loaded && alias != FFileAliases.end()) {
    std::string_view names = alias->second;
    while (!loaded && !names.empty()) {
      const std::size_t comma = names.find(',');
      const std::string_view name = names.substr(0, comma);
      names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
      if (!name.empty()) loaded = translation->LoadFiles(LanguageFolder() + std::string(name));
    }
  }
  if (loaded) FTranslation = std::move(translation);
  return loaded;
}

std::string TNlsManager::GetString(std::int32_t AStrID) const {
  std::string s;
  if (FTranslation && FTranslation->GetString(s, AStrID)) return s;
  return GetDefaultString(AStrID);
}

std::string TNlsManager::GetString(std::int32_t AStrID, const std::string& ADefault) const {
  std::string s;
  return FTranslation && FTranslation->GetString(s, AStrID) ? s : ADefault;
}

// When ACharLimit is absent, find returns npos and the whole text is kept; "Open|Ctrl+O" with '|'
// gives "Open".
std::string TNlsManager::GetString(std::int32_t AStrID, char ACharLimit) const {
  std::string s = GetString(AStrID);
  return s.substr(0, s.find(ACharLimit));
}

std::string TNlsManager::GetDefaultString(std::int32_t AStrID) const {
  std::string s;
  return FDefaultTranslation && FDefaultTranslation->GetString(s, AStrID) ? s : std::string();
}

std::string TNlsManager::GetFormattedString(std::int32_t AStrID, const TNlsArgs& Args) const {
  std::string s;
  if (FTranslation && FTranslation->GetFormattedString(s, AStrID, Args)) return s;
  if (FDefaultTranslation && FDefaultTranslation->GetFormattedString(s, AStrID, Args)) return s;
  return {};
}

std::string TNlsManager::GetFormattedString(std::int32_t AStrID, const std::string& ADefault,
                                            const TNlsArgs& Args) const {
  std::string s;
  if (FTranslation && FTranslation->GetFormattedString(s, AStrID, Args)) return s;
  // The default translation is not consulted; a formatting failure of ADefault gives an empty
  // text.
  return FormatNlsText(ADefault, Args, s) ? s : std::string();
}

TShortCut TNlsManager::GetShortCut(std::int32_t AStrID) const {
  TShortCut s = 0;
  if (FTranslation && FTranslation->GetShortCut(s, AStrID)) return s;
  if (FDefaultTranslation && FDefaultTranslation->GetShortCut(s, AStrID)) return s;
  // Zero stands for no shortcut.
  return 0;
}

bool TNlsManager::GetResourcePath(const std::string& AResource, std::string& APath) const {
  if (!FSelectedLanguage) return false;
  // APath is set even when the file is missing and false is returned.
  APath = LanguageFolder() + AResource;
  return LanguageFileExists(APath);
}

bool TNlsManager::IsLanguageAvailable(const std::string& ALocaleName) const {
  // The built-in language is not counted.
  return FLngLocaleList.FindLocale(ALocaleName) || FLngLocaleList.FindAltLocale(ALocaleName);
}

bool TNlsManager::IsSameLocaleAsSelected(const std::string& ALocale) const {
  if (TrimControlAndSpace(ALocale).empty()) return !FSelectedLanguage;
  return FSelectedLanguage && FSelectedLanguage->IsSameLocale(ALocale);
}

void TNlsManager::SetFileAlias(const std::string& AKey, const std::string& AAlias) {
  if (AAlias.empty())
    FFileAliases.erase(AKey);
  else
    FFileAliases[AKey] = AAlias;
}

std::string TNlsManager::SystemDefaultUILocaleName() const { return GetISOLocaleNameFromLCID(FSystemDefaultUILang); }
std::string TNlsManager::UserDefaultUILocaleName() const { return GetISOLocaleNameFromLCID(FUserDefaultUILang); }
std::string TNlsManager::SystemDefaultLocaleName() const { return GetISOLocaleNameFromLCID(FSystemDefaultLcid); }
std::string TNlsManager::UserDefaultLocaleName() const { return GetISOLocaleNameFromLCID(FUserDefaultLcid); }

int TNlsManager::SubscribeLanguageChanged(TLanguageChangedEvent AHandler) {
  // Tokens start at 1 and only grow, so 0 is never handed out and a token is not reused.
  FLanguageChanged.emplace(FNextToken, std::move(AHandler));
  return FNextToken++;
}

void TNlsManager::UnsubscribeLanguageChanged(int AToken) { FLanguageChanged.erase(AToken); }

void TNlsManager::NotifyLanguageChanged() const {
  // A handler may subscribe or unsubscribe windows; work on a copy.
  const auto handlers = FLanguageChanged;
  // From the copy, a handler unsubscribed during this round is still called, and one subscribed
  // during it is not.
  for (const auto& [token, handler] : handlers) handler();
}
