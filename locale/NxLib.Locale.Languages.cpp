/*
 * Builds the list of language folders and answers searches over it. ReloadList enumerates the
 * entries of one directory and sorts them by name. It creates a TNlsLanguageInfo for each entry
 * and keeps only those whose "language.info" was read. Each info derives its ID and locale from
 * its folder name, then ReloadInfo reads names, text direction, author and additional locales from
 * the file. Every search scans the list in order and returns the first match, or null.
 */
#include "NxLib.Locale.Languages.h"

#include <algorithm>
#include <filesystem>

#include "NxLib.Locale.Files.h"
#include "NxLib.Locale.LngText.h"
#include "NxLib.Locale.h"
#include "NxLib.SettingsPaths.h"
#include "NxLib.Unicode.h"
#include "uText.h"

namespace {

// At most 10 digits, so std::stoull cannot overflow; "1031" passes, while "de-DE" and an empty
// name do not.
bool IsDecimal(std::string_view AText) {
  return !AText.empty() && AText.size() <= 10 && std::all_of(AText.begin(), AText.end(), [](char c) {
    return c >= '0' && c <= '9';
  });
}

// Only the low 16 bits select the name.
std::string LocaleNameOfLanguageID(std::uint32_t AID) { return GetISOLocaleNameFromLCID(AID & 0xFFFF); }

// A name given again is dropped (the first stays, the order is kept). Found through the
// names' hashes sorted once, which costs little per name even for millions of them.
void DropRepeatedNames(TNlsLanguageInfo::TAltLocales& ALocales) {
  // The hash is taken of the upper-cased name, so names differing only in case hash alike. Sorting
  // the (hash, position) pairs puts each group of equal hashes in one run, in original order.
  std::vector<std::pair<std::size_t, std::size_t>> keys;  // hash of the upper-cased name, position
  keys.reserve(ALocales.size());
  for (std::size_t i = 0; i < ALocales.size(); ++i)
    keys.emplace_back(std::hash<std::string>()(UpperCaseAscii(ALocales[i].first)), i);
  std::sort(keys.begin(), keys.end());
  std::vector<bool> repeated(ALocales.size(), false);
  std::vector<std::size_t> distinct;  // the first of each name among equal hashes
  for (std::size_t run = 0; run < keys.size();) {
    std::size_t end = run + 1;
    while (end < keys.size() && keys[end].first == keys[run].first) ++end;
    // Different names can share a hash, so each later name in a run is compared with the distinct
    // names seen so far. The first one is the earliest position and is always kept.
    distinct.assign(1, keys[run].second);
    for (std::size_t i = run + 1; i < end; ++i) {
      const std::string& name = ALocales[keys[i].second].first;
      if (std::any_of(distinct.begin(), distinct.end(), [&](std::size_t j) { return SameTextAscii(name, ALocales[j].first); }))
        repeated[keys[i].second] = true;
      else
        distinct.push_back(keys[i].second);
    }
    run = end;
  }
  // Compacts in place and keeps the order: "de, fr, DE, it" leaves "de, fr, it".
  std::size_t kept = 0;
  for (std::size_t i = 0; i < ALocales.size(); ++i) {
    if (repeated[i]) continue;
    if (kept != i) ALocales[kept] = std::move(ALocales[i]);
    ++kept;
  }
  ALocales.resize(kept);
}


}  // namespace

// ---- TNlsLanguageInfo

TNlsLanguageInfo::TNlsLanguageInfo(const std::string& APath, const TNlsLanguageList* AOwner)
    : FPath(IncludeTrailingPathDelimiter(APath)), FOwner(AOwner) {
  // The last component of the path, such as "1031" or "de-DE".
  FID = Utf8Name(Utf8Path(APath).filename());
  // A decimal name is a locale identifier whose name is looked up. Any other name is the locale
  // name itself, with identifier 0 when the system does not know it.
  if (IsDecimal(FID)) {
    FLocaleID = static_cast<std::uint32_t>(std::stoull(FID));
    FLocaleName = LocaleNameOfLanguageID(FLocaleID);
  } else {
    FLocaleName = FID;
    if (!LocaleStringToLCID(FLocaleName, FLocaleID)) FLocaleID = 0;
  }
  // ReloadInfo sets FInfoAvailable, which ReloadList uses to keep or drop the folder.
  ReloadInfo();
}

