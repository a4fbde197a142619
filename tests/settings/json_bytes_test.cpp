// Documents read as bytes: the encoding comes from a byte-order mark or the content.

#include <gtest/gtest.h>

#include <sstream>

#include "NxLib.Json2.h"
#include "NxLib.JsonText.h"
#include "NxLib.Unicode.h"

namespace {

// Joins the parts in order, for example a byte-order mark followed by an encoded body.
TNxBytes Bytes(std::initializer_list<TNxBytes> AParts) {
  TNxBytes out;
  for (const TNxBytes& p : AParts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Copies the string's bytes unchanged, with no mark.
TNxBytes Text(std::string_view AText) { return TNxBytes(AText.begin(), AText.end()); }

// A member name with an accent and a value beyond U+FFFF, on two lines.
constexpr std::string_view Document = "{\"caf\xC3\xA9\":\r\n \"\xF0\x9F\x98\x80\"}";
// SaveToString's form uses CRLF line ends, a tab indent, ": " after names and a final CRLF. Every
// readable encoding must give this same UTF-8 text.
constexpr std::string_view Rendered = "{\r\n\t\"caf\xC3\xA9\": \"\xF0\x9F\x98\x80\"\r\n}\r\n";

TEST(JsonBytes, EncodingsThatAreRead) {
  struct Row {
    const char* what;
    TNxBytes bytes;
  };
  // A stray odd byte after UTF-16LE text is dropped rather than failing the parse.
  const Row rows[] = {
      {"UTF-8 with mark", Bytes({{0xEF, 0xBB, 0xBF}, Text(Document)})},
      {"UTF-8 without mark", Text(Document)},
      {"UTF-16LE with mark", Bytes({{0xFF, 0xFE}, EncodeText(Document, teUTF16LE)})},
      {"UTF-16LE with an odd last byte", Bytes({{0xFF, 0xFE}, EncodeText(Document, teUTF16LE), {0x20}})},
  };
  for (const Row& r : rows) EXPECT_EQ(TNxJson::SaveToString(TNxJson::ParseBytes(r.bytes)), Rendered) << r.what;
}

TEST(JsonBytes, EncodingsThatAreNot) {
  struct Row {
    const char* what;
    TNxBytes bytes;
    bool invalidCharset;
  };
  // The UTF-32LE mark begins with the UTF-16LE one, yet it is still rejected as UTF-32, and both
  // UTF-32 marks throw "Invalid charset.". The other rows fail without throwing and give an
  // undefined value: a UTF-16BE mark, non-UTF-8 bytes, a NUL, a lone continuation byte and empty
  // input.
  const Row rows[] = {
      {"UTF-32LE mark", Bytes({{0xFF, 0xFE, 0x00, 0x00}, EncodeText(Document, teUTF32LE)}), true},
      {"UTF-32BE mark", Bytes({{0x00, 0x00, 0xFE, 0xFF}, EncodeText(Document, teUTF32BE)}), true},
      {"UTF-16BE mark", Bytes({{0xFE, 0xFF}, EncodeText(Document, teUTF16BE)}), false},
      {"ANSI", Text("{\"caf\xE9\": 1}"), false},
      {"NUL byte", Bytes({Text("{\"a\": 1}"), {0x00}}), false},
      {"stray continuation", Text("[\x80]"), false},
      {"empty", {}, false},
  };
  for (const Row& r : rows) {
    if (r.invalidCharset) {
      try {
        TNxJson::ParseBytes(r.bytes);
        ADD_FAILURE() << r.what;
      } catch (const EScannerError& e) {
        EXPECT_STREQ(e.what(), "Invalid charset.") << r.what;
      }
    } else {
      EXPECT_TRUE(TNxJson::ParseBytes(r.bytes)->IsUndefined()) << r.what;
    }
  }
}

TEST(JsonBytes, MalformedSequencesBehindAMarkBecomeReplacementCharacters) {
  // Behind a UTF-8 mark the text is decoded leniently. The stray 0xFF and the cut-off 0xC3 each
  // become U+FFFD (EF BF BD) instead of making the whole document undefined, as the unmarked stray
  // byte above does.
  const TNxBytes bytes = Bytes({{0xEF, 0xBB, 0xBF}, Text("[\"a\xFF" "b\xC3\"]")});
  EXPECT_EQ(TNxJson::ParseBytes(bytes)->GetByIndex(0)->AsString(), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

TEST(JsonBytes, TheUtf8TestIsLenientAboutFormButNotAboutStructure) {
  struct Row {
    TNxBytes bytes;
    bool valid;
  };
  // Only lead and continuation structure is checked. An overlong C0 80 and a sequence cut off at
  // the end pass. A lead byte F8, a lead byte followed by a non-continuation byte (C3 41), any NUL
  // and empty input fail.
  const Row rows[] = {
      {Text("plain"), true},          {Text("\xC0\x80"), true},  // overlong, but well formed
      {Text("\xE2\x82"), true},       // cut off at the end
      {Text("\xF8\x80\x80"), false},  {Text("\xC3\x41"), false},
      {{0x61, 0x00}, false},          {{}, false},
  };
  for (std::size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(IsValidUtf8Bytes(rows[i].bytes), rows[i].valid) << i;
}

TEST(JsonBytes, Streams) {
  // Parsing from a stream also skips a UTF-8 mark, and a null stream throws "Invalid parameter.".
  std::istringstream stream(std::string("\xEF\xBB\xBF[1, 2]"));
  EXPECT_EQ(TNxJson::Parse(&stream)->Count(), 2);
  try {
    TNxJson::Parse(static_cast<std::istream*>(nullptr));
    ADD_FAILURE();
  } catch (const EScannerError& e) {
    EXPECT_STREQ(e.what(), "Invalid parameter.");
  }
}

TEST(JsonBytes, LinesSplitAsAStringListDoes) {
  // CRLF, a lone CR and a lone LF each end a line, and a final break adds no empty line. "\n\r"
  // counts as two breaks, so an empty line appears between them, and empty text gives no lines.
  EXPECT_EQ(SplitJsonLines("a\r\nb\rc\nd"), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(SplitJsonLines("a\n\r\n"), (std::vector<std::string>{"a", ""}));
  EXPECT_EQ(SplitJsonLines("a\n\rb"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_TRUE(SplitJsonLines("").empty());
}

}  // namespace
