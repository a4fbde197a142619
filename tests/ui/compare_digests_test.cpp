// The compare dialog without its window: the algorithms offered, the digest shown, the
// evaluation of the two fields in each mode, what a drop may bring, and the sign.

#include <gtest/gtest.h>

#include "uCompareDigests.h"
#include "uHash.h"

namespace {

constexpr const char* Md5Abc = "900150983CD24FB0D6963F7D28E17F72";
constexpr const char* Sha256Abc = "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";

INxDigestList AbcDigests() {
  INxDigestList list = CreateDigestList();
  list->Add(hshSha256, Sha256Abc, dotHexUpperCase);
  list->Add(hshMd5, Md5Abc, dotHexUpperCase);
  return list;
}

TEST(CompareDigests, ModesOfferTheirAlgorithms) {
  TCompareDigestsModel model;
  TNxFileHashInfo info("abc.txt", "abc.txt", pthDos, 3, 0, 0, AbcDigests());
  model.SetFileHashInfo(&info);
  EXPECT_EQ(model.Title(), "abc.txt");
  EXPECT_EQ(model.Hashes(), (std::vector<TNxHash>{hshMd5, hshSha256}));
  EXPECT_EQ(model.ComputedDigest(), Md5Abc);
  model.Select(1);
  EXPECT_EQ(model.ComputedDigest(), Sha256Abc);
  model.Select(2);
  EXPECT_TRUE(model.OtherSelected());
  EXPECT_EQ(model.ComputedDigest(), "");

  model.SetDigestList("abc", AbcDigests());
  EXPECT_EQ(model.Title(), "abc");
  EXPECT_EQ(model.Hashes().size(), 2u);
  EXPECT_EQ(model.ComputedDigest(), Md5Abc);

  model.SetFileHashInfo(nullptr);
  EXPECT_TRUE(model.Hashes().empty());
  EXPECT_TRUE(model.OtherSelected());
}

TEST(CompareDigests, Evaluation) {
  TNxFileHashInfo info("abc.txt", "abc.txt", pthDos, 3, 0, 0, AbcDigests());
  const std::string md5 = Md5Abc;
  std::string lower = md5;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  enum Mode { Item, Text, Nothing };
  const struct {
    Mode Source;
    std::size_t Entry;  // the list entry; past the algorithms is "Other"
    std::string Computed, Typed;
    TDigestComparisonResult Result;
  } cases[] = {
      {Item, 0, md5, md5, dcrEqual},
      {Item, 0, md5, lower, dcrEqual},
      {Item, 0, md5, md5 + " ", dcrEqual},  // a blank copied along is no part of the digest
      {Item, 0, md5, "  " + lower + "\t", dcrEqual},
      {Item, 0, md5, md5.substr(1), dcrNotEqual},
      {Item, 0, md5, "XYZ", dcrNotEqual},
      {Item, 0, md5, "", dcrUndefined},
      {Item, 0, md5, "   ", dcrUndefined},
      {Item, 1, Sha256Abc, md5, dcrNotEqual},
      {Text, 0, md5, lower + " ", dcrEqual},
      {Text, 1, Sha256Abc, Sha256Abc, dcrEqual},
      {Text, 0, md5, "0" + md5.substr(1), dcrNotEqual},
      {Item, 2, "abcdef", "ABCDEF", dcrEqual},  // "Other": letter case ignored
      {Item, 2, " abcdef", "ABCDEF  ", dcrEqual},
      {Item, 2, "abcdef", "ABCDE0", dcrNotEqual},
      {Item, 2, "", "ABCDEF", dcrUndefined},
      {Item, 2, "abcdef", "", dcrUndefined},
      {Nothing, 0, "12", "12 ", dcrEqual},
      {Nothing, 0, "12", "13", dcrNotEqual},
  };
  for (const auto& c : cases) {
    TCompareDigestsModel model;
    if (c.Source == Item) model.SetFileHashInfo(&info);
    if (c.Source == Text) model.SetDigestList("abc", AbcDigests());
    if (c.Source == Nothing) model.SetFileHashInfo(nullptr);
    model.Select(c.Entry);
    EXPECT_EQ(model.Evaluate(c.Computed, c.Typed), c.Result) << c.Source << " " << c.Entry << " [" << c.Typed << "]";
  }
}

TEST(CompareDigests, DropsTakeHexadecimalDigitsOnly) {
  const struct {
    const char* Dropped;
    bool Accepted;
    const char* Put;
  } cases[] = {
      {"  9001abcDEF \r\n", true, "9001abcDEF"},
      {"0123456789abcdefABCDEF", true, "0123456789abcdefABCDEF"},
      {"9001-abc", false, ""},
      {"90 01", false, ""},
      {"   ", false, ""},
      {"", false, ""},
      {"g", false, ""},
  };
  for (const auto& c : cases) {
    std::string put;
    EXPECT_EQ(DroppedDigestText(c.Dropped, put), c.Accepted) << c.Dropped;
    EXPECT_EQ(put, c.Put) << c.Dropped;
  }
}

TEST(CompareDigests, Signs) {
  const TComparisonSign equal = DescribeComparisonSign(dcrEqual, 20, 96);
  EXPECT_EQ(equal.Circle, 0x7FC923u);
  EXPECT_EQ(equal.Text, 593);
  EXPECT_EQ(equal.Mark, TComparisonSign::smCheck);
  EXPECT_EQ(equal.Margin, 5);
  // A radius of 10: pi / arccos(10 / 10.125) is about 19.9.
  EXPECT_EQ(equal.CirclePoints, 20);
  const TComparisonSign notEqual = DescribeComparisonSign(dcrNotEqual, 40, 192);
  EXPECT_EQ(notEqual.Circle, 0xCF3718u);
  EXPECT_EQ(notEqual.Text, 594);
  EXPECT_EQ(notEqual.Mark, TComparisonSign::smCross);
  EXPECT_EQ(notEqual.Margin, 10);
  const TComparisonSign undefined = DescribeComparisonSign(dcrUndefined, 20, 96);
  EXPECT_EQ(undefined.Circle, 0xA0A0A0u);
  EXPECT_EQ(undefined.Text, 604);
  EXPECT_EQ(undefined.Mark, TComparisonSign::smQuestion);
}

}  // namespace
