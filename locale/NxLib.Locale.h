#pragma once
// Locale names, ISO codes and locale identifiers of the locales the system supports.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "NxLib.Locale.Info.h"

// The installed locales, asked once of the locale API in use.
class TLocaleManager {
 public:
  static const std::vector<ILocaleInfo>& Locales();
  // Null when not installed; names compare without regard to case.
  static ILocaleInfo FindByLcid(std::uint32_t ALcid);
  static ILocaleInfo FindByName(std::string_view AName);
  // Forgets the list; the next question asks again (after the API was replaced).
  static void Reload();
};

// The locale name of an identifier ("de-DE" for 1031); empty when it names none.
std::string GetISOLocaleNameFromLCID(std::uint32_t ALocale);
// The identifier of a locale name. Names the system does not know are matched against the
// installed locales' names, ISO 639 codes and hyphen-joined ISO forms ("deu-DEU").
bool LocaleStringToLCID(std::string_view AName, std::uint32_t& ALocale);

// From the identifier of the name, else from the text: the part before the first "-",
// accepted with exactly 2 (3) characters.
std::string GetISO639FromLocaleName(std::string_view AName);
std::string GetISO639_2FromLocaleName(std::string_view AName);
// From the identifier of the name, else the part after the last "-" of a name with one
// or two hyphens.
std::string GetISO3166FromLocaleName(std::string_view AName);
std::string GetISO3166_3LetterFromLocaleName(std::string_view AName);
// The part between the first and second "-" when it has four characters.
std::string GetScriptFromLocaleName(std::string_view AName);
