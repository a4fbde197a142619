#include "NxLib.Locale.h"

#include <algorithm>
#include <optional>

#include "NxLib.Locale.Api.h"
#include "uText.h"

namespace {

std::optional<std::vector<ILocaleInfo>>& LocaleList() {
  static std::optional<std::vector<ILocaleInfo>> list;
  return list;
}

std::string_view Trimmed(std::string_view AName) { return TrimControlAndSpace(AName); }

// The installed locale a name stands for, by the system's identifier of the name.
ILocaleInfo LocaleOfName(std::string_view AName) {
  std::uint32_t lcid;
  return LocaleStringToLCID(AName, lcid) ? TLocaleManager::FindByLcid(lcid) : nullptr;
}

std::string LanguagePart(std::string_view AName, std::size_t ALength) {
  const std::string_view t = Trimmed(AName);
  const std::string_view first = t.substr(0, t.find('-'));
  return first.size() == ALength ? std::string(first) : std::string();
}

std::string CountryPart(std::string_view AName) {
  const std::string_view t = Trimmed(AName);
  const std::size_t hyphens = static_cast<std::size_t>(std::count(t.begin(), t.end(), '-'));
  if (hyphens == 0 || hyphens > 2) return {};
  return std::string(t.substr(t.rfind('-') + 1));
}

bool SameJoined(const TLocaleInfo& AInfo, std::string_view AName) {
  return SameTextAscii(AInfo.GetLocaleEx(lloIso639_2, true, lcoIso3166), AName) ||
         SameTextAscii(AInfo.GetLocaleEx(lloIso639_1, true, lcoIso3166_3Letter), AName) ||
         SameTextAscii(AInfo.GetLocaleEx(lloIso639_2, true, lcoIso3166_3Letter), AName);
}

}  // namespace

const std::vector<ILocaleInfo>& TLocaleManager::Locales() {
  auto& list = LocaleList();
  if (!list) {
    list.emplace();
    for (auto& info : LocaleApi().InstalledLocales()) list->push_back(std::make_shared<const TLocaleInfo>(info));
  }
  return *list;
}

ILocaleInfo TLocaleManager::FindByLcid(std::uint32_t ALcid) {
  for (const auto& l : Locales())
    if (l->Lcid() == ALcid) return l;
  return nullptr;
}

ILocaleInfo TLocaleManager::FindByName(std::string_view AName) {
  for (const auto& l : Locales())
    if (SameTextAscii(l->Locale(), AName)) return l;
  return nullptr;
}

void TLocaleManager::Reload() { LocaleList().reset(); }

std::string GetISOLocaleNameFromLCID(std::uint32_t ALocale) { return LocaleApi().LcidToLocaleName(ALocale); }

bool LocaleStringToLCID(std::string_view AName, std::uint32_t& ALocale) {
  if (AName.empty()) return false;
  ALocale = LocaleApi().LocaleNameToLcid(std::string(AName));
  if (ALocale != 0) return true;
  if (const auto l = TLocaleManager::FindByName(AName)) {
    ALocale = l->Lcid();
    return true;
  }
  for (const auto& l : TLocaleManager::Locales()) {
    if (SameTextAscii(l->Iso639_1(), AName) || SameTextAscii(l->Iso639_2(), AName) || SameJoined(*l, AName)) {
      ALocale = l->Lcid();
      return true;
    }
  }
  return false;
}

std::string GetISO639FromLocaleName(std::string_view AName) {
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
  const std::size_t first = AName.find('-');
  if (first == std::string_view::npos) return {};
  const std::string_view rest = AName.substr(first + 1);
  const std::string_view script = rest.substr(0, rest.find('-'));
  return script.size() == 4 ? std::string(script) : std::string();
}
