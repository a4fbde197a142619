// The add-path dialog's numbers: what reads as an offset or length, which field is
// reported, and stepping without a 32-bit ceiling.

#include <gtest/gtest.h>

#include <limits>

#include "uAddPath.h"

namespace {

// ParseBlockNumber accepts only decimal digits, optionally surrounded by spaces, that fit a signed
// 64-bit value. 9223372036854775807 is the largest accepted value. Signs, hex, inner spaces and
// blank text give nothing.
TEST(AddPath, BlockNumbers) {
  const struct {
    const char* Text;
    std::optional<std::int64_t> Value;
  } cases[] = {
      {"0", 0},
      {"1024", 1024},
      {" 42 ", 42},
      {"4294967296", 4294967296LL},  // past 32 bits
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {"9223372036854775808", std::nullopt},  // beyond 63 bits
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"-1", std::nullopt},
      {"+1", std::nullopt},
      {"12a", std::nullopt},
      {"1 2", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseBlockNumber(c.Text), c.Value) << "[" << c.Text << "]";
}

TEST(AddPath, TheAnswerAndTheFieldToFix) {
  // bad starts as apfLength, so the reset to apfNone by the whole-file call can be seen.
  TAddPathField bad = apfLength;
  // The entire file: the fields are not read at all.
  std::optional<TAddPathBlock> block = ReadAddPathBlock(false, "", "junk", bad);
  ASSERT_TRUE(block);
  EXPECT_EQ(block->Offset, 0);
  EXPECT_EQ(block->Length, 0);
  EXPECT_EQ(bad, apfNone);

  // A zero length is accepted.
  block = ReadAddPathBlock(true, "1024", "0", bad);
  ASSERT_TRUE(block);
  EXPECT_EQ(block->Offset, 1024);
  EXPECT_EQ(block->Length, 0);

  block = ReadAddPathBlock(true, "5000000000", "6000000000", bad);
  ASSERT_TRUE(block);
  EXPECT_EQ(block->Offset, 5000000000LL);
  EXPECT_EQ(block->Length, 6000000000LL);

  // A failed read returns nothing and names the field through bad. When both fields are bad, the
  // offset is reported.
  EXPECT_FALSE(ReadAddPathBlock(true, "", "10", bad));
  EXPECT_EQ(bad, apfOffset);
  EXPECT_FALSE(ReadAddPathBlock(true, "10", "-5", bad));
  EXPECT_EQ(bad, apfLength);
  EXPECT_FALSE(ReadAddPathBlock(true, "x", "y", bad));
  EXPECT_EQ(bad, apfOffset) << "the first bad field";
}

// AddPathName trims blanks and removes one pair of quotes only when they enclose the whole trimmed
// text. Otherwise the text is kept exactly as typed. It gives nothing when nothing is left.
TEST(AddPath, ThePathAsAnswered) {
  const struct {
    const char* Text;
    std::optional<std::string> Path;
  } cases[] = {
      {"C:\\data\\a.iso", "C:\\data\\a.iso"},
      {" C:\\data\\a.iso", " C:\\data\\a.iso"},  // as typed
      {"\"C:\\My Files\\a.iso\"", "C:\\My Files\\a.iso"},  // "Copy as path"
      {"  \"C:\\My Files\\a.iso\" ", "C:\\My Files\\a.iso"},
      {"\"C:\\a\"b.iso", "\"C:\\a\"b.iso"},  // not a quoted whole
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"\"\"", std::nullopt},
      {"\" \"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(AddPathName(c.Text), c.Path) << "[" << c.Text << "]";
}

// StepBlockNumber clamps to 0..Max instead of wrapping: 3 - 5 gives 0, and Max - 1 + 5 gives Max.
// 4294967295 + 1 crosses 32 bits normally.
TEST(AddPath, Stepping) {
  constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
  EXPECT_EQ(StepBlockNumber(0, -1), 0);
  EXPECT_EQ(StepBlockNumber(0, 1), 1);
  EXPECT_EQ(StepBlockNumber(4294967295LL, 1), 4294967296LL);
  EXPECT_EQ(StepBlockNumber(Max, 1), Max);
  EXPECT_EQ(StepBlockNumber(Max - 1, 5), Max);
  EXPECT_EQ(StepBlockNumber(3, -5), 0);
}

}  // namespace
