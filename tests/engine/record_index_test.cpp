// The queue's flat name index against a reference multimap: codes that collide, chains
// that wrap around the table's end, removals in the middle of a chain, growth.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "uRecordIndex.h"

namespace {

struct TItem {
  int Id;
};

std::vector<int> IdsUnder(const TRecordIndex<TItem>& AIndex, std::uint32_t ACode) {
  std::vector<int> ids;
  AIndex.ForEach(ACode, [&](TItem* AItem) { ids.push_back(AItem->Id); });
  std::sort(ids.begin(), ids.end());
  return ids;
}

TEST(RecordIndex, ChurnAgreesWithAMultimap) {
  // Few distinct codes (many records per code) and many (long runs of neighbours), so
  // the backward shift meets chains of mixed homes, including the table's wrap-around.
  for (const std::uint32_t codes : {3u, 50u, 100000u}) {
    std::mt19937 random(codes);
    std::vector<TItem> items(4000);
    std::vector<std::uint32_t> codeOf(items.size());
    std::vector<bool> in(items.size());
    std::multimap<std::uint32_t, int> reference;
    TRecordIndex<TItem> index;
    for (int round = 0; round < 20000; ++round) {
      const std::size_t i = random() % items.size();
      items[i].Id = static_cast<int>(i);
      if (in[i]) {
        index.Erase(codeOf[i], &items[i]);
        auto [first, last] = reference.equal_range(codeOf[i]);
        reference.erase(std::find_if(first, last, [&](auto& APair) { return APair.second == static_cast<int>(i); }));
      } else {
        codeOf[i] = random() % codes * 0x10001u;  // codes far apart and next to each other
        index.Insert(codeOf[i], &items[i]);
        reference.emplace(codeOf[i], static_cast<int>(i));
      }
      in[i] = !in[i];
      if (round % 997 == 0 || round == 19999) {
        ASSERT_EQ(index.Count(), reference.size());
        for (std::size_t j = 0; j < items.size(); j += 37) {
          std::vector<int> want;
          auto [first, last] = reference.equal_range(codeOf[j]);
          for (auto it = first; it != last; ++it) want.push_back(it->second);
          std::sort(want.begin(), want.end());
          ASSERT_EQ(IdsUnder(index, codeOf[j]), want) << "codes " << codes << ", round " << round;
        }
      }
    }
  }
}

TEST(RecordIndex, ErasingWhatIsNotThereChangesNothing) {
  TRecordIndex<TItem> index;
  TItem a{1}, b{2};
  index.Erase(7, &a);  // empty table
  index.Insert(7, &a);
  index.Erase(7, &b);  // same code, other record
  index.Erase(8, &a);  // other code
  EXPECT_EQ(index.Count(), 1u);
  EXPECT_EQ(IdsUnder(index, 7), std::vector<int>{1});
  index.Clear();
  EXPECT_TRUE(IdsUnder(index, 7).empty());
}

}  // namespace
