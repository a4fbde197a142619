// The byte passes of the text reader: where lines are, and which encodings fit.

#include <gtest/gtest.h>

#include "ListTestSupport.h"
#include "NxLib.FileUtils.TextScan.h"

namespace {

// The scan fed in pieces of APiece bytes, as views of that size would feed it.
std::vector<TLineInfo> ScanLines(const TNxBytes& ABytes, TTextEncoding AEncoding, std::int64_t AStart,
                                 TNxTextFileReaderOptions AOptions, std::size_t APiece) {
  TNxLineScanner scanner(AEncoding, AStart, AOptions);
  for (std::size_t at = 0; at < ABytes.size(); at += APiece) {
    const std::size_t n = std::min(APiece, ABytes.size() - at);
    if (!scanner.Feed(ABytes.data() + at, n, static_cast<std::int64_t>(at))) break;
  }
  scanner.Finish();
  return scanner.Lines();
}

std::vector<std::string> LineTexts(const TNxBytes& ABytes, TTextEncoding AEncoding, std::int64_t AStart,
                                   TNxTextFileReaderOptions AOptions) {
  const std::vector<TLineInfo> whole = ScanLines(ABytes, AEncoding, AStart, AOptions, ABytes.size() + 1);
  for (std::size_t piece : {1, 3})
    EXPECT_EQ(ScanLines(ABytes, AEncoding, AStart, AOptions, piece), whole) << "pieces of " << piece;
  std::vector<std::string> texts;
  for (const TLineInfo& line : whole)
    texts.push_back(DecodeText(std::span(ABytes).subspan(static_cast<std::size_t>(line.Offset),
                                                         static_cast<std::size_t>(line.Length)),
                               AEncoding));
  return texts;
}

using Lines = std::vector<std::string>;
const TNxTextFileReaderOptions None{};
const TNxTextFileReaderOptions IgnoreEmpty{tfoIgnoreEmptyLines};
const TNxTextFileReaderOptions IgnoreLast{tfoIgnoreLastLineIfEmpty};
const TNxTextFileReaderOptions NullBreaks{tfoTreatNullCharsAsNewLines};

TEST(LineScanner, BreaksAndOptions) {
  struct Row {
    std::string text;
    TNxTextFileReaderOptions options;
    Lines expected;
  };
  const Row rows[] = {
      {"a\r\nb", None, {"a", "b"}},
      {"a\rb\nc", None, {"a", "b", "c"}},
      {"a\n\rb", None, {"a", "", "b"}},  // LF CR ends two lines
      {"a\n\rb", IgnoreEmpty, {"a", "b"}},
      {"a\n", None, {"a", ""}},
      {"a\n", IgnoreLast, {"a"}},
      {"a\n", IgnoreEmpty, {"a"}},
      {"a\n\nb", IgnoreLast, {"a", "", "b"}},
      {"", None, {""}},
      {"", IgnoreLast, {}},
      {std::string("a\0b\nc", 5), None, {"a"}},  // a NUL ends the text
      {std::string("a\0b\nc", 5), NullBreaks, {"a", "b", "c"}},
      {std::string("a\n\n\0b", 5), None, {"a", ""}},  // an empty line before a NUL is not one
      {std::string("\0\0b", 3), NullBreaks, {"b"}},
      {std::string("a\r\0\nb", 5), NullBreaks, {"a", "", "b"}},  // the NUL clears the CR
  };
  for (const Row& r : rows) EXPECT_EQ(LineTexts(Bytes(r.text), teUTF8, 0, r.options), r.expected) << r.text;
}

TEST(LineScanner, WideUnitsInTheirByteOrderBehindTheMark) {
  const std::string text("one\r\n\xC3\xA9t\xC3\xA9\0two\r", 15);
  for (TTextEncoding e : {teUTF16LE, teUTF16BE, teUTF32LE, teUTF32BE}) {
    const TNxBytes bytes = Concat({TextPreamble(e), EncodeText(text, e)});
    const auto start = static_cast<std::int64_t>(TextPreamble(e).size());
    EXPECT_EQ(LineTexts(bytes, e, start, None), (Lines{"one", "\xC3\xA9t\xC3\xA9"})) << static_cast<int>(e);
    EXPECT_EQ(LineTexts(bytes, e, start, NullBreaks), (Lines{"one", "\xC3\xA9t\xC3\xA9", "two", ""}));
    // Units are whole: a zero byte inside a unit is no NUL, a trailing partial unit no text.
    EXPECT_EQ(LineTexts(Concat({bytes, {0x41}}), e, start, IgnoreLast).size(), 2u);
  }
}

TEST(LineScanner, RemembersTheLongestLine) {
  TNxLineScanner scanner(teUTF8, 0, None);
  const TNxBytes bytes = Bytes("ab\nabcde\r\nabc");
  scanner.Feed(bytes.data(), bytes.size(), 0);
  scanner.Finish();
  EXPECT_EQ(scanner.MaxLineLength(), 5);
  EXPECT_EQ(scanner.Lines(), (std::vector<TLineInfo>{{0, 2}, {3, 5}, {10, 3}}));
}

TTextEncodings Guess(const TNxBytes& ABytes, TTextEncodings ACandidates, std::int64_t AStart, bool AWholeText) {
  TTextEncodings result;
  for (std::size_t piece : {std::size_t{1}, std::size_t{3}, ABytes.size() + 1}) {
    TNxEncodingGuess guess(ACandidates, AStart, static_cast<std::int64_t>(ABytes.size()), AWholeText);
    for (std::size_t at = 0; at < ABytes.size(); at += piece) {
      if (!guess.Feed(ABytes.data() + at, std::min(piece, ABytes.size() - at), static_cast<std::int64_t>(at))) break;
    }
    if (piece != 1) {
      EXPECT_EQ(guess.Remaining(), result) << "pieces of " << piece;
    }
    result = guess.Remaining();
  }
  return result;
}

TEST(EncodingGuess, NarrowsTheCandidates) {
  const TTextEncodings all = TTextEncodings::AllReal();
  struct Row {
    const char* what;
    TNxBytes bytes;
    TTextEncodings expected;
  };
  const Row rows[] = {
      {"short ASCII fits everything", Bytes("abc"), all},
      // Without zero bytes, pairs of bytes are as good UTF-16 as any.
      {"Latin-1", Bytes("\xE9t\xE9 caf\xE9"), {teANSI, teUTF16LE, teUTF16BE}},
      {"UTF-8", Bytes("\xC3\xA9t\xC3\xA9 caf\xC3\xA9"), {teANSI, teUTF8, teUTF16LE, teUTF16BE}},
      {"Latin-1 with a byte of a surrogate", Bytes("\xE9\xDC\xDC\xE9xx"), {teANSI}},
      {"UTF-16LE text", EncodeText("abc", teUTF16LE), {teUTF16LE, teUTF16BE}},
      {"a low surrogate alone breaks UTF-16LE", {0x00, 0xDC, 0x41, 0x00, 0x41, 0x00}, {teUTF16BE}},
      {"UTF-32LE text", EncodeText("ab", teUTF32LE), {teUTF32LE}},
      {"UTF-32BE text", EncodeText("ab", teUTF32BE), {teUTF32BE}},
      {"a surrogate breaks UTF-32", {0x00, 0xD8, 0x00, 0x00, 0x41, 0x00, 0x00, 0x00, 0x41, 0x00}, {}},
  };
  for (const Row& r : rows) EXPECT_EQ(Guess(r.bytes, all, 0, false), r.expected) << r.what;
  EXPECT_EQ(Guess(Bytes("abc"), {}, 0, false), TTextEncodings{});
  EXPECT_EQ(Guess(Bytes("abc"), {teUnknown, teUTF8}, 0, false), TTextEncodings{teUTF8});
}

TEST(EncodingGuess, TheTextBehindAMarkIsCheckedToItsLastUnit) {
  // A zero unit at the very end escapes the guess but not the check behind a mark.
  const TNxBytes zeroAtEnd{0xFF, 0xFE, 0x41, 0x00, 0x00, 0x00};
  EXPECT_EQ(Guess(zeroAtEnd, {teUTF16LE}, 0, false), TTextEncodings{teUTF16LE});
  EXPECT_EQ(Guess(zeroAtEnd, {teUTF16LE}, 2, true), TTextEncodings{});
  // A high surrogate at the very end passes; one followed by anything else does not.
  EXPECT_EQ(Guess({0xFF, 0xFE, 0x41, 0x00, 0x3D, 0xD8}, {teUTF16LE}, 2, true), TTextEncodings{teUTF16LE});
  EXPECT_EQ(Guess({0xFF, 0xFE, 0x3D, 0xD8, 0x41, 0x00}, {teUTF16LE}, 2, true), TTextEncodings{});
  EXPECT_EQ(Guess({0xEF, 0xBB, 0xBF, 0xE9, 0x41}, {teUTF8}, 3, true), TTextEncodings{});
}

}  // namespace
