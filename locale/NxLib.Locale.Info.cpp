/*
 * Stores what the system reports about one locale, deriving the script from the locale name once,
 * at construction. GetLocaleEx joins the chosen codes into a locale string.
 */
#include "NxLib.Locale.Info.h"

#include "NxLib.Locale.h"

TLocaleInfo::TLocaleInfo(std::uint32_t ALcid, std::string ALocale, std::string AIso639_1, std::string AIso639_2,
                         std::string AIso3166, std::string AIso3166_3Letter)
    : FLcid(ALcid),
      FLocale(std::move(ALocale)),
      FIso639_1(std::move(AIso639_1)),
      FIso639_2(std::move(AIso639_2)),
      FIso3166(std::move(AIso3166)),
      FIso3166_3Letter(std::move(AIso3166_3Letter)),
      FScript(GetScriptFromLocaleName(FLocale)) {}

std::string TLocaleInfo::GetLocaleEx(TLocaleLanguageOption ALanguage, bool AWithScript,
                                     TLocaleCountryOption ACountry) const {
  // The order is fixed: language, script, country. With Iso639_1 "sr", script "Latn" and Iso3166
  // "RS", the call (lloIso639_1, true, lcoIso3166) gives "sr-Latn-RS", and (lloIso639_1, false,
  // lcoNone) gives "sr".
  std::string parts[3];
  if (ALanguage == lloIso639_1) parts[0] = FIso639_1;
  if (ALanguage == lloIso639_2) parts[0] = FIso639_2;
  if (AWithScript) parts[1] = FScript;
  if (ACountry == lcoIso3166) parts[2] = FIso3166;
  if (ACountry == lcoIso3166_3Letter) parts[2] = FIso3166_3Letter;
  std::string r;
  for (const auto& p : parts) {
    if (p.empty()) continue;
    if (!r.empty()) r += '-';
    r += p;
  }
  return r;
}