// FID is the locale name, and FBuiltIn makes ReloadInfo report the info as available without
// reading any file.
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

// "1031" and "$407" both parse as 1031 and compare with FLocaleID; anything that is not a number
// compares with the name.
bool TNlsLanguageInfo::IsSameLocale(const std::string& ALocale) const {
  if (ALocale.empty()) return false;
  std::int32_t id;
  if (ParseLngInteger(ALocale, id)) return static_cast<std::uint32_t>(id) == FLocaleID;
  return SameTextAscii(ALocale, FLocaleName);
}

void TNlsLanguageInfo::ReloadInfo() {
  // Cleared first, so a missing, unreadable or empty file leaves the folder marked as no language.
  FInfoAvailable = false;
  if (FBuiltIn) {
    FInfoAvailable = true;
    return;
  }
  TLanguageFileLines text;
  if (!ReadLanguageFile(FPath + LanguageInfoFileName, text)) return;
  const auto lines = LineViews(text);
  if (lines.empty()) return;
  FLangName = LngValueOf(lines, "LanguageName");
  FNativeName = LngValueOf(lines, "NativeName");
  std::int32_t bidi = 0;
  // A value that is not a number, or lies outside 1 to 3, becomes 0.
  FBiDi = ParseLngInteger(LngValueOf(lines, "BiDi"), bidi) && bidi >= 1 && bidi <= 3 ? bidi : 0;
  FAuthor = LngValueOf(lines, "Author");
  FInfoAvailable = true;

  FAltLocales.clear();
  const std::string alternatives = LngValueOf(lines, "AdditionalLocaleIDs");
  std::string_view rest = TrimControlAndSpace(alternatives);
  // One slot per comma plus one.
  FAltLocales.reserve(static_cast<std::size_t>(std::count(rest.begin(), rest.end(), ',')) + 1);
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    const std::string_view item = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    // Empty items, from ",," or a trailing comma, are skipped.
    if (item.empty()) continue;
    std::pair<std::string, std::uint32_t> locale;
    std::int32_t id;
    // A number keeps only its low 16 bits as the identifier, and its name comes from those bits. A
    // name gets identifier 0 when the system does not know it.
    if (ParseLngInteger(item, id)) {
      locale = {LocaleNameOfLanguageID(static_cast<std::uint32_t>(id)), static_cast<std::uint32_t>(id) & 0xFFFF};
    } else {
      locale.first = item;
      if (!LocaleStringToLCID(locale.first, locale.second)) locale.second = 0;
    }
    // An identifier the system does not know gives no name to select it by.
    if (locale.first.empty()) continue;
    FAltLocales.push_back(std::move(locale));
  }
  // Repeated names, compared without case, keep only their first entry.
  DropRepeatedNames(FAltLocales);
}

// ---- TNlsLanguageList

void TNlsLanguageList::ReloadList() {
  // Cleared first, so a failed listing leaves the list empty.
  FList.clear();
  std::vector<std::string> names;
  std::error_code ec;
  // An error ends the listing, and the entries read so far are still used.
  for (std::filesystem::directory_iterator it(Utf8Path(FDir), ec), end; !ec && it != end; it.increment(ec))
    names.push_back(Utf8Name(it->path().filename()));
  // Windows lists a folder's entries by name; sorting gives every system that order.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return CompareTextAscii(a, b) < 0;
  });
  for (const auto& name : names) {
    // Every entry, file or folder, is tried; one without a readable "language.info" is left out.
    auto info = std::make_shared<TNlsLanguageInfo>(FDir + name, this);
    if (info->GetInfoAvailable()) FList.push_back(std::move(info));
  }
}

INlsLanguageInfo TNlsLanguageList::GetLocales(std::size_t AIndex) const {
  return AIndex < FList.size() ? FList[AIndex] : nullptr;
}

// A linear scan, so the earliest entry in name order wins when several match.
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

// An ID of 0 finds the first language whose identifier stayed 0.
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

// The language of every additional name is computed again on each call.
INlsLanguageInfo TNlsLanguageList::FindAltLanguage(const std::string& AISO639) const {
  return FindFirst([&](const TNlsLanguageInfo& l) {
    return std::any_of(l.AltLocaleIDs().begin(), l.AltLocaleIDs().end(),
                       [&](const auto& a) { return SameTextAscii(GetISO639FromLocaleName(a.first), AISO639); });
  });
}
