/*
 * Answers locale questions by linear search over a table of eighteen locales filled in the
 * constructor. Identifiers match exactly and names match without regard to ASCII case; the first
 * matching row wins. No two rows share an identifier. Unknown input gives an empty name or
 * identifier 0.
 */
#include "NxLib.Locale.TableApi.h"

#include "uText.h"

TNxTableLocaleApi::TNxTableLocaleApi()
    : FLocales{
          {0x0401, "ar-SA", "ar", "ara", "SA", "SAU"},      {0x0405, "cs-CZ", "cs", "ces", "CZ", "CZE"},
          {0x0407, "de-DE", "de", "deu", "DE", "DEU"},      {0x0807, "de-CH", "de", "deu", "CH", "CHE"},
          {0x0C07, "de-AT", "de", "deu", "AT", "AUT"},      {0x1007, "de-LU", "de", "deu", "LU", "LUX"},
          {0x0409, "en-US", "en", "eng", "US", "USA"},      {0x0809, "en-GB", "en", "eng", "GB", "GBR"},
          {0x040C, "fr-FR", "fr", "fra", "FR", "FRA"},      {0x040D, "he-IL", "he", "heb", "IL", "ISR"},
          {0x0410, "it-IT", "it", "ita", "IT", "ITA"},      {0x0411, "ja-JP", "ja", "jpn", "JP", "JPN"},
          {0x0413, "nl-NL", "nl", "nld", "NL", "NLD"},      {0x0415, "pl-PL", "pl", "pol", "PL", "POL"},
          {0x0419, "ru-RU", "ru", "rus", "RU", "RUS"},      {0x0C0A, "es-ES", "es", "spa", "ES", "ESP"},
          {0x241A, "sr-Latn-RS", "sr", "srp", "RS", "SRB"}, {0x0804, "zh-CN", "zh", "zho", "CN", "CHN"},
      } {}

std::string TNxTableLocaleApi::LcidToLocaleName(std::uint32_t ALcid) const {
  for (const auto& l : FLocales)
    if (l.Lcid() == ALcid) return l.Locale();
  return {};
}

std::uint32_t TNxTableLocaleApi::LocaleNameToLcid(const std::string& AName) const {
  for (const auto& l : FLocales)
    if (SameTextAscii(l.Locale(), AName)) return l.Lcid();
  return 0;
}

// Every key except these two has no name, which is returned as an empty text.
std::string TNxTableLocaleApi::KeyName(unsigned AKey) const {
  // A few of the names a US keyboard gives, so that the system's share is exercised.
  switch (AKey) {
    case 0x6A: return "Num *";
    case 0xBC: return ",";
    default: return {};
  }
}
