/*
 * Builds a table of the installed locales once, from the locale API, and keeps it for the whole
 * process, together with two upper-cased lookup maps: one by locale name, one by ISO codes and
 * hyphen-joined code forms. TLocaleManager's queries and LocaleStringToLCID build the table on
 * first use, and Reload drops it so that the next query asks the API again. The ISO extractors
 * first resolve a name to an installed locale through LocaleStringToLCID and FindByLcid. When that
 * gives nothing, they split the text at its hyphens.
 */
#include "NxLib.Locale.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "NxLib.Locale.Api.h"
#include "uText.h"

namespace {

// The installed locales and, made with them, every name each answers to (upper-cased,
// the first locale in the system's order keeping a name), so that looking a name up
// costs the same however many names a language file asks for.
struct TLocaleTables {
  // Kept in the API's order; FindByLcid scans it front to back, so the first locale with a given
  // identifier wins.
  std::vector<ILocaleInfo> List;
  // Keyed by the upper-cased Locale() text; emplace keeps the first entry, so a later locale with
  // the same name never replaces it.
  std::unordered_map<std::string, ILocaleInfo> ByName;
  std::unordered_map<std::string, ILocaleInfo> ByCode;
};

// Empty until LocaleTables fills it; an optional so that Reload can put it back to "not built"
// with reset.
std::optional<TLocaleTables>& Tables() {
  static std::optional<TLocaleTables> tables;
  return tables;
}

const TLocaleTables& LocaleTables();

std::string_view Trimmed(std::string_view AName) { return TrimControlAndSpace(AName); }

// The installed locale a name stands for, by the system's identifier of the name.
ILocaleInfo LocaleOfName(std::string_view AName) {
  // Read only when LocaleStringToLCID returns true, and every true return has assigned it.
  std::uint32_t lcid;
  return LocaleStringToLCID(AName, lcid) ? TLocaleManager::FindByLcid(lcid) : nullptr;
}

// Example: " de-DE " trims to "de-DE" and its first part is "de", which ALength 2 accepts and
// ALength 3 rejects. A name without a hyphen is taken whole, so "deu" passes for ALength 3.
std::string LanguagePart(std::string_view AName, std::size_t ALength) {
  const std::string_view t = Trimmed(AName);
  const std::string_view first = t.substr(0, t.find('-'));
  return first.size() == ALength ? std::string(first) : std::string();
}

std::string CountryPart(std::string_view AName) {
  const std::string_view t = Trimmed(AName);
  const std::size_t hyphens = static_cast<std::size_t>(std::count(t.begin(), t.end(), '-'));
  // Example: "de-DE" and "zh-Hans-CN" give "DE" and "CN"; "de" (no hyphen) and a name with three
  // hyphens give empty.
  if (hyphens == 0 || hyphens > 2) return {};
  return std::string(t.substr(t.rfind('-') + 1));
}

const TLocaleTables& LocaleTables() {
  auto& tables = Tables();
  if (!tables) {
    tables.emplace();
    // Each TLocaleInfo is constructed into its own shared const object, and List, ByName and
    // ByCode all hold those same handles.
    for (auto& info : LocaleApi().InstalledLocales()) tables->List.push_back(std::make_shared<const TLocaleInfo>(info));
    auto add = [](std::unordered_map<std::string, ILocaleInfo>& AMap, const std::string& AName, const ILocaleInfo& AInfo) {
      // Empty codes are skipped, so a locale without some code adds nothing under the empty key;
      // emplace keeps the first locale for a duplicate.
      if (!AName.empty()) AMap.emplace(UpperCaseAscii(AName), AInfo);
    };
    // Names and codes go to separate maps, so a code equal to some other locale's name cannot
    // shadow it; LocaleStringToLCID tries names before codes.
    for (const auto& l : tables->List) {
      add(tables->ByName, l->Locale(), l);
      // The ISO codes and the hyphen-joined forms of other systems.
      for (const std::string& code :
           {l->Iso639_1(), l->Iso639_2(), l->GetLocaleEx(lloIso639_2, true, lcoIso3166),
            l->GetLocaleEx(lloIso639_1, true, lcoIso3166_3Letter), l->GetLocaleEx(lloIso639_2, true, lcoIso3166_3Letter)})
        add(tables->ByCode, code, l);
    }
  }
  return *tables;
}

ILocaleInfo Find(const std::unordered_map<std::string, ILocaleInfo>& AMap, std::string_view AName) {
  // The query is upper-cased the same way as the keys, so lookups ignore the case of ASCII letters
  // only.
  const auto it = AMap.find(UpperCaseAscii(AName));
  return it == AMap.end() ? nullptr : it->second;
}

}  // namespace

