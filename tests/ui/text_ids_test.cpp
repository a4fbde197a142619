#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "uResStr.h"
#include "uTextIds.h"

namespace {

bool IsBuiltInText(std::int32_t AId) {
  return std::any_of(std::begin(TLocaleDefaultStrings), std::end(TLocaleDefaultStrings),
                     [AId](const TLocaleDefaultString& AText) { return AText.ID == AId; });
}

// A number missing from the built-in English shows as an empty caption in every language
// that lacks it; a number under two names is where the names started to drift apart.
TEST(TextIds, EveryNumberIsABuiltInTextUnderOneName) {
  std::set<std::int32_t> named;
  for (const std::int32_t id : AllTextIds) {
    EXPECT_TRUE(IsBuiltInText(id)) << id;
    EXPECT_TRUE(named.insert(id).second) << id << " has two names";
  }
}

}  // namespace
