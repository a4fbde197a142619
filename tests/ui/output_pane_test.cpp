// The output pane: the presentation text, the highlighter's tokens, and the RTF
// document the window streams into its RichEdit.

#include <gtest/gtest.h>

#include "uHash.h"
#include "uOutputPane.h"

namespace {

INxDigest Digest(TNxHash AHash, const char* AText) {
  return CreateHashAlgorithm(AHash)->HashFull(AText, std::strlen(AText));
}

struct Records {
  TNxFileHashInfo* Add(const std::string& APath) {
    Items.push_back(std::make_unique<TNxFileHashInfo>(APath, APath, pthDos, 3, 0, 0));
    Pointers.push_back(Items.back().get());
    return Items.back().get();
  }
  std::vector<std::unique_ptr<TNxFileHashInfo>> Items;
  std::vector<TNxFileHashInfo*> Pointers;
};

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
  EXPECT_EQ(text.rfind("< C:\\data\\b.bin >\r\n  SHA-512/224: " + Digest(hshSha512224, "abc")->AsString(dotBase64), 0),
            0u);
  EXPECT_NE(text.find("< C:\\data\\a.iso >"), std::string::npos);
  EXPECT_EQ(BuildOutputText({}, dotHexLowerCase), "");
  std::vector<TNxFileHashInfo*> bare{r.Pointers[1]};
  EXPECT_EQ(BuildOutputText(bare, dotHexLowerCase), "") << "no record with digests: an empty pane";
}

struct T {
  std::string_view Text;
  TOutputTokenKind Kind;
};

// The tokens of AText as (text, kind) pairs.
std::vector<std::pair<std::string, TOutputTokenKind>> Tokens(std::string_view AText) {
  std::vector<std::pair<std::string, TOutputTokenKind>> out;
  std::size_t expected = 0;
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

TEST(OutputTokens, Sha512Slash224IsAWordASignAndDigits) {
  EXPECT_EQ(Tokens("  SHA-512/224: ab"),
            Expect({{"  ", tkSpace},
                    {"SHA-512", tkKey},
                    {"/", tkUnknown},
                    {"2", tkUnknown},
                    {"2", tkUnknown},
                    {"4", tkUnknown},
                    {": ab", tkDigest}}));
  for (const auto& [text, kind] : Tokens("SHA-512/256"))
    EXPECT_EQ(OutputTokenStyle(kind), osBold) << text << ": every algorithm name looks bold";
}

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
  while (scanner.Next(t)) {
  }
  EXPECT_EQ(scanner.Range(), rsEnclosedFilename);
  TOutputScanner next("rest>", rsEnclosedFilename);
  ASSERT_TRUE(next.Next(t));
  EXPECT_EQ(t, (TOutputToken{0, 5, tkFilename}));
  EXPECT_EQ(next.Range(), rsUnKnown);
  // A digest token stops before the line end.
  TOutputScanner digest(": ab\r\nMD5");
  ASSERT_TRUE(digest.Next(t));
  EXPECT_EQ(t, (TOutputToken{0, 4, tkDigest}));
  EXPECT_EQ(digest.Range(), rsEnclosedDigest);
  ASSERT_TRUE(digest.Next(t));
  ASSERT_TRUE(digest.Next(t));
  EXPECT_EQ(t, (TOutputToken{6, 3, tkKey})) << "the next line is scanned as usual";
}

TEST(OutputTokens, SignsControlsAndNonAscii) {
  EXPECT_EQ(Tokens(std::string("a\0b", 3)), Expect({{"a", tkIdentifier}, {std::string_view("\0", 1), tkNull},
                                                    {"b", tkIdentifier}}));
  EXPECT_EQ(Tokens("\t\x01 x"), Expect({{"\t\x01 ", tkSpace}, {"x", tkIdentifier}}));
  EXPECT_EQ(Tokens("é9"), Expect({{"é", tkUnknown}, {"9", tkUnknown}})) << "a character is not split";
  EXPECT_EQ(Tokens("\xff-"), Expect({{"\xff", tkUnknown}, {"-", tkIdentifier}}));
  EXPECT_EQ(Tokens("< Ä😀 >"), Expect({{"<", tkFilename}, {" Ä😀 >", tkFilename}}));
}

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

std::string Escaped(std::string_view AText) {
  std::string rtf;
  AppendRtfText(rtf, AText);
  return rtf;
}