const std::vector<ILocaleInfo>& TLocaleManager::Locales() { return LocaleTables().List; }

ILocaleInfo TLocaleManager::FindByLcid(std::uint32_t ALcid) {
  // Linear over List; null when no installed locale carries this identifier.
  for (const auto& l : Locales())
    if (l->Lcid() == ALcid) return l;
  return nullptr;
}

ILocaleInfo TLocaleManager::FindByName(std::string_view AName) { return Find(LocaleTables().ByName, AName); }

// The next call that needs the tables rebuilds them from whatever LocaleApi() then returns.
void TLocaleManager::Reload() { Tables().reset(); }

std::string GetISOLocaleNameFromLCID(std::uint32_t ALocale) { return LocaleApi().LcidToLocaleName(ALocale); }

bool LocaleStringToLCID(std::string_view AName, std::uint32_t& ALocale) {
  // An empty name fails before the API is asked and leaves ALocale unchanged.
  if (AName.empty()) return false;
  ALocale = LocaleApi().LocaleNameToLcid(std::string(AName));
  // The system's answer wins; the tables are searched only when the API gives 0, e.g. for
  // "deu-DEU", which ByCode resolves to that locale's Lcid.
  if (ALocale != 0) return true;
  const std::string name = UpperCaseAscii(AName);
  const TLocaleTables& tables = LocaleTables();
  ILocaleInfo l;
  if (const auto it = tables.ByName.find(name); it != tables.ByName.end())
    l = it->second;
  else if (const auto code = tables.ByCode.find(name); code != tables.ByCode.end())
    l = code->second;
  // When neither map has the name, ALocale keeps the 0 from the API.
  if (l) ALocale = l->Lcid();
  return l != nullptr;
}

std::string GetISO639FromLocaleName(std::string_view AName) {
  // LocaleOfName goes through LocaleStringToLCID, so names that only the tables know also reach
  // their locale's codes.
  if (const auto l = LocaleOfName(AName); l && !l->Iso639_1().empty()) return l->Iso639_1();
  return LanguagePart(AName, 2);
}

std::string GetISO639_2FromLocaleName(std::string_view AName) {
  if (const auto l = LocaleOfName(AName); l && !l->Iso639_2().empty()) return l->Iso639_2();
  return LanguagePart(AName, 3);
}

std::string GetISO3166FromLocaleName(std::string_view AName) {
  if (const auto l = LocaleOfName(AName); l && !l->Iso3166().empty()) return l->Iso3166();
  return CountryPart(AName);
}

std::string GetISO3166_3LetterFromLocaleName(std::string_view AName) {
  if (const auto l = LocaleOfName(AName); l && !l->Iso3166_3Letter().empty()) return l->Iso3166_3Letter();
  return CountryPart(AName);
}

std::string GetScriptFromLocaleName(std::string_view AName) {
  // Works on the untrimmed text, unlike LanguagePart. Example: "zh-Hans-CN" leaves "Hans-CN",
  // whose first part "Hans" has four characters and is returned; "de-DE" gives "DE", which is
  // rejected.
  const std::size_t first = AName.find('-');
  if (first == std::string_view::npos) return {};
  const std::string_view rest = AName.substr(first + 1);
  const std::string_view script = rest.substr(0, rest.find('-'));
  return script.size() == 4 ? std::string(script) : std::string();
}
