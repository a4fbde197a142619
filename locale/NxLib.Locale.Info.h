#pragma once
// What the system says about one of its locales: identifier, name and ISO codes.

#include <cstdint>
#include <memory>
#include <string>

enum class TLocaleLanguageOption : std::uint8_t { lloNone, lloIso639_1, lloIso639_2 };
enum class TLocaleCountryOption : std::uint8_t { lcoNone, lcoIso3166, lcoIso3166_3Letter };
using enum TLocaleLanguageOption;
using enum TLocaleCountryOption;

class TLocaleInfo {
 public:
  TLocaleInfo(std::uint32_t ALcid, std::string ALocale, std::string AIso639_1, std::string AIso639_2,
              std::string AIso3166, std::string AIso3166_3Letter);

  std::uint32_t Lcid() const { return FLcid; }
  const std::string& Locale() const { return FLocale; }
  const std::string& Iso639_1() const { return FIso639_1; }
  const std::string& Iso639_2() const { return FIso639_2; }
  const std::string& Iso3166() const { return FIso3166; }
  const std::string& Iso3166_3Letter() const { return FIso3166_3Letter; }
  // From the locale name: the four-letter part after the language ("Latn" of "sr-Latn-RS").
  const std::string& Script() const { return FScript; }

  // The chosen parts joined with "-", empty parts left out.
  std::string GetLocaleEx(TLocaleLanguageOption ALanguage, bool AWithScript, TLocaleCountryOption ACountry) const;

 private:
  std::uint32_t FLcid;
  std::string FLocale;
  std::string FIso639_1;
  std::string FIso639_2;
  std::string FIso3166;
  std::string FIso3166_3Letter;
  std::string FScript;
};
using ILocaleInfo = std::shared_ptr<const TLocaleInfo>;
