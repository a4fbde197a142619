// The output pane: the presentation text with its records' blocks, the highlighter's
// tokens, and the styles of the lines the editor control asks for.

#include <gtest/gtest.h>

#include "uHash.h"
#include "uOutputPane.h"

namespace {

// strlen leaves out the terminating NUL, so "abc" is hashed as its three bytes.
INxDigest Digest(TNxHash AHash, const char* AText) {
  return CreateHashAlgorithm(AHash)->HashFull(AText, std::strlen(AText));
}

// Items owns the records and Pointers lists the same records in the order they were added, which
// is the form the output functions take.
struct Records {
  TNxFileHashInfo* Add(const std::string& APath) {
    // The path is given as both the first and second argument, so the header shows the full path.
    Items.push_back(std::make_unique<TNxFileHashInfo>(APath, APath, pthDos, 3, 0, 0));
    Pointers.push_back(Items.back().get());
    return Items.back().get();
  }
  std::vector<std::unique_ptr<TNxFileHashInfo>> Items;
  std::vector<TNxFileHashInfo*> Pointers;
};

// Each record with digests becomes a "< path >" header, one indented "NAME: value" line per digest
// and a blank line; SHA-1 was set before MD5 but MD5 is written first.
TEST(OutputText, BlocksOfRecordsWithDigests) {
  Records r;
  TNxFileHashInfo* a = r.Add("C:\\data\\a.iso");
  a->SetDigest(Digest(hshSha1, "abc"));
  a->SetDigest(Digest(hshMd5, "abc"));
  r.Add("C:\\data\\none.bin");  // no digests: nothing
  TNxFileHashInfo* b = r.Add("C:\\data\\b.bin");
  b->SetDigest(Digest(hshSha512224, "abc"));
  const std::string md5 = Digest(hshMd5, "abc")->AsString(dotHexLowerCase);
  const std::string sha1 = Digest(hshSha1, "abc")->AsString(dotHexLowerCase);
  const std::string sha512224 = Digest(hshSha512224, "abc")->AsString(dotHexLowerCase);
  EXPECT_EQ(BuildOutputText(r.Pointers, dotHexLowerCase),
            "< C:\\data\\a.iso >\r\n  MD5: " + md5 + "\r\n  SHA-1: " + sha1 + "\r\n\r\n" +
                "< C:\\data\\b.bin >\r\n  SHA-512/224: " + sha512224 + "\r\n\r\n")
      << "digests in the order of the record's list (algorithm order)";
  // The order of the records is the caller's (view order), and the display form applies.
  std::vector<TNxFileHashInfo*> reversed{b, a};
  const std::string text = BuildOutputText(reversed, dotBase64);
  // rfind(..., 0) == 0 checks that the text starts with b's block, so the caller's order is kept
  // and Base64 is used.
  EXPECT_EQ(text.rfind("< C:\\data\\b.bin >\r\n  SHA-512/224: " + Digest(hshSha512224, "abc")->AsString(dotBase64), 0),
            0u);
  EXPECT_NE(text.find("< C:\\data\\a.iso >"), std::string::npos);
  EXPECT_EQ(BuildOutputText({}, dotHexLowerCase), "");
  std::vector<TNxFileHashInfo*> bare{r.Pointers[1]};
  EXPECT_EQ(BuildOutputText(bare, dotHexLowerCase), "") << "no record with digests: an empty pane";
  // Each shown record's block starts at its header's line.
  std::vector<TOutputBlock> blocks;
  BuildOutputText(r.Pointers, dotHexLowerCase, &blocks);
  EXPECT_EQ(blocks, (std::vector<TOutputBlock>{{a, 0}, {b, 4}}));
}

TEST(OutputText, ARebuildKeepsTheFirstShownRecordInView) {
  Records r;
  for (const char* name : {"a", "b", "c", "d"}) r.Add(name);
  // Points into r.Pointers, which stays valid because nothing is added to r after this.
  const TNxFileHashInfo* const* const p = r.Pointers.data();
  // Blocks of 4 lines (header, two digests, blank) for records 0, 1, 2.
  const std::vector<TOutputBlock> before{{p[0], 0}, {p[1], 4}, {p[2], 8}};
  struct Case {
    std::vector<TOutputBlock> After;
    std::size_t OldFirst;
    std::optional<std::size_t> Expected;
    const char* What;
  };
  const Case cases[] = {
      {{{p[0], 0}, {p[1], 4}, {p[2], 8}}, 6, 6, "the same blocks: the same line"},
      {{{p[1], 0}, {p[2], 4}}, 6, 2, "a record above went away: the line moves up with its block"},
      {{{p[3], 0}, {p[0], 3}, {p[1], 9}}, 5, 10, "a block above grew"},
      {{{p[1], 0}, {p[2], 2}}, 7, 1, "the block shrank: its last line"},
      {{{p[0], 0}, {p[2], 4}}, 5, std::nullopt, "the first shown record is no longer shown"},
      {{{p[1], 0}}, 6, 2, "the last block: its line kept"},
      {{}, 0, std::nullopt, "an empty pane"},
  };
  for (const Case& c : cases) EXPECT_EQ(KeptFirstLine(before, c.After, c.OldFirst), c.Expected) << c.What;
  EXPECT_EQ(KeptFirstLine({}, before, 3), std::nullopt) << "nothing was shown";
}

// Lets the expected tokens be written as brace lists of a text and a kind.
struct T {
  std::string_view Text;
  TOutputTokenKind Kind;
};

// The tokens of AText as (text, kind) pairs.
std::vector<std::pair<std::string, TOutputTokenKind>> Tokens(std::string_view AText) {
  std::vector<std::pair<std::string, TOutputTokenKind>> out;
  std::size_t expected = 0;
  // Checks that tokens are non-empty, follow one another with no gap and together cover the whole
  // text.
  for (const TOutputToken& t : TokenizeOutput(AText)) {
    EXPECT_EQ(t.Start, expected) << "tokens cover the text without gaps";
    EXPECT_GT(t.Length, 0u);
    expected = t.Start + t.Length;
    out.emplace_back(std::string(AText.substr(t.Start, t.Length)), t.Kind);
  }
  EXPECT_EQ(expected, AText.size());
  return out;
}
std::vector<std::pair<std::string, TOutputTokenKind>> Expect(std::initializer_list<T> ATokens) {
  std::vector<std::pair<std::string, TOutputTokenKind>> out;
  for (const T& t : ATokens) out.emplace_back(std::string(t.Text), t.Kind);
  return out;
}

// The "<" opens a header that runs through the closing ">", each line end is its own space token,
// and a keyword is followed by one digest token up to the line end; Whirlpool is not a keyword.
TEST(OutputTokens, HeaderNamesAndDigests) {
  EXPECT_EQ(Tokens("< C:\\a b.iso >\r\n  MD5: 00ff\r\n\r\n"),
            Expect({{"<", tkFilename}, {" C:\\a b.iso >", tkFilename}, {"\r\n", tkSpace}, {"  ", tkSpace},
                    {"MD5", tkKey}, {": 00ff", tkDigest}, {"\r\n", tkSpace}, {"\r\n", tkSpace}}));
  EXPECT_EQ(Tokens("  sha-256: x"), Expect({{"  ", tkSpace}, {"sha-256", tkKey}, {": x", tkDigest}}))
      << "keywords ignore case";
  EXPECT_EQ(Tokens("RIPEMD-160:"), Expect({{"RIPEMD-160", tkKey}, {":", tkDigest}}));
  EXPECT_EQ(Tokens("CRC-32 CRC-64 Whirlpool"),
            Expect({{"CRC-32", tkKey}, {" ", tkSpace}, {"CRC-64", tkKey}, {" ", tkSpace}, {"Whirlpool", tkIdentifier}}));
}

// The scanner stops the keyword at "SHA-512" and yields the slash and each digit alone as unknown.
TEST(OutputTokens, Sha512Slash224IsAWordASignAndDigits) {
  EXPECT_EQ(Tokens("  SHA-512/224: ab"),
            Expect({{"  ", tkSpace},
                    {"SHA-512", tkKey},
                    {"/", tkUnknown},
                    {"2", tkUnknown},
                    {"2", tkUnknown},
                    {"4", tkUnknown},
                    {": ab", tkDigest}}));
  // Every piece of "SHA-512/256" still styles bold, because keys and unknown tokens share that
  // style.
  for (const auto& [text, kind] : Tokens("SHA-512/256"))
    EXPECT_EQ(OutputTokenStyle(kind), osBold) << text << ": every algorithm name looks bold";
}

// The header ends at its first ">"; after it, "y" is read as an identifier and the colon starts a
// digest up to the line end, and in the second text the trailing ">" is a lone unknown token.
TEST(OutputTokens, AHeaderWithAGreaterThanSignInside) {
  // The header ends at the first ">"; the rest of the line is scanned normally.
  EXPECT_EQ(Tokens("< /x>y: z >\r\n"),
            Expect({{"<", tkFilename},
                    {" /x>", tkFilename},
                    {"y", tkIdentifier},
                    {": z >", tkDigest},
                    {"\r\n", tkSpace}}));
  EXPECT_EQ(Tokens("< a>b >"), Expect({{"<", tkFilename},
                                       {" a>", tkFilename},
                                       {"b", tkIdentifier},
                                       {" ", tkSpace},
                                       {">", tkUnknown}}));
}

// A CRLF, a lone LF and a lone CR each form one space token, and the header goes on in the next
// line until a ">" closes it.
TEST(OutputTokens, LineEndsAndRangesAcrossLines) {
  // A header without its ">" goes on in the next line, whatever the line end.
  for (std::string_view eol : {"\r\n", "\n", "\r"}) {
    const std::string text = "< C:\\a" + std::string(eol) + "b > MD5";
    EXPECT_EQ(Tokens(text), Expect({{"<", tkFilename},
                                    {" C:\\a", tkFilename},
                                    {eol, tkSpace},
                                    {"b >", tkFilename},
                                    {" ", tkSpace},
                                    {"MD5", tkKey}}))
        << "line end of " << eol.size() << " characters";
  }
  // CR CR LF is a CR and a CR LF; an empty line inside a header keeps the range.
  EXPECT_EQ(Tokens("<\r\r\nx>"), Expect({{"<", tkFilename}, {"\r", tkSpace}, {"\r\n", tkSpace}, {"x>", tkFilename}}));
  // The range as it stands at the end is what the next text starts with.
  TOutputScanner scanner("< open");
  TOutputToken t;
  // Drains the scanner so Range reports the state at the very end of the text.
  while (scanner.Next(t)) {
  }
  EXPECT_EQ(scanner.Range(), rsEnclosedFilename);
  // A scanner started in the filename range reads "rest>" as one 5-character filename token and
  // then returns to the unknown range.
  TOutputScanner next("rest>", rsEnclosedFilename);
  ASSERT_TRUE(next.Next(t));
  EXPECT_EQ(t, (TOutputToken{0, 5, tkFilename}));
  EXPECT_EQ(next.Range(), rsUnKnown);
  // A digest token stops before the line end.
  TOutputScanner digest(": ab\r\nMD5");
  ASSERT_TRUE(digest.Next(t));
  EXPECT_EQ(t, (TOutputToken{0, 4, tkDigest}));
  // The digest token ": ab" is 4 long and leaves the range in the digest state, but the line end
  // still comes as its own token.
  EXPECT_EQ(digest.Range(), rsEnclosedDigest);
  ASSERT_TRUE(digest.Next(t));
  // Skips the CRLF at offsets 4 and 5, so MD5 starts at 6.
  ASSERT_TRUE(digest.Next(t));
  EXPECT_EQ(t, (TOutputToken{6, 3, tkKey})) << "the next line is scanned as usual";
}

TEST(OutputTokens, SignsControlsAndNonAscii) {
  // A NUL is a token of its own, while a tab, a control byte and a blank together form one space
  // token.
  EXPECT_EQ(Tokens(std::string("a\0b", 3)), Expect({{"a", tkIdentifier}, {std::string_view("\0", 1), tkNull},
                                                    {"b", tkIdentifier}}));
  EXPECT_EQ(Tokens("\t\x01 x"), Expect({{"\t\x01 ", tkSpace}, {"x", tkIdentifier}}));
  // The two UTF-8 bytes of é stay in one token, while a lone 0xFF byte is one unknown token and
  // "-" on its own is an identifier.
  EXPECT_EQ(Tokens("é9"), Expect({{"é", tkUnknown}, {"9", tkUnknown}})) << "a character is not split";
  EXPECT_EQ(Tokens("\xff-"), Expect({{"\xff", tkUnknown}, {"-", tkIdentifier}}));
  EXPECT_EQ(Tokens("< Ä😀 >"), Expect({{"<", tkFilename}, {" Ä😀 >", tkFilename}}));
}

// Keys, identifiers and unknown tokens share the bold style, while digests and space are plain.
TEST(OutputTokens, Styles) {
  EXPECT_EQ(OutputTokenStyle(tkFilename), osFileName);
  EXPECT_EQ(OutputTokenStyle(tkKey), osBold);
  EXPECT_EQ(OutputTokenStyle(tkIdentifier), osBold);
  EXPECT_EQ(OutputTokenStyle(tkUnknown), osBold);
  EXPECT_EQ(OutputTokenStyle(tkDigest), osPlain);
  EXPECT_EQ(OutputTokenStyle(tkSpace), osPlain);
  EXPECT_TRUE(IsOutputKeyword("sha-512/224")) << "in the list, though the scanner never yields it whole";
  EXPECT_FALSE(IsOutputKeyword("SHA"));
}

// The styles of AText line by line, as the control asks for them, each line from the
// range the one before left.
std::string StylesByLine(std::string_view AText) {
  std::string styles;
  TOutputRange range = rsUnKnown;
  std::size_t start = 0;
  while (start < AText.size()) {
    // Each line keeps its end: a CRLF counts 2 and a lone CR or LF 1, e.g. in "a\r\nb" the first
    // line is "a\r\n" and the next starts at 3.
    std::size_t end = AText.find_first_of("\r\n", start);
    if (end == std::string_view::npos)
      end = AText.size();
    else
      end += AText.compare(end, 2, "\r\n") == 0 ? 2 : 1;
    // range is passed in and updated, so a line starts in the state the previous line left, as an
    // editor control styling one line at a time needs.
    StyleOutputLine(AText.substr(start, end - start), range, styles);
    start = end;
  }
  return styles;
}

std::string StylesOfWholeText(std::string_view AText) {
  std::string styles;
  // One style byte per text byte, for comparison with the per-line result.
  for (const TOutputToken& t : TokenizeOutput(AText))
    styles.append(t.Length, static_cast<char>(OutputTokenStyle(t.Kind)));
  return styles;
}

TEST(OutputStyles, LineByLineAsTheWholeText) {
  const char P = static_cast<char>(osPlain), F = static_cast<char>(osFileName), B = static_cast<char>(osBold);
  // "< a >" is 5 filename bytes, the CRLF and indent 4 plain, "MD5" 3 bold, ": 0f" 4 plain and the
  // final CRLF 2 plain.
  EXPECT_EQ(StylesByLine("< a >\r\n  MD5: 0f\r\n"), std::string(5, F) + std::string(4, P) + std::string(3, B) +
                                                        std::string(4, P) + std::string(2, P));
  // The texts include headers across lines, a CR alone, CR CR LF, non-ASCII and a header never
  // closed; styling line by line must match styling the whole text.
  for (std::string_view text : {"< C:\\a b.iso >\r\n  SHA-512/224: ab\r\n\r\n< x >\r\n  MD5: 00\r\n\r\n",
                                "< C:\\open\nstill the name > MD5\r\n  SHA-1: 01",
                                "< a\rb\r\n\r\nc>d\r\n", "<\r\r\nx>\n:\n< Ä😀 >\r\n",
                                "\n\n\r\r", "< never closed\r\n\r\n"})
    EXPECT_EQ(StylesByLine(text), StylesOfWholeText(text)) << text;
}

}  // namespace

TEST(OutputStyles, FileNameColourStaysReadable) {
  struct Case {
    std::uint32_t HotLight, Background, Expected;
  };
  // A hot-light colour close to the background, light grey on white or near black on black, is
  // replaced by 0x0066CC, and any other is returned unchanged.
  for (const Case& c : {Case{0x0066CC, 0xFFFFFF, 0x0066CC}, Case{0xE0E0E0, 0xFFFFFF, 0x0066CC},
                        Case{0x66CCFF, 0x000000, 0x66CCFF}, Case{0x202020, 0x000000, 0x0066CC}})
    EXPECT_EQ(ReadableFileNameColor(c.HotLight, c.Background), c.Expected) << std::hex << c.HotLight;
}