TEST(OutputRtf, Escaping) {
  EXPECT_EQ(Escaped("C:\\dir\\{x}.txt"), "C:\\\\dir\\\\\\{x\\}.txt");
  EXPECT_EQ(Escaped("Äé"), "\\u196?\\u233?");
  EXPECT_EQ(Escaped("€"), "\\u8364?");
  EXPECT_EQ(Escaped("\xEF\xBF\xBF"), "\\u-1?") << "above U+7FFF as a negative 16-bit number";
  EXPECT_EQ(Escaped("😀"), "\\u-10179?\\u-8704?") << "beyond U+FFFF as a surrogate pair";
  EXPECT_EQ(Escaped("\xff"), "\\u-3?") << "malformed UTF-8 as U+FFFD";
  EXPECT_EQ(Escaped("a\r\nb\rc\nd"), "a\\par\r\nb\\par\r\nc\\par\r\nd");
  EXPECT_EQ(Escaped("a\tb"), "a\\tab b");
  EXPECT_EQ(Escaped(std::string("a\0\x01\x7f", 4)), "a\\'01\\'7f");
}

TEST(OutputRtf, StyledDocument) {
  TOutputRtfStyle style;
  style.FontName = "Consolas";
  style.FileNameColor = 0x0066CC;
  const std::string rtf = BuildOutputRtf("< C:\\{a}.iso >\r\n  SHA-512/224: ab\r\n\r\n", style);
  EXPECT_EQ(rtf,
            "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset0 Consolas;}}"
            "{\\colortbl ;\\red0\\green102\\blue204;}\r\n\\pard\\f0\\fs20 "
            "\\cf1 < C:\\\\\\{a\\}.iso >\\par\r\n  \\cf0\\b SHA-512/224\\b0 : ab\\par\r\n\\par\r\n}");
  for (char c : rtf) EXPECT_LT(static_cast<unsigned char>(c), 0x80u) << "RTF is 7-bit";
  // Braces balance whatever the text holds.
  const std::string hostile = BuildOutputRtf("< }}}{{\\ >\r\n  MD5: }\\{\r\n", style);
  int depth = 0, lowest = 1;
  for (std::size_t i = 0; i < hostile.size(); ++i) {
    if (hostile[i] == '\\') {
      ++i;
      continue;
    }
    if (hostile[i] == '{') ++depth;
    if (hostile[i] == '}') --depth;
    if (i + 1 < hostile.size()) lowest = std::min(lowest, depth);
  }
  EXPECT_EQ(lowest, 1) << "the document's group never closes early";
  EXPECT_EQ(depth, 0);
}

TEST(OutputRtf, LargeContentIsNeverCut) {
  // 100 000 records: far beyond RichEdit's default 32 767 characters, all of it present.
  std::vector<std::unique_ptr<TNxFileHashInfo>> items;
  std::vector<TNxFileHashInfo*> pointers;
  const INxDigest md5 = Digest(hshMd5, "abc");
  for (int i = 0; i < 100000; ++i) {
    const std::string path = "C:\\files\\file" + std::to_string(i) + ".bin";
    items.push_back(std::make_unique<TNxFileHashInfo>(path, path, pthDos, 3, 0, 0));
    items.back()->SetDigest(md5);
    pointers.push_back(items.back().get());
  }
  const std::string text = BuildOutputText(pointers, dotHexLowerCase);
  const std::string rtf = BuildOutputRtf(text, {});
  EXPECT_NE(rtf.find("file99999.bin >"), std::string::npos);
  std::size_t pars = 0;
  for (std::size_t p = rtf.find("\\par\r\n"); p != std::string::npos; p = rtf.find("\\par\r\n", p + 4)) ++pars;
  EXPECT_EQ(pars, 300000u);
}

}  // namespace

TEST(OutputRtf, FileNameColourStaysReadable) {
  struct Case {
    std::uint32_t HotLight, Background, Expected;
  };
  for (const Case& c : {Case{0x0066CC, 0xFFFFFF, 0x0066CC}, Case{0xE0E0E0, 0xFFFFFF, 0x0066CC},
                        Case{0x66CCFF, 0x000000, 0x66CCFF}, Case{0x202020, 0x000000, 0x0066CC}})
    EXPECT_EQ(ReadableFileNameColor(c.HotLight, c.Background), c.Expected) << std::hex << c.HotLight;
}
