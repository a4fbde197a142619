/*
 * Checks FormatNlsText, which fills plain %s and indexed %n:s placeholders from a list of
 * mixed-type arguments. When the format cannot be met, it returns false instead of producing text.
 */
#include <gtest/gtest.h>

#include "NxLib.Locale.Format.h"

namespace {

struct TFormatCase {
  const char* Format;
  const char* Expected;  // null: formatting must fail
};

TEST(NlsFormat, PlaceholdersTakeTheirArguments) {
  // Four arguments, so valid indexes run from 0 to 3; "%4:s" and a fifth plain "%s" therefore
  // fail.
  const TNlsArgs args{"a", std::int64_t{42}, 2.5, -7};
  const TFormatCase cases[] = {
      {"plain", "plain"},
      {"%s|%s|%s|%s", "a|42|2.5|-7"},
      {"%1:s %0:s", "42 a"},
      // A plain %s continues after the last indexed one.
      {"%1:s %s", "42 2.5"},
      {"%3:s %0:s %s", "-7 a 42"},
      {"100%% %s%%", "100% a%"},
      {"%S", "a"},
      {"%4:s", nullptr},
      {"%s%s%s%s%s", nullptr},
      {"%d", nullptr},
      {"%1", nullptr},
      {"%1:d", nullptr},
      {"50%", nullptr},
      {"%99999999999999999999:s", nullptr},
      {"%-1:s", nullptr},
      {"%n %p %x", nullptr},
  };
  for (const auto& c : cases) {
    std::string r;
    const bool ok = FormatNlsText(c.Format, args, r);
    if (c.Expected) {
      EXPECT_TRUE(ok) << c.Format;
      EXPECT_EQ(r, c.Expected) << c.Format;
    } else {
      EXPECT_FALSE(ok) << c.Format;
    }
  }
}

TEST(NlsFormat, NumbersPrintInDecimal) {
  std::string r;
  // Numbers print in decimal; the smallest int64 comes out whole, and doubles print without
  // padding.
  ASSERT_TRUE(FormatNlsText("%s %s %s", {std::int64_t{-9223372036854775807 - 1}, 0.1, 1e300}, r));
  EXPECT_EQ(r, "-9223372036854775808 0.1 1e+300");
  ASSERT_TRUE(FormatNlsText("%s %s %s", {std::size_t{7}, std::uint64_t{18446744073709551615u}, short{-3}}, r));
  EXPECT_EQ(r, "7 18446744073709551616 -3");
}

}  // namespace
