#include "NxLib.Locale.Tables.h"

#include "NxLib.Locale.Condition.h"
#include "NxLib.Locale.LngText.h"
#include "uText.h"

std::string TLocalizedTextCollection::TextFor(double AValue) const {
  for (const auto& t : FCollection)
    if (ConditionHolds(t.FCondition, AValue)) return t.FText;
  return {};
}

TNlsLocalizedTextElements::TNlsLocalizedTextElements(std::vector<TItem> AItems)
    : TNlsLocalizedItems(std::move(AItems)) {
  FNames.reserve(Count());
  for (const auto& e : Items())
    if (!e.FItem.Name().empty()) FNames.emplace_back(UpperCaseAscii(e.FItem.Name()), e.ID);
  // Items come by number: a stable sort by name leaves the lowest number first.
  std::stable_sort(FNames.begin(), FNames.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
}

std::int32_t TNlsLocalizedTextElements::FindByName(std::string_view AName) const {
  const std::string_view name = Unquoted(AName);
  if (name.empty()) return 0;
  const std::string key = UpperCaseAscii(name);
  const auto it = std::lower_bound(FNames.begin(), FNames.end(), key,
                                   [](const auto& AEntry, const std::string& AKey) { return AEntry.first < AKey; });
  return it != FNames.end() && it->first == key ? it->second : 0;
}
