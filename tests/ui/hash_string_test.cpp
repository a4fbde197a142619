// Text hashing without the window: each encoding's bytes through MD5, and results that
// never outlive the text, encoding and algorithms they were made from.

#include <gtest/gtest.h>

#include "uHashString.h"

namespace {

std::string Md5Of(std::u16string_view AText, TStringEncoding AEncoding) {
  THashStringModel model;
  model.SetText(std::u16string(AText));
  model.SetEncoding(AEncoding);
  model.SetHashes(TNxHashes{hshMd5});
  model.Calculate();
  const INxDigest digest = model.Digests()->FindHash(hshMd5);
  return digest ? digest->AsString(dotHexUpperCase) : "";
}

TEST(HashString, EncodingsGiveTheirBytes) {
  // U+1F600 typed as the pair D83D DE00: one code point in UTF-32.
  const std::u16string face = u"\xD83D\xDE00";
  const struct {
    std::u16string Text;
    TStringEncoding Encoding;
    const char* Md5;
  } cases[] = {
      {u"abc", seUTF8, "900150983CD24FB0D6963F7D28E17F72"},
      {u"abc", seASCII, "900150983CD24FB0D6963F7D28E17F72"},
      {u"abc", seUTF7, "900150983CD24FB0D6963F7D28E17F72"},
      {u"abc", seUTF16LE, "CE1473CF80C6B3FDA8E3DFC006ADC315"},  // 61 00 62 00 63 00
      {u"abc", seUTF16BE, "FC48464A2559EE604BE70382C39C6687"},  // 00 61 00 62 00 63
      {u"abc", seUTF32BE, "2FD36776089275271BE2A71ED2C95D2B"},
      {u"abc", seUTF32LE, "7CDA010D05F6989C2BF3F27FA71FE33E"},
      {face, seUTF32BE, "99571088669C2F6812E0A2D21839B178"},  // 00 01 F6 00
      {face, seUTF32LE, "3A027BF5E5541E10F98DC576CC42B991"},
      {face, seUTF8, "2A02EAC39D716A70ECF37579185927B6"},
      {face, seUTF16BE, "ED1D876A70BCAF3F2D11351EDC953F1A"},
      {u"Gr\u00FC\u00DFe", seUTF8, "49C5F675B49037B6044B803AC9D1A6D7"},
      {u"", seUTF32LE, "D41D8CD98F00B204E9800998ECF8427E"},  // nothing: zero bytes
  };
  for (const auto& c : cases)
    EXPECT_EQ(Md5Of(c.Text, c.Encoding), c.Md5) << StringEncodingNames[static_cast<int>(c.Encoding)];
  // No byte-order mark and no terminator.
  EXPECT_EQ(StringEncodingBytes(u"a", seUTF16BE), (TNxBytes{0x00, 0x61}));
  EXPECT_EQ(StringEncodingBytes(face, seUTF32BE), (TNxBytes{0x00, 0x01, 0xF6, 0x00}));
  EXPECT_EQ(StringEncodingBytes(u"\xD83D" u"a", seUTF32LE), (TNxBytes{0xFD, 0xFF, 0, 0, 0x61, 0, 0, 0}));
}

TEST(HashString, LongTextIsHashedWhole) {
  // Far beyond what a plain edit takes by default: the bytes are all of it.
  const std::u16string text(100000, u'x');
  EXPECT_EQ(StringEncodingBytes(text, seUTF16LE).size(), 200000u);
  EXPECT_EQ(StringEncodingBytes(text, seASCII).size(), 100000u);
}

TEST(HashString, ResultsFollowTheirInputs) {
  THashStringModel model;
  model.SetHashes(TNxHashes{hshMd5, hshSha1});
  model.SetText(u"abc");
  EXPECT_FALSE(model.CanCompare());
  model.Calculate();
  ASSERT_TRUE(model.CanCompare());
  EXPECT_EQ(model.OutputLines(dotHexLowerCase),
            (std::vector<std::string>{"MD5: 900150983cd24fb0d6963f7d28e17f72",
                                      "SHA-1: a9993e364706816aba3e25717850c26c9cd0d89d"}));

  // Digests handed on must belong to what the dialog shows: any change drops them.
  for (int change = 0; change < 3; ++change) {
    model.Calculate();
    ASSERT_TRUE(model.CanCompare());
    const bool changed = change == 0   ? model.SetText(u"abcd")
                         : change == 1 ? model.SetEncoding(seUTF16LE)
                                       : model.SetHashes(TNxHashes{hshMd5});
    EXPECT_TRUE(changed);
    EXPECT_FALSE(model.CanCompare()) << change;
    EXPECT_TRUE(model.OutputLines(dotHexUpperCase).empty()) << change;
  }
  // Setting what is already there keeps them.
  model.Calculate();
  EXPECT_FALSE(model.SetText(u"abcd"));
  EXPECT_TRUE(model.CanCompare());

  // No algorithm: Calculate clears and leaves nothing to compare.
  model.SetHashes({});
  model.Calculate();
  EXPECT_FALSE(model.CanCompare());
}

}  // namespace
