#include "NxLib.Locale.Tables.h"

#include "NxLib.Locale.Condition.h"
#include "NxLib.Locale.LngText.h"
#include "uText.h"

std::string TLocalizedTextCollection::TextFor(double AValue) const {
  for (const auto& t : FCollection)
    if (ConditionHolds(t.FCondition, AValue)) return t.FText;
  return {};
}

std::int32_t TNlsLocalizedTextElements::FindByName(std::string_view AName) const {
  const std::string_view name = Unquoted(AName);
  if (name.empty()) return 0;
  for (const auto& e : Items())
    if (SameTextAscii(e.FItem.Name(), name)) return e.ID;
  return 0;
}
