// The encoding vocabulary every text reader shares: byte-order marks on bytes and
// streams, the lenient UTF-8 test, decoding, and the line split of string lists.

#include <gtest/gtest.h>

#include <sstream>

#include "ListTestSupport.h"
#include "NxLib.Unicode.h"

namespace {

// A name with an accent, a currency sign and a character beyond U+FFFF.
constexpr std::string_view Sample = "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80";

// The real-encoding set has mask 126, which is bits one through six with bit zero clear, and
// teUnknown is not in it. A set of teUTF8 and teANSI gives 0b110, so those two sit on bits one and
// two. Exclude removes only the named member, leaving a set equal to one built from teANSI alone.
TEST(TextEncoding, TheSetOfRealEncodingsIsMask126) {
  EXPECT_EQ(TTextEncodings::AllReal().Mask(), 126);
  EXPECT_FALSE(TTextEncodings::AllReal().Contains(teUnknown));
  TTextEncodings set{teUTF8, teANSI};
  EXPECT_EQ(set.Mask(), 0b110);
  set.Exclude(teUTF8);
  EXPECT_EQ(set, TTextEncodings{teANSI});
}

// Each row checks the byte form and the stream form on the same bytes. Both must agree on the
// encoding, and the byte form must report the mark length through its out parameter, which is zero
// when no mark is recognised.
TEST(TextEncoding, ByteOrderMarksOnBytesAndStreams) {
  struct Row {
    TNxBytes bytes;
    TTextEncoding expected;
    std::size_t markSize;
  };
  const Row rows[] = {
      {{0x00, 0x00, 0xFE, 0xFF, 0x00}, teUTF32BE, 4},
      {{0xEF, 0xBB, 0xBF}, teUTF8, 3},
      {{0xEF, 0xBB, 0x41}, teUnknown, 0},
      {{0xFF, 0xFE, 0x00, 0x00}, teUTF32LE, 4},
      {{0xFF, 0xFE, 0x41, 0x00}, teUTF16LE, 2},
      {{0xFF, 0xFE, 0x00}, teUTF16LE, 2},  // too short to be UTF-32
      {{0xFF, 0xFE}, teUTF16LE, 2},
      {{0xFE, 0xFF, 0x00, 0x41}, teUTF16BE, 2},
      {{0x00, 0x00, 0xFE}, teUnknown, 0},
      {{0xEF}, teUnknown, 0},
      {Bytes("abc"), teUnknown, 0},
  };
  for (const Row& r : rows) {
    // Seeded with 99, so a detector that never writes the out parameter fails the size check even
    // on rows that expect zero.
    std::size_t mark = 99;
    EXPECT_EQ(GetBytesBOMEncoding(r.bytes, mark), r.expected) << ::testing::PrintToString(r.bytes);
    EXPECT_EQ(mark, r.markSize);

    // The stream form looks behind a prefix and leaves the position behind the mark,
    // or at the start when there is none.
    std::istringstream stream(std::string("xy").append(Text(r.bytes)));
    // The offset argument 2 skips the "xy" prefix, and the row's byte count keeps the detector off
    // anything else.
    EXPECT_EQ(GetStreamBOMEncoding(&stream, static_cast<std::int64_t>(r.bytes.size()), 2), r.expected);
    // The position after the call must be 2 plus the mark length: 5 for the three-byte mark row,
    // and 2 for "abc", which has no mark.
    EXPECT_EQ(stream.tellg(), static_cast<std::streamoff>(2 + r.markSize));
  }
  std::istringstream stream("\xEF\xBB\xBF");
  // A null stream, a negative start and a count of one byte on a stream that holds a full
  // three-byte mark each give teUnknown rather than a partial match.
  EXPECT_EQ(GetStreamBOMEncoding(nullptr, 3, 0), teUnknown);
  EXPECT_EQ(GetStreamBOMEncoding(&stream, 3, -1), teUnknown);
  EXPECT_EQ(GetStreamBOMEncoding(&stream, 1, 0), teUnknown);
}

// Only the shape of lead and continuation bytes matters here, not the value they encode. Stray
// continuation bytes, a bad lead, a NUL byte and empty input fail.
TEST(TextEncoding, Utf8TestIsLenientAboutFormButNotAboutStructure) {
  struct Row {
    TNxBytes bytes;
    bool valid;
  };
  const Row rows[] = {
      {Bytes("plain"), true},
      {Bytes(Sample), true},
      {Bytes("\xC0\x80"), true},          // overlong, but well formed
      {Bytes("\xF4\x90\x80\x80"), true},  // beyond U+10FFFF
      {Bytes("a\xE2\x82"), true},         // cut off by the end
      {Bytes("\xF8\x80\x80"), false},
      {Bytes("\x80"), false},
      {Bytes("\xC3\x41"), false},
      {Bytes("\xE9t\xE9"), false},  // Latin-1
      {{0x61, 0x00, 0x62}, false},
      {{}, false},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(IsValidUtf8Bytes(r.bytes), r.valid) << ::testing::PrintToString(r.bytes);
    // The row's bytes sit between two 0xFF bytes, which never occur in UTF-8. The stream check
    // therefore passes only if it reads exactly from offset 1 for the row's length, and it must
    // leave the position back at 1.
    std::istringstream stream(std::string("\xFF").append(Text(r.bytes)).append("\xFF"));
    EXPECT_EQ(IsValidUtf8Stream(&stream, static_cast<std::int64_t>(r.bytes.size()), 1), r.valid);
    EXPECT_EQ(stream.tellg(), 1);
  }
  // A null stream gives false rather than failing.
  EXPECT_FALSE(IsValidUtf8Stream(nullptr, 1, 0));
}

TEST(TextEncoding, WellFormedUtf8IsStricterThanTheLenientTest) {
  // The stricter check accepts a NUL inside the text and the empty string, both of which the
  // lenient test rejects. It rejects the overlong, out-of-range and cut-off forms that the lenient
  // test accepts.
  EXPECT_TRUE(IsWellFormedUtf8(Sample));
  EXPECT_TRUE(IsWellFormedUtf8("\xEF\xBF\xBD"));  // U+FFFD itself
  EXPECT_TRUE(IsWellFormedUtf8(std::string_view("a\0b", 3)));
  EXPECT_TRUE(IsWellFormedUtf8(""));
  for (std::string_view bad : {"\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "a\xE2\x82", "\xEF\xBF", "\x80"})
    EXPECT_FALSE(IsWellFormedUtf8(bad)) << ::testing::PrintToString(std::string(bad));
}

// A round trip through each Unicode encoding must return Sample unchanged, including its character
// beyond U+FFFF. ANSI is checked one way only, decoding single bytes to UTF-8.
TEST(TextEncoding, DecodingReversesEncodingInEveryEncoding) {
  for (TTextEncoding e : {teUTF8, teUTF16LE, teUTF16BE, teUTF32LE, teUTF32BE})
    EXPECT_EQ(DecodeText(EncodeText(Sample, e), e), Sample) << static_cast<int>(e);
  EXPECT_EQ(DecodeText(Bytes("caf\xE9 \x80"), teANSI), "caf\xC3\xA9 \xE2\x82\xAC");
}

TEST(TextEncoding, DecodingNeverYieldsMalformedUtf8) {
  // Invalid UTF-8 is treated differently from a short UTF-16 tail. A bad byte and a sequence cut
  // by the end each yield one replacement, while the partial UTF-16 unit yields nothing.
  const std::string replacement = "\xEF\xBF\xBD";
  EXPECT_EQ(DecodeText(Bytes("a\xFF" "b\xC3"), teUTF8), "a" + replacement + "b" + replacement);
  EXPECT_EQ(DecodeText(TNxBytes{0x00, 0xD8, 0x41, 0x00}, teUTF16LE), replacement + "A");  // lone surrogate
  EXPECT_EQ(DecodeText(TNxBytes{0x41, 0x00, 0x42}, teUTF16LE), "A");                      // partial unit dropped
  EXPECT_EQ(DecodeText(TNxBytes{0x00, 0x00, 0x11, 0x00}, teUTF32LE), replacement);        // beyond U+10FFFF
}

// GetBytes puts the preamble first only when the encoding was built with the preamble flag set.
// The without-preamble UTF-8 type has an empty preamble, and ANSI has none.
TEST(TextEncoding, PreamblesLeadOnlyWhereAsked) {
  EXPECT_EQ(TNxTextEncoding(teUTF8, true).GetBytes("a"), (TNxBytes{0xEF, 0xBB, 0xBF, 'a'}));
  EXPECT_EQ(TNxTextEncoding(teUTF16BE, true).GetBytes("a"), (TNxBytes{0xFE, 0xFF, 0x00, 'a'}));
  EXPECT_EQ(TUTF8WithoutPreambleEncoding().GetBytes("a"), (TNxBytes{'a'}));
  EXPECT_TRUE(TUTF8WithoutPreambleEncoding().GetPreamble().empty());
  EXPECT_TRUE(TextPreamble(teANSI).empty());
}

TEST(TextEncoding, LengthsAndWhiteSpaceAsWindowsProgramsCountThem) {
  // Sample has seven characters inside U+FFFF, each one unit, plus the emoji's two units, giving 7
  // + 2 = 9.
  EXPECT_EQ(Utf16Length(Sample), 9u);  // the emoji takes two units
  for (char32_t c : {U' ', U'\t', U'\n', U'\v', U'\f', U'\r', U'\u0085', U'\u00A0', U'\u1680', U'\u2000', U'\u200A',
                     U'\u202F', U'\u205F', U'\u3000'})
    EXPECT_TRUE(IsUnicodeWhiteSpace(c)) << static_cast<std::uint32_t>(c);
  // NUL, zero-width space, line separator and byte-order mark are not white space, even though the
  // wider set above includes other separators.
  for (char32_t c : {U'a', U'\0', U'\u200B', U'\u2028', U'\uFEFF'}) EXPECT_FALSE(IsUnicodeWhiteSpace(c));
}

// CR LF, a lone CR and a lone LF each end a line, and a break at the very end adds no empty line
// after it. So "a\n\r\n" gives "a" and one empty line, while LF then CR inside the text counts as
// two breaks. A NUL stays inside its line, and empty input gives no lines.
TEST(TextEncoding, LinesSplitAsAStringListSplitsThem) {
  using V = std::vector<std::string_view>;
  EXPECT_EQ(SplitTextLines("a\r\nb\rc\nd"), (V{"a", "b", "c", "d"}));
  EXPECT_EQ(SplitTextLines("a\n\r\n"), (V{"a", ""}));
  EXPECT_EQ(SplitTextLines("a\n\rb"), (V{"a", "", "b"}));
  EXPECT_EQ(SplitTextLines(std::string_view("a\0b", 3)), (V{std::string_view("a\0b", 3)}));
  EXPECT_TRUE(SplitTextLines("").empty());
}

}  // namespace
