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
  for (const auto& e : Items())
    if (!e.FItem.Name().empty()) FNames.emplace(UpperCaseAscii(e.FItem.Name()), e.ID);
}

std::int32_t TNlsLocalizedTextElements::FindByName(std::string_view AName) const {
  const std::string_view name = Unquoted(AName);
  if (name.empty()) return 0;
  const auto it = FNames.find(UpperCaseAscii(name));
  return it == FNames.end() ? 0 : it->second;
}
