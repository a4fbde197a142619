#pragma once
// The tables a translation consists of: texts, shortcuts and text elements, each held
// sorted by number and searched by binary search.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "NxLib.Locale.Utils.h"

template <class T>
struct TLocalizedItem {
  std::int32_t ID = 0;
  T FItem{};
};

template <class T>
class TNlsLocalizedItems {
 public:
  using TItem = TLocalizedItem<T>;

  TNlsLocalizedItems() = default;
  // Sorted by number; of several items with one number the first one given stays, so a
  // translator's later duplicate line cannot replace an earlier one.
  explicit TNlsLocalizedItems(std::vector<TItem> AItems) : FItems(std::move(AItems)) {
    // Files mostly come in order: checking costs a tenth of sorting a million items.
    const auto byNumber = [](const TItem& a, const TItem& b) { return a.ID < b.ID; };
    if (!std::is_sorted(FItems.begin(), FItems.end(), byNumber))
      std::stable_sort(FItems.begin(), FItems.end(), byNumber);
    FItems.erase(std::unique(FItems.begin(), FItems.end(), [](const TItem& a, const TItem& b) { return a.ID == b.ID; }),
                 FItems.end());
  }

  const T* Find(std::int32_t AID) const {
    const auto it = std::lower_bound(FItems.begin(), FItems.end(), AID,
                                     [](const TItem& a, std::int32_t id) { return a.ID < id; });
    return it != FItems.end() && it->ID == AID ? &it->FItem : nullptr;
  }
  std::size_t Count() const { return FItems.size(); }
  const std::vector<TItem>& Items() const { return FItems; }
  // The numbers stay; only the items change.
  template <class F>
  void ForEachItem(F AChange) {
    for (auto& i : FItems) AChange(i.FItem);
  }

 private:
  std::vector<TItem> FItems;
};

using TNlsLocalizedStrings = TNlsLocalizedItems<std::string>;
using TNlsLocalizedShortcuts = TNlsLocalizedItems<TShortCut>;

struct TLocalizedSingleText {
  std::string FText;
  // Empty (or "*") holds always.
  std::string FCondition;
};

// One text element: a name and its texts, each for the values its condition holds for.
class TLocalizedTextCollection {
 public:
  TLocalizedTextCollection() = default;
  explicit TLocalizedTextCollection(std::string AName) : FName(std::move(AName)) {}

  const std::string& Name() const { return FName; }
  void Add(std::string AText, std::string ACondition) { FCollection.push_back({std::move(AText), std::move(ACondition)}); }
  std::size_t Count() const { return FCollection.size(); }
  // The text of the first condition that holds for x = AValue; empty when none does.
  std::string TextFor(double AValue) const;

 private:
  std::string FName;
  std::vector<TLocalizedSingleText> FCollection;
};

class TNlsLocalizedTextElements : public TNlsLocalizedItems<TLocalizedTextCollection> {
 public:
  TNlsLocalizedTextElements() = default;
  explicit TNlsLocalizedTextElements(std::vector<TItem> AItems);
  // The number of the first element with that name (case-insensitive, surrounding double
  // quotes removed); 0 when none has it.
  std::int32_t FindByName(std::string_view AName) const;

 private:
  // The names' hash table (open addressing): each slot holds a name's hash and its
  // element's position plus one (0: empty), of equal names the lowest number's. A file
  // with a million references by name costs one or two slots each, where a search by
  // halves missed the cache at every step.
  struct TNameSlot {
    std::uint32_t Hash = 0;
    std::uint32_t Item = 0;
  };
  std::vector<TNameSlot> FNameSlots;
  std::uint64_t FNameSeed = 0;
};
