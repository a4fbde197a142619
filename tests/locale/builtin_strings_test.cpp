#include <gtest/gtest.h>

#include <algorithm>

#include "uResStr.h"

namespace {

template <class T>
bool StrictlyAscending(const T& ATable) {
  return std::adjacent_find(std::begin(ATable), std::end(ATable),
                            [](const auto& a, const auto& b) { return a.ID >= b.ID; }) == std::end(ATable);
}

TEST(BuiltInEnglish, TablesSortedWithoutDuplicates) {
  // with "%s (%s bytes)" [670] of the details dialog, the add-path dialog's "'%s' is not a
  // valid number." [690], the compare dialog's [701], the About box's two errors [702, 703]
  // the file types' [704], the preferences' warning without HTTPS [705], the upload's question,
  // its "do not ask again" and the preferences' box that asks again [706-708], the command line's
  // refusals [720-722], the add-path dialog's blank path [723], the algorithm button's count
  // [730] and the context menu's Copy digest [731]
  EXPECT_EQ(std::size(TLocaleDefaultStrings), 232u);
  EXPECT_EQ(std::size(TLocaleDefaultShortcuts), 8u);
  EXPECT_TRUE(StrictlyAscending(TLocaleDefaultStrings));
  EXPECT_TRUE(StrictlyAscending(TLocaleDefaultShortcuts));
  for (const auto& s : TLocaleDefaultStrings) EXPECT_FALSE(s.Text.empty()) << s.ID;
}

TEST(BuiltInEnglish, TextsAndShortcuts) {
  const auto t = CreateDefaultTranslation();
  const struct {
    std::int32_t ID;
    const char* Text;
  } texts[] = {{1, "Language"},
               {2, "Automatic"},
               {122, "%s &Help"},
               {554, "Results: %s/%s (%s%%)"},
               {643, "* %s is a subsidiary of %s."},
               {669, "Cannot save file. Reason: internal error."},
               {670, "%s (%s bytes)"},
               {690, "'%s' is not a valid number."},
               {701, "Not a digest in hexadecimal, Base32 or Base64."},
               {704, "The file types could not be registered."}};
  for (const auto& c : texts) {
    std::string s;
    EXPECT_TRUE(t->GetString(s, c.ID));
    EXPECT_EQ(s, c.Text);
  }
  std::string s;
  EXPECT_FALSE(t->GetString(s, 3));
  ASSERT_TRUE(t->GetFormattedString(s, 554, {3, 70, 4}));
  EXPECT_EQ(s, "Results: 3/70 (4%)");
  // Every shortcut text is one the parser understands, and reads back from its own text.
  for (const auto& c : TLocaleDefaultShortcuts) {
    TShortCut sc = 0;
    EXPECT_TRUE(t->GetShortCut(sc, c.ID)) << c.ShortCut;
    TNxShortCut back;
    EXPECT_TRUE(back.FromString(TNxShortCut(sc).ToString())) << c.ShortCut;
    EXPECT_EQ(back.GetShortCut(), sc) << c.ShortCut;
  }
  TShortCut sc = 0;
  ASSERT_TRUE(t->GetShortCut(sc, 583));
  EXPECT_EQ(sc, scCtrl | scShift | 46);
}

}  // namespace
