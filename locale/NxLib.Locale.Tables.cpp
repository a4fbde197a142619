#include "NxLib.Locale.Tables.h"

#include "NxLib.Locale.Condition.h"
#include "NxLib.Locale.LngText.h"
#include "uSeededHash.h"
#include "uText.h"

std::string TLocalizedTextCollection::TextFor(double AValue) const {
  for (const auto& t : FCollection)
    if (ConditionHolds(t.FCondition, AValue)) return t.FText;
  return {};
}

namespace {

// The hash of a name upper-cased (a-z only, as the names are compared).
std::uint64_t NameHash(std::string_view AName, std::uint64_t ASeed) {
  return SeededHash(AName, [](char C) { return static_cast<unsigned char>(UpCaseAscii(C)); }, ASeed);
}

}  // namespace

TNlsLocalizedTextElements::TNlsLocalizedTextElements(std::vector<TItem> AItems)
    : TNlsLocalizedItems(std::move(AItems)), FNameSeed(ProcessHashSeed()) {
  const std::vector<TItem>& items = Items();
  // At most two thirds full, so that a search rarely passes more than a slot or two.
  std::size_t slots = 16;
  while (slots < items.size() + items.size() / 2) slots *= 2;
  FNameSlots.assign(slots, {});
  const std::size_t mask = slots - 1;
  // Items come by number: the first of equal names to take a slot is the lowest number's.
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string& name = items[i].FItem.Name();
    if (name.empty()) continue;
    const std::uint64_t hash = NameHash(name, FNameSeed);
    const auto shortHash = static_cast<std::uint32_t>(hash >> 32);
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      TNameSlot& slot = FNameSlots[at];
      if (slot.Item == 0) {
        slot = {shortHash, static_cast<std::uint32_t>(i + 1)};
        break;
      }
      if (slot.Hash == shortHash && SameTextAscii(items[slot.Item - 1].FItem.Name(), name)) break;
    }
  }
}

std::int32_t TNlsLocalizedTextElements::FindByName(std::string_view AName) const {
  const std::string_view name = Unquoted(AName);
  if (name.empty() || FNameSlots.empty()) return 0;
  const std::uint64_t hash = NameHash(name, FNameSeed);
  const auto shortHash = static_cast<std::uint32_t>(hash >> 32);
  const std::size_t mask = FNameSlots.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    const TNameSlot& slot = FNameSlots[at];
    if (slot.Item == 0) return 0;
    const TItem& item = Items()[slot.Item - 1];
    if (slot.Hash == shortHash && SameTextAscii(item.FItem.Name(), name)) return item.ID;
  }
}
