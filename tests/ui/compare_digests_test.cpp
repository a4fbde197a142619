// The compare dialog without its window: the algorithms offered, the digest shown, the
// evaluation of the two fields in each mode, what a drop may bring, and the sign.

#include <gtest/gtest.h>

#include "uCompareDigests.h"
#include "uHash.h"

namespace {

// Both constants are in upper-case hexadecimal, the form AbcDigests stores with dotHexUpperCase,
// so ComputedDigest can be checked against them as plain strings.
constexpr const char* Md5Abc = "900150983CD24FB0D6963F7D28E17F72";
constexpr const char* Sha256Abc = "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";

// Builds a fresh list on each call and adds SHA-256 before MD5; since Hashes() later reports MD5
// first, the model orders its entries by algorithm, not by the order they were added.
INxDigestList AbcDigests() {
  INxDigestList list = CreateDigestList();
  list->Add(hshSha256, Sha256Abc, dotHexUpperCase);
  list->Add(hshMd5, Md5Abc, dotHexUpperCase);
  return list;
}

TEST(CompareDigests, ModesOfferTheirAlgorithms) {
  TCompareDigestsModel model;
  // The record carries the two digests; its display name becomes the Title, and entry 0, the first
  // algorithm in Hashes(), is selected from the start.
  TNxFileHashInfo info("abc.txt", "abc.txt", pthDos, 3, 0, 0, AbcDigests());
  model.SetFileHashInfo(&info);
  EXPECT_EQ(model.Title(), "abc.txt");
  EXPECT_EQ(model.Hashes(), (std::vector<TNxHash>{hshMd5, hshSha256}));
  EXPECT_EQ(model.ComputedDigest(), Md5Abc);
  model.Select(1);
  EXPECT_EQ(model.ComputedDigest(), Sha256Abc);
  // With two algorithms, entry 2 is one past them: the Other mode, where no computed digest is
  // shown.
  model.Select(2);
  EXPECT_TRUE(model.OtherSelected());
  EXPECT_EQ(model.ComputedDigest(), "");

  // Switching the source to a digest list takes the given title and, although entry 2 was
  // selected, shows the first algorithm's digest again.
  model.SetDigestList("abc", AbcDigests());
  EXPECT_EQ(model.Title(), "abc");
  EXPECT_EQ(model.Hashes().size(), 2u);
  EXPECT_EQ(model.ComputedDigest(), Md5Abc);

  // A null record leaves no algorithms, so Other is the only entry left.
  model.SetFileHashInfo(nullptr);
  EXPECT_TRUE(model.Hashes().empty());
  EXPECT_TRUE(model.OtherSelected());
}

// A readable digest of the wrong length for the selected algorithm counts as not equal, while text
// that is no digest in any form is unreadable; a blank field leaves the result undefined.
TEST(CompareDigests, Evaluation) {
  TNxFileHashInfo info("abc.txt", "abc.txt", pthDos, 3, 0, 0, AbcDigests());
  const std::string md5 = Md5Abc;
  std::string lower = md5;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  enum Mode { Item, Text, Nothing };
  const std::string sha256 = Sha256Abc, sha256Lower = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
  // The program's other display forms of the same digests.
  const std::string md5Base64 = "kAFQmDzST7DWlj99KOF/cg==", md5Base32 = "SAAVBGB42JH3BVUWH56SRYL7OI======";
  const std::string sha256Base64 = "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=";
  const std::string sha256Base32 = "XJ4BNP4PAHH6UQKBIDPF3LRCEOYAGYNDSYLXVHFUCD7WD4QACWWQ====";
  std::string base64Case = md5Base64;
  base64Case[0] = 'K';  // Base64's letter case is part of its value
  // Computed is passed as Evaluate's first argument and Typed as its second.
  const struct {
    Mode Source;
    std::size_t Entry;  // the list entry; past the algorithms is "Other"
    std::string Computed, Typed;
    TDigestEvaluation Result;
  } cases[] = {
      {Item, 0, md5, md5, devEqual},
      {Item, 0, md5, lower, devEqual},
      {Item, 0, md5, md5 + " ", devEqual},  // a blank copied along is no part of the digest
      {Item, 0, md5, "  " + lower + "\t", devEqual},
      {Item, 0, md5, md5Base64, devEqual},
      {Item, 0, md5, md5Base64.substr(0, 22), devEqual},  // without its padding
      {Item, 0, md5, md5Base32, devEqual},
      {Item, 0, md5, "saavbgb42jh3bvuwh56sryl7oi", devEqual},
      {Item, 0, md5, base64Case, devNotEqual},
      {Item, 0, md5, md5.substr(1), devUnreadable},
      {Item, 0, md5, "XYZ", devUnreadable},
      {Item, 0, md5, md5Base64 + "=", devUnreadable},
      {Item, 0, md5, "", devUndefined},
      {Item, 0, md5, "   ", devUndefined},
      {Item, 1, Sha256Abc, md5, devNotEqual},
      {Item, 1, Sha256Abc, sha256Base64, devEqual},
      {Item, 1, Sha256Abc, sha256Base32, devEqual},
      {Text, 0, md5, lower + " ", devEqual},
      {Text, 1, Sha256Abc, Sha256Abc, devEqual},
      {Text, 1, Sha256Abc, sha256Base64, devEqual},
      {Text, 0, md5, "0" + md5.substr(1), devNotEqual},
      // "Other": each field in any form, compared as bytes.
      {Item, 2, sha256Lower, sha256, devEqual},
      {Item, 2, " " + sha256Lower, sha256 + "  ", devEqual},
      {Item, 2, sha256, sha256Base64, devEqual},
      {Item, 2, md5Base32, md5Base64, devEqual},
      {Item, 2, md5Base64, base64Case, devNotEqual},
      {Item, 2, md5Base64, md5, devEqual},
      {Item, 2, sha256, "0" + sha256.substr(1), devNotEqual},
      {Item, 2, "abcdef", "ABCDEF", devUnreadable},  // no algorithm's digest is 3 bytes
      {Item, 2, "", sha256, devUndefined},
      {Item, 2, sha256, "", devUndefined},
      {Nothing, 0, md5, lower + " ", devEqual},
      {Nothing, 0, md5, "8" + md5.substr(1), devNotEqual},
  };
  // Every case builds its own model, so no source or selection carries over from the case before.
  for (const auto& c : cases) {
    TCompareDigestsModel model;
    if (c.Source == Item) model.SetFileHashInfo(&info);
    if (c.Source == Text) model.SetDigestList("abc", AbcDigests());
    // With no algorithms, Select(0) already lies past them, so the Nothing cases are compared as
    // Other: either field in any form, byte for byte.
    if (c.Source == Nothing) model.SetFileHashInfo(nullptr);
    model.Select(c.Entry);
    // Source is streamed as its enum number, which with Entry and the typed text is enough to find
    // a failing case.
    EXPECT_EQ(model.Evaluate(c.Computed, c.Typed), c.Result) << c.Source << " " << c.Entry << " [" << c.Typed << "]";
  }
}

// Blanks around the text and a trailing CR LF are trimmed, but a blank or hyphen inside refuses
// the drop; accepted text keeps its letter case and padding, and a refused drop leaves the out
// string empty.
TEST(CompareDigests, DropsTakeDigestsInTheirDisplayForms) {
  const struct {
    const char* Dropped;
    bool Accepted;
    const char* Put;
  } cases[] = {
      {"  900150983cd24fb0d6963f7d28E17F72 \r\n", true, "900150983cd24fb0d6963f7d28E17F72"},
      {"kAFQmDzST7DWlj99KOF/cg==", true, "kAFQmDzST7DWlj99KOF/cg=="},
      {"SAAVBGB42JH3BVUWH56SRYL7OI======", true, "SAAVBGB42JH3BVUWH56SRYL7OI======"},
      {"9001abcDEF", false, ""},  // five bytes: no algorithm's digest
      {"90015098-3cd24fb0d6963f7d28e17f72", false, ""},
      {"900150983cd24fb0 d6963f7d28e17f72", false, ""},
      {"   ", false, ""},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    std::string put;
    EXPECT_EQ(DroppedDigestText(c.Dropped, put), c.Accepted) << c.Dropped;
    EXPECT_EQ(put, c.Put) << c.Dropped;
  }
}

// Only the selected algorithm's hexadecimal digest is upper-cased as it is typed.
TEST(CompareDigests, ShownText) {
  TNxFileHashInfo info("abc.txt", "abc.txt", pthDos, 3, 0, 0, AbcDigests());
  TCompareDigestsModel model;
  model.SetFileHashInfo(&info);
  EXPECT_EQ(model.ShownText("900150983cd24fb0d6963f7d28e17f72"), Md5Abc);
  // One hex digit short of MD5's 32 is no MD5 digest, so the text is shown exactly as typed.
  EXPECT_EQ(model.ShownText("900150983cd24fb0d6963f7d28e17f7"), "900150983cd24fb0d6963f7d28e17f7");
  // Base64 text is left alone, since changing its letter case would change its value.
  EXPECT_EQ(model.ShownText("kAFQmDzST7DWlj99KOF/cg=="), "kAFQmDzST7DWlj99KOF/cg==");
  model.Select(2);
  // "Other": 64 hexadecimal digits are also Base64 of 48 bytes, so nothing is changed.
  EXPECT_EQ(model.ShownText("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(CompareDigests, Signs) {
  // Margin grows with the second argument: 5 at 20 and 10 at 40, a quarter of it in both cases.
  const TComparisonSign equal = DescribeComparisonSign(devEqual, 20, 96);
  EXPECT_EQ(equal.Circle, 0x7FC923u);
  EXPECT_EQ(equal.Text, 593);
  EXPECT_EQ(equal.Mark, TComparisonSign::smCheck);
  EXPECT_EQ(equal.Margin, 5);
  // A radius of 10: pi / arccos(10 / 10.125) is about 19.9.
  EXPECT_EQ(equal.CirclePoints, 20);
  const TComparisonSign notEqual = DescribeComparisonSign(devNotEqual, 40, 192);
  EXPECT_EQ(notEqual.Circle, 0xCF3718u);
  EXPECT_EQ(notEqual.Text, 594);
  EXPECT_EQ(notEqual.Mark, TComparisonSign::smCross);
  EXPECT_EQ(notEqual.Margin, 10);
  // Unreadable shares the cross and the circle colour of not equal; only Text tells the two apart.
  const TComparisonSign unreadable = DescribeComparisonSign(devUnreadable, 20, 96);
  EXPECT_EQ(unreadable.Circle, 0xCF3718u);
  EXPECT_EQ(unreadable.Text, 701);
  EXPECT_EQ(unreadable.Mark, TComparisonSign::smCross);
  // Undefined has a circle colour of its own and the question mark.
  const TComparisonSign undefined = DescribeComparisonSign(devUndefined, 20, 96);
  EXPECT_EQ(undefined.Circle, 0xA0A0A0u);
  EXPECT_EQ(undefined.Text, 604);
  EXPECT_EQ(undefined.Mark, TComparisonSign::smQuestion);
}

}  // namespace
