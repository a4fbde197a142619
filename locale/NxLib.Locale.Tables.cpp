#include "NxLib.Locale.Tables.h"

#include "NxLib.Locale.Condition.h"
#include "NxLib.Locale.LngText.h"
#include "uText.h"

std::string TLocalizedTextCollection::TextFor(double AValue) const {
  for (const auto& t : FCollection)
    if (ConditionHolds(t.FCondition, AValue)) return t.FText;
  return {};
}

namespace {

// A name's first eight bytes, big-endian and padded with zeros: a shorter or smaller
// start gives a smaller number, as byte-wise comparison of the names would.
std::uint64_t NamePrefix(std::string_view AName) {
  std::uint64_t prefix = 0;
  for (std::size_t i = 0; i < 8; ++i)
    prefix = (prefix << 8) | (i < AName.size() ? static_cast<unsigned char>(AName[i]) : 0u);
  return prefix;
}

}  // namespace

TNlsLocalizedTextElements::TNlsLocalizedTextElements(std::vector<TItem> AItems)
    : TNlsLocalizedItems(std::move(AItems)) {
  FNames.reserve(Count());
  for (const auto& e : Items())
    if (!e.FItem.Name().empty()) FNames.emplace_back(UpperCaseAscii(e.FItem.Name()), e.ID);
  // Items come by number: a stable sort by name leaves the lowest number first.
  std::stable_sort(FNames.begin(), FNames.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
  FPrefixes.reserve(FNames.size());
  for (const auto& entry : FNames) FPrefixes.push_back(NamePrefix(entry.first));
}

std::int32_t TNlsLocalizedTextElements::FindByName(std::string_view AName) const {
  const std::string_view name = Unquoted(AName);
  if (name.empty()) return 0;
  const std::string key = UpperCaseAscii(name);
  // The names that start as the key does, then the key among them: two searches of the
  // prefixes and one of a run that may be long only in a file made to have it so.
  const auto [from, to] = std::equal_range(FPrefixes.begin(), FPrefixes.end(), NamePrefix(key));
  const auto first = FNames.begin() + (from - FPrefixes.begin()), last = FNames.begin() + (to - FPrefixes.begin());
  const auto it = std::lower_bound(first, last, key,
                                   [](const auto& AEntry, const std::string& AKey) { return AEntry.first < AKey; });
  return it != last && it->first == key ? it->second : 0;
}
