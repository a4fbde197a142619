#include "NxLib.Locale.Languages.h"

#include <algorithm>
#include <filesystem>
#include <unordered_set>

#include "NxLib.Locale.Files.h"
#include "NxLib.Locale.LngText.h"
#include "NxLib.Locale.h"
#include "NxLib.SettingsPaths.h"
#include "NxLib.Unicode.h"
#include "uText.h"

namespace {

bool IsDecimal(std::string_view AText) {
  return !AText.empty() && AText.size() <= 10 && std::all_of(AText.begin(), AText.end(), [](char c) {
    return c >= '0' && c <= '9';
  });
}

std::string LocaleNameOfLanguageID(std::uint32_t AID) { return GetISOLocaleNameFromLCID(AID & 0xFFFF); }

}  // namespace

// ---- TNlsLanguageInfo

TNlsLanguageInfo::TNlsLanguageInfo(const std::string& APath, const TNlsLanguageList* AOwner)
    : FPath(IncludeTrailingPathDelimiter(APath)), FOwner(AOwner) {
  FID = Utf8Name(Utf8Path(APath).filename());
  if (IsDecimal(FID)) {
    FLocaleID = static_cast<std::uint32_t>(std::stoull(FID));
    FLocaleName = LocaleNameOfLanguageID(FLocaleID);
  } else {
    FLocaleName = FID;
    if (!LocaleStringToLCID(FLocaleName, FLocaleID)) FLocaleID = 0;
  }
  ReloadInfo();
}

TNlsLanguageInfo::TNlsLanguageInfo(std::string ALangName, std::string ANativeName, std::string ALocaleName,
                                   std::uint32_t ALocaleID, const std::string& APath, TAltLocales AAltLocales)
    : FPath(APath.empty() ? std::string() : IncludeTrailingPathDelimiter(APath)),
      FID(ALocaleName),
      FLangName(std::move(ALangName)),
      FLocaleName(std::move(ALocaleName)),
      FNativeName(std::move(ANativeName)),
      FAltLocales(std::move(AAltLocales)),
      FInfoAvailable(true),
      FLocaleID(ALocaleID),
      FBuiltIn(true) {}

std::string TNlsLanguageInfo::GetLanguageISO639() const { return GetISO639FromLocaleName(FLocaleName); }

bool TNlsLanguageInfo::IsSameLocale(const std::string& ALocale) const {
  if (ALocale.empty()) return false;
  std::int32_t id;
  if (ParseLngInteger(ALocale, id)) return static_cast<std::uint32_t>(id) == FLocaleID;
  return SameTextAscii(ALocale, FLocaleName);
}

void TNlsLanguageInfo::ReloadInfo() {
  FInfoAvailable = false;
  if (FBuiltIn) {
    FInfoAvailable = true;
    return;
  }
  std::vector<std::string> text;
  if (!ReadLanguageFile(FPath + LanguageInfoFileName, text)) return;
  const auto lines = LineViews(text);
  if (lines.empty()) return;
  FLangName = LngValueOf(lines, "LanguageName");
  FNativeName = LngValueOf(lines, "NativeName");
  std::int32_t bidi = 0;
  FBiDi = ParseLngInteger(LngValueOf(lines, "BiDi"), bidi) && bidi >= 1 && bidi <= 3 ? bidi : 0;
  FAuthor = LngValueOf(lines, "Author");
  FInfoAvailable = true;

  FAltLocales.clear();
  // The names taken so far, upper-cased: a long list costs no more per name than a short one.
  std::unordered_set<std::string> taken;
  const std::string alternatives = LngValueOf(lines, "AdditionalLocaleIDs");
  std::string_view rest = TrimControlAndSpace(alternatives);
  taken.reserve(static_cast<std::size_t>(std::count(rest.begin(), rest.end(), ',')) + 1);
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    const std::string_view item = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    if (item.empty()) continue;
    std::pair<std::string, std::uint32_t> locale;
    std::int32_t id;
    if (ParseLngInteger(item, id)) {
      locale = {LocaleNameOfLanguageID(static_cast<std::uint32_t>(id)), static_cast<std::uint32_t>(id) & 0xFFFF};
    } else {
      locale.first = item;
      if (!LocaleStringToLCID(locale.first, locale.second)) locale.second = 0;
    }
    // An identifier the system does not know gives no name to select it by.
    if (locale.first.empty()) continue;
    if (taken.insert(UpperCaseAscii(locale.first)).second) FAltLocales.push_back(std::move(locale));
  }
}

// ---- TNlsLanguageList

void TNlsLanguageList::ReloadList() {
  FList.clear();
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(Utf8Path(FDir), ec), end; !ec && it != end; it.increment(ec))
    names.push_back(Utf8Name(it->path().filename()));
  // Windows lists a folder's entries by name; sorting gives every system that order.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return CompareTextAscii(a, b) < 0;
  });
  for (const auto& name : names) {
    auto info = std::make_shared<TNlsLanguageInfo>(FDir + name, this);
    if (info->GetInfoAvailable()) FList.push_back(std::move(info));
  }
}

INlsLanguageInfo TNlsLanguageList::GetLocales(std::size_t AIndex) const {
  return AIndex < FList.size() ? FList[AIndex] : nullptr;
}

INlsLanguageInfo TNlsLanguageList::FindFirst(const std::function<bool(const TNlsLanguageInfo&)>& AMatch) const {
  for (const auto& l : FList)
    if (AMatch(*l)) return l;
  return nullptr;
}

INlsLanguageInfo TNlsLanguageList::FindLocale(const std::string& ALocaleName) const {
  return FindFirst([&](const TNlsLanguageInfo& l) { return SameTextAscii(l.GetLocaleName(), ALocaleName); });
}

INlsLanguageInfo TNlsLanguageList::FindAltLocale(const std::string& ALocaleName) const {
  return FindFirst([&](const TNlsLanguageInfo& l) {
    return std::any_of(l.AltLocaleIDs().begin(), l.AltLocaleIDs().end(),
                       [&](const auto& a) { return SameTextAscii(a.first, ALocaleName); });
  });
}

INlsLanguageInfo TNlsLanguageList::FindLocaleByID(std::uint32_t AID) const {
  return FindFirst([&](const TNlsLanguageInfo& l) { return l.GetLocaleID() == AID; });
}

INlsLanguageInfo TNlsLanguageList::FindAltLocaleByID(std::uint32_t AID) const {
  return FindFirst([&](const TNlsLanguageInfo& l) {
    return std::any_of(l.AltLocaleIDs().begin(), l.AltLocaleIDs().end(),
                       [&](const auto& a) { return a.second == AID; });
  });
}

INlsLanguageInfo TNlsLanguageList::FindLanguage(const std::string& AISO639) const {
  return FindFirst([&](const TNlsLanguageInfo& l) { return SameTextAscii(l.GetLanguageISO639(), AISO639); });
}

INlsLanguageInfo TNlsLanguageList::FindAltLanguage(const std::string& AISO639) const {
  return FindFirst([&](const TNlsLanguageInfo& l) {
    return std::any_of(l.AltLocaleIDs().begin(), l.AltLocaleIDs().end(),
                       [&](const auto& a) { return SameTextAscii(GetISO639FromLocaleName(a.first), AISO639); });
  });
}
