// The details dialog's texts and stepping, and the algorithm list.

#include <gtest/gtest.h>

#include "TempFiles.h"
#include "NxLib.Locale.NLS.h"
#include "uFileDetails.h"
#include "uFileHashList.h"
#include "uHash.h"
#include "uHashListModel.h"
#include "uResStr.h"

namespace {

// Formatter handed to DescribeFileDetails: below 1024 the count in bytes, otherwise whole
// kilobytes with the remainder dropped, so 1234567 gives 1234567 / 1024 = 1205 KB.
std::string ByteSize(std::int64_t AValue) {
  if (AValue < 1024) return std::to_string(AValue) + " bytes";
  return std::to_string(AValue / 1024) + " KB";
}
// Adapts FormatThousands to the callback form, using its default comma separator.
std::string Thousands(std::int64_t AValue) { return FormatThousands(AValue); }

// Digest of the whole C string, its length taken by strlen, so the terminating NUL is not hashed.
INxDigest Md5Of(const char* AText) { return CreateHashAlgorithm(hshMd5)->HashFull(AText, std::strlen(AText)); }

// Members are built in declaration order, so Files must stay above Texts, whose constructor reads
// Files.Root().
class FileDetails : public testing::Test {
 protected:
  FileDetails() : Texts(Files.Root(), CreateDefaultTranslation()) {}
  TFileDetailsLook Look(const TNxFileHashInfo& AInfo) { return DescribeFileDetails(AInfo, Texts, ByteSize, Thousands); }
  TTempFiles Files;
  TNlsManager Texts;
};

TEST(FileDetailsNumbers, Thousands) {
  EXPECT_EQ(FormatThousands(0), "0");
  EXPECT_EQ(FormatThousands(999), "999");
  EXPECT_EQ(FormatThousands(1000), "1,000");
  EXPECT_EQ(FormatThousands(1234567), "1,234,567");
  EXPECT_EQ(FormatThousands(-1234567, "."), "-1.234.567");
  // INT64_MIN has no positive counterpart in int64_t, so this case checks that its digits come out
  // without the value being negated.
  EXPECT_EQ(FormatThousands(INT64_MIN), "-9,223,372,036,854,775,808");
}

TEST(FileDetailsNumbers, BlockSize) {
  struct Row {
    std::int64_t Size, Offset, Length;
    // An empty Block means the size is unknown; a Length of 0 means up to the end of the file.
    std::optional<std::int64_t> Block;
  };
  const Row rows[] = {
      {1000, 0, 0, 1000},      // the whole file
      {1000, 100, 0, 900},     // from the offset to the end
      {1000, 100, 300, 300},   // a block within the file
      {1000, 900, 300, 100},   // a block that runs past the end: what is there
      {1000, 1000, 0, 0},      // the offset at the end: nothing left
      {1000, 1001, 0, {}},     // beyond the known size: unknown, not negative
      {1000, 5000, 300, {}},   // the same with a block length
      {-1, 0, 300, 300},       // size not determined: the block length
      {-1, 0, 0, {}},          // neither: unknown
      {0, 0, 0, 0},            // an empty file
      {0, 0, 300, 300},        // size 0 counts as not known: the block length
  };
  for (const Row& r : rows)
    EXPECT_EQ(DetailsBlockSize(r.Size, r.Offset, r.Length), r.Block) << r.Size << " " << r.Offset << " " << r.Length;
}

TEST_F(FileDetails, SizesAndPath) {
  TNxFileHashInfo big("C:\\data\\big.iso", "C:\\data\\big.iso", pthDos, 1234567, 0, 0);
  TFileDetailsLook look = Look(big);
  EXPECT_EQ(look.Caption, "big.iso");
  EXPECT_EQ(look.FullPath, "C:\\data\\big.iso");
  // The long form joins both formatters: ByteSize for the short part and Thousands in parentheses
  // for the exact count.
  EXPECT_EQ(look.FileSize, "1205 KB (1,234,567 bytes)");
  EXPECT_EQ(look.Offset, "0");
  EXPECT_EQ(look.BlockSize, "1205 KB (1,234,567 bytes)");
  EXPECT_TRUE(look.Rows.empty());

  TNxFileHashInfo small("C:\\s.txt", "C:\\s.txt", pthDos, 512, 12, 0);
  look = Look(small);
  EXPECT_EQ(look.FileSize, "512 bytes") << "below 1024 the short form alone";
  EXPECT_EQ(look.Offset, "12");
  // The block runs from the offset to the end: 512 - 12 = 500.
  EXPECT_EQ(look.BlockSize, "500 bytes");

  TNxFileHashInfo unknown("\\\\.\\PhysicalDrive9", "\\\\.\\PhysicalDrive9", pthNT, -1, 0, 4096);
  look = Look(unknown);
  // The caption is the text after the last backslash, for a device path as well.
  EXPECT_EQ(look.Caption, "PhysicalDrive9");
  EXPECT_EQ(look.FileSize, "Unknown");
  EXPECT_EQ(look.BlockSize, "4 KB (4,096 bytes)") << "the block length";

  TNxFileHashInfo beyond("C:\\b.bin", "C:\\b.bin", pthDos, 1000, 5000, 0);
  look = Look(beyond);
  EXPECT_EQ(look.Offset, "5000");
  EXPECT_EQ(look.BlockSize, "Unknown") << "never negative";
}

TEST_F(FileDetails, RowsAndComparison) {
  TNxFileHashInfo info("C:\\l.bin", "C:\\l.bin", pthDos, 3, 0, 0);
  // A loaded list, not calculated yet: comparison digests only.
  info.SetComparisonDigest(Md5Of("abc"));
  // Comparison digests alone give rows with an empty Digest and an undefined result, since nothing
  // calculated is there to compare.
  info.SetComparisonDigest(CreateHashAlgorithm(hshSha1)->HashFull("abc", 3));
  TFileDetailsLook look = Look(info);
  ASSERT_EQ(look.Rows.size(), 2u);
  EXPECT_EQ(look.Rows[0].Algorithm, "MD5");
  EXPECT_EQ(look.Rows[0].Digest, "");
  EXPECT_EQ(look.Rows[0].ComparisonDigest, "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_EQ(look.Rows[0].Result, dcrUndefined);
  EXPECT_EQ(look.Rows[1].Algorithm, "SHA-1");
  // Calculated: one equal, one not, one without a comparison digest.
  info.SetDigest(Md5Of("abc"));
  info.SetDigest(CreateHashAlgorithm(hshSha1)->HashFull("abd", 3));
  // CRC-32 is added last yet listed first, and without a comparison digest its row stays
  // undefined.
  info.SetDigest(CreateHashAlgorithm(hshCrc32)->HashFull("abc", 3));
  look = Look(info);
  ASSERT_EQ(look.Rows.size(), 3u);
  EXPECT_EQ(look.Rows[0].Hash, hshCrc32) << "algorithm order";
  EXPECT_EQ(look.Rows[0].Result, dcrUndefined);
  EXPECT_EQ(look.Rows[0].ComparisonDigest, "");
  EXPECT_EQ(look.Rows[1].Result, dcrEqual);
  EXPECT_EQ(look.Rows[1].Digest, look.Rows[1].ComparisonDigest);
  EXPECT_EQ(look.Rows[2].Result, dcrNotEqual);
  EXPECT_EQ(DetailsRowColor(dcrEqual), 0x93FF93u);
  EXPECT_EQ(DetailsRowColor(dcrNotEqual), 0xFF9393u);
  // Undefined rows get no colour, so DetailsRowColor gives a value that tests false.
  EXPECT_FALSE(DetailsRowColor(dcrUndefined));
}

TEST(FileDetailsSign, Strokes) {
  EXPECT_FALSE(DetailsSign(dcrUndefined, 18, 20).Present);
  // In an 18 by 20 area the square's side is 18; an inset of 2 on each side leaves 16, from which
  // the stroke heights are taken.
  const TDetailsSign equal = DetailsSign(dcrEqual, 18, 20);
  EXPECT_TRUE(equal.Present);
  EXPECT_EQ(equal.Color, 0x00CF00u);
  EXPECT_FALSE(equal.Slash);
  EXPECT_EQ(equal.X1, 2);
  EXPECT_EQ(equal.X2, 16);
  EXPECT_EQ(equal.Y1, 2 + 5);   // round(16 * 0.33)
  EXPECT_EQ(equal.Y2, 2 + 11);  // round(16 * 0.67)
  const TDetailsSign notEqual = DetailsSign(dcrNotEqual, 40, 20);
  EXPECT_EQ(notEqual.Color, 0xFF0000u);
  // In a 40 by 20 area the square's side is 20 and it starts at (40 - 20) / 2 = 10, so the inset
  // of 2 puts X1 at 12.
  EXPECT_EQ(notEqual.X1, 10 + 2) << "the centred square";
  EXPECT_EQ(notEqual.X2, 10 + 18);
  ASSERT_TRUE(notEqual.Slash);
  EXPECT_EQ(notEqual.SlashX1, 12 + 2);  // round(16 * 0.1)
  EXPECT_EQ(notEqual.SlashY1, 17);
  EXPECT_EQ(notEqual.SlashX2, 12 + 14);  // round(16 * 0.9)
  EXPECT_EQ(notEqual.SlashY2, 3);
}

TEST_F(FileDetails, PreviousAndNextThroughTheQueue) {
  TNxFileHashList files;
  TNxFileHashInfo *a = nullptr, *b = nullptr, *c = nullptr;
  // Add reports success and hands back the new record through its last argument.
  ASSERT_TRUE(files.Add("C:\\a", "C:\\a", 1, pthDos, a));
  ASSERT_TRUE(files.Add("C:\\b", "C:\\b", 1, pthDos, b));
  ASSERT_TRUE(files.Add("C:\\c", "C:\\c", 1, pthDos, c));
  // Previous and next follow the record's neighbours in the list: the first has no previous, the
  // last no next.
  EXPECT_FALSE(Look(*a).PreviousEnabled);
  EXPECT_TRUE(Look(*a).NextEnabled);
  EXPECT_TRUE(Look(*b).PreviousEnabled);
  EXPECT_FALSE(Look(*c).NextEnabled);

  TFileDetailsCursor cursor(a);
  EXPECT_FALSE(cursor.CanPrevious());
  EXPECT_FALSE(cursor.Previous());
  EXPECT_EQ(cursor.Info(), a);
  EXPECT_TRUE(cursor.Next());
  EXPECT_TRUE(cursor.Next());
  EXPECT_EQ(cursor.Info(), c);
  EXPECT_FALSE(cursor.CanNext());
  EXPECT_FALSE(cursor.Next());
  EXPECT_TRUE(cursor.Previous());
  EXPECT_EQ(cursor.Info(), b);
  cursor.SetInfo(nullptr);
  EXPECT_EQ(cursor.Info(), b) << "no record given: the one shown stays";
  // Forgetting the shown record moves the cursor to the one after it.
  cursor.Forget(b);
  EXPECT_EQ(cursor.Info(), c);
  files.Delete(b);
  cursor.Forget(c);
  // With b deleted and c the last record, forgetting c falls back to the one before it, which is
  // now a.
  EXPECT_EQ(cursor.Info(), a);
}

class HashList : public testing::Test {
 protected:
  // Model is built from Texts, so the declaration order Files, Texts, Model must be kept.
  HashList() : Texts(Files.Root(), CreateDefaultTranslation()), Model(Texts) {
    // Each report the model makes is stored, so the tests can count them and check the set
    // reported.
    Model.SetChangeCallback([this](TNxHashes AHashes) { Reports.push_back(AHashes); });
  }
  TTempFiles Files;
  TNlsManager Texts;
  THashListModel Model;
  std::vector<TNxHashes> Reports;
};

TEST_F(HashList, TenRowsInFiveGroups) {
  const auto& rows = Model.Rows();
  // One title row, then five group rows and ten algorithm rows: 1 + 5 + 10 = 16.
  ASSERT_EQ(rows.size(), 1u + 5u + 10u);
  EXPECT_EQ(rows[0].Kind, hlrTitle);
  EXPECT_EQ(rows[0].Caption, "Select hash algorithms");
  EXPECT_FALSE(rows[0].Focusable());
  std::vector<std::string> layout;
  for (const THashListRow& r : rows)
    if (r.Kind != hlrTitle) layout.push_back((r.Kind == hlrGroup ? "# " : "") + r.Caption);
  EXPECT_EQ(layout, (std::vector<std::string>{"# Checksum", "CRC-32", "# Message-Digest", "MD5", "# SHA-1", "SHA-1",
                                              "# SHA-2", "SHA-224", "SHA-256", "SHA-384", "SHA-512", "SHA-512/224",
                                              "SHA-512/256", "# Other algorithms", "RIPEMD-160"}));
  for (const THashListRow& r : rows) {
    EXPECT_EQ(r.HasCheckBox(), r.Kind == hlrAlgorithm);
    if (r.Kind == hlrAlgorithm) {
      // An algorithm row's Group is the index of its group row in the same vector.
      EXPECT_EQ(rows[r.Group].Kind, hlrGroup);
    }
  }
  EXPECT_EQ(rows[Model.RowOf(hshRipeMd160)].Caption, "RIPEMD-160");
}

TEST_F(HashList, TicksAndOneCallbackPerAction) {
  // SetHashes ticks the rows without a report; the user actions below report once each, and a
  // SetChecked that changes nothing reports nothing.
  Model.SetHashes({hshMd5});
  EXPECT_TRUE(Reports.empty()) << "setting the set is not a change by the user";
  EXPECT_TRUE(Model.Rows()[Model.RowOf(hshMd5)].Checked);

  Model.SetChecked(Model.RowOf(hshSha256), true);
  ASSERT_EQ(Reports.size(), 1u);
  EXPECT_EQ(Reports.back(), (TNxHashes{hshMd5, hshSha256}));
  Model.SetChecked(Model.RowOf(hshSha256), true);
  EXPECT_EQ(Reports.size(), 1u) << "no change, no report";
  Model.SetChecked(0, true);
  EXPECT_EQ(Reports.size(), 1u) << "the title has no check box";

  Reports.clear();
  Model.SelectAll();
  ASSERT_EQ(Reports.size(), 1u) << "Select all reports the full set once";
  EXPECT_EQ(Reports[0], TNxHashes::All());
  for (const THashListRow& r : Model.Rows())
    if (r.Kind == hlrAlgorithm) {
      EXPECT_TRUE(r.Checked);
    }
  Model.SelectNone();
  ASSERT_EQ(Reports.size(), 2u);
  EXPECT_TRUE(Reports[1].Empty());

  // A double click on the SHA-2 group flips its six rows, reported once.
  Reports.clear();
  Model.SetHashes({hshSha256});
  const int sha2 = Model.Rows()[Model.RowOf(hshSha256)].Group;
  // Toggling the group row flips each of its rows: SHA-256 goes off and the other five come on,
  // all in one report.
  Model.Toggle(sha2);
  ASSERT_EQ(Reports.size(), 1u);
  EXPECT_EQ(Reports[0], (TNxHashes{hshSha224, hshSha384, hshSha512, hshSha512224, hshSha512256}));
  Model.Toggle(Model.RowOf(hshCrc32));
  EXPECT_TRUE(Model.Hashes().Contains(hshCrc32));
  Model.Toggle(0);
  EXPECT_EQ(Reports.size(), 2u) << "the title toggles nothing";

  // Digit keys count algorithm rows: 1 is CRC-32, 4 SHA-224, 0 the tenth (RIPEMD-160).
  Model.SetHashes({});
  Reports.clear();
  EXPECT_TRUE(Model.DigitKey('1'));
  EXPECT_TRUE(Model.DigitKey('4'));
  // Each accepted digit makes one report, so three keys give three reports; 'x' is refused and
  // reports nothing.
  EXPECT_TRUE(Model.DigitKey('0'));
  EXPECT_FALSE(Model.DigitKey('x'));
  EXPECT_EQ(Model.Hashes(), (TNxHashes{hshCrc32, hshSha224, hshRipeMd160}));
  EXPECT_EQ(Reports.size(), 3u);
}

TEST_F(HashList, RebuildKeepsTheTicks) {
  Model.SetHashes({hshSha1, hshRipeMd160});
  // After Rebuild the rows still show the ticked set: SHA-1 and RIPEMD-160 on, MD5 off.
  Model.Rebuild();
  EXPECT_TRUE(Model.Rows()[Model.RowOf(hshSha1)].Checked);
  EXPECT_TRUE(Model.Rows()[Model.RowOf(hshRipeMd160)].Checked);
  EXPECT_FALSE(Model.Rows()[Model.RowOf(hshMd5)].Checked);
}

}  // namespace
