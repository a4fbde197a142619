// The queue card's decisions: texts, badges and their colours, and badge hits.

#include <gtest/gtest.h>

#include "TempFiles.h"
#include "NxLib.Locale.NLS.h"
#include "uHash.h"
#include "uQueueItemLook.h"
#include "uResStr.h"

namespace {

// Size formatter handed to DescribeQueueItem: it writes the raw byte count followed by " B". A
// size of 1000 therefore gives "1000 B", and the expected badge texts below can be read straight
// off the record sizes.
std::string Size(std::int64_t AValue) { return std::to_string(AValue) + " B"; }

// Each test gets a temporary root and the default translation for its texts. Records owns every
// record built by Item, so the references Item returns stay valid for the whole test even as the
// vector grows.
class QueueItemLook : public testing::Test {
 protected:
  QueueItemLook() : Texts(Files.Root(), CreateDefaultTranslation()) {}
  // Builds a record for the same path with the given size, offset and block length. With the
  // defaults of offset 0 and block 0, the size badge shows the whole size; a non-zero block makes
  // the badge show the block length instead.
  TNxFileHashInfo& Item(std::int64_t ASize, std::int64_t AOffset = 0, std::int64_t ABlock = 0) {
    Records.push_back(
        std::make_unique<TNxFileHashInfo>("C:\\data\\f.bin", "C:\\data\\f.bin", pthDos, ASize, AOffset, ABlock));
    return *Records.back();
  }
  // AProgress defaults to 0, so tests that don't look at the progress text pass only the record.
  TQueueItemLook Look(const TNxFileHashInfo& AInfo, float AProgress = 0) {
    return DescribeQueueItem(AInfo, AProgress, Texts, Size);
  }
  // Files must stay declared before Texts: members are built in declaration order, and Texts is
  // built from Files.Root().
  TTempFiles Files;
  TNlsManager Texts;
  std::vector<std::unique_ptr<TNxFileHashInfo>> Records;
};

// A fresh record is queued and gets a single grey badge. Canceled and each error status also give
// a single badge, in the error colour.
TEST_F(QueueItemLook, TitleSizeAndStatusBadges) {
  TNxFileHashInfo& queued = Item(1000);
  TQueueItemLook look = Look(queued);
  EXPECT_EQ(look.Folder, "C:\\data\\");
  EXPECT_EQ(look.Name, "f.bin");
  EXPECT_EQ(look.SizeBadge, "1000 B");
  ASSERT_EQ(look.Badges.size(), 1u);
  EXPECT_EQ(look.Badges[0].Text, "Queued");
  EXPECT_EQ(look.Badges[0].Color, QueueColors::Grey);

  struct Row {
    TFileHashStatus status;
    const char* text;
  };
  for (const Row& r : {Row{fhsCanceled, "Canceled"}, Row{fhsErrorFileNotExist, "Error: file not found"},
                       Row{fhsErrorCannotOpenFile, "Error: cannot open file"}, Row{fhsError, "Error"}}) {
    // Each row uses a fresh record, so a status set by an earlier row cannot carry over.
    TNxFileHashInfo& info = Item(10);
    info.SetStatus(r.status);
    look = Look(info);
    ASSERT_EQ(look.Badges.size(), 1u);
    EXPECT_EQ(look.Badges[0].Text, r.text);
    EXPECT_EQ(look.Badges[0].Color, QueueColors::Error);
  }
  // Size 1000, offset 100, block 300: the badge shows 300 B, the block's own length, not the file
  // size.
  EXPECT_EQ(Look(Item(1000, 100, 300)).SizeBadge, "300 B") << "a block shows its own length";
  // A size of -1 is unknown, and SizeBadge then tests false instead of holding a text.
  EXPECT_FALSE(Look(Item(-1)).SizeBadge) << "no size badge for an unknown size";
}

// At 12.5 the progress keeps one decimal; 33.333 is cut to two decimals, and a paused record adds
// the paused marker. Neither state shows any badges.
TEST_F(QueueItemLook, ProgressAndDigestBadgesByComparison) {
  TNxFileHashInfo& info = Item(3);
  info.SetStatus(fhsInProgress);
  EXPECT_EQ(Look(info, 12.5f).ProgressText, "Calculating... 12.5 %");
  info.SetStatus(fhsPaused);
  EXPECT_EQ(Look(info, 33.333f).ProgressText, "Calculating... 33.33 % [ Paused ]");
  EXPECT_TRUE(Look(info).Badges.empty());

  // Both digests are of "abc". Only MD5 gets a comparison digest, so MD5 matches while SHA-1 has
  // nothing to compare with.
  const INxDigest md5 = CreateHashAlgorithm(hshMd5)->HashFull("abc", 3);
  const INxDigest sha1 = CreateHashAlgorithm(hshSha1)->HashFull("abc", 3);
  info.SetComparisonDigest(md5);
  info.SetDigest(md5);
  info.SetDigest(sha1);
  info.SetStatus(fhsComplete);
  const TQueueItemLook look = Look(info);
  ASSERT_EQ(look.Badges.size(), 2u);
  EXPECT_EQ(look.Badges[0].Text, "MD5");
  EXPECT_EQ(look.Badges[0].Color, QueueColors::Match);
  EXPECT_EQ(look.Badges[1].Text, "SHA-1");
  EXPECT_EQ(look.Badges[1].Color, QueueColors::Grey) << "no comparison digest";

  // Badges from the left margin, each its label plus padding wide, 2 pixels apart.
  TQueueCardMetrics m;
  // Every badge label measures 30. The offsets below put each badge at 38 wide, so the padding
  // works out to 8.
  std::vector<int> widths(HashCount, 30);
  // One pixel below the top of the badge row: the margin, the title height, then the margin again.
  const int y = m.Margin + m.TitleHeight() + m.Margin + 1;
  // MD5 starts at the margin. SHA-1 starts at margin + 38 + 2 = margin + 40, so margin + 38 falls
  // in the 2-pixel gap, and y = 1 lies in the title row.
  EXPECT_EQ(QueueBadgeHit(info, widths, m, m.Margin, y), Ord(hshMd5));
  EXPECT_EQ(QueueBadgeHit(info, widths, m, m.Margin + 38 + 2, y), Ord(hshSha1));
  EXPECT_EQ(QueueBadgeHit(info, widths, m, m.Margin + 38, y), -1) << "the gap between badges";
  EXPECT_EQ(QueueBadgeHit(info, widths, m, m.Margin, 1), -1) << "the title row";
}

TEST_F(QueueItemLook, ARowIsSpokenWithEachVerdictInWords) {
  TNxFileHashInfo& info = Item(3);
  info.SetStatus(fhsInProgress);
  EXPECT_EQ(SpokenQueueItem(Look(info, 12.5f), Texts), "f.bin, C:\\data\\, 3 B, Calculating... 12.5 %");
  const INxDigest md5 = CreateHashAlgorithm(hshMd5)->HashFull("abc", 3);
  // The comparison digests are MD5 of "abc" and SHA-1 of "abd", and every calculated digest is of
  // "abc". MD5 therefore matches, SHA-1 mismatches, and SHA-256 has no comparison, so it is spoken
  // by its name alone.
  info.SetComparisonDigest(md5);
  info.SetComparisonDigest(CreateHashAlgorithm(hshSha1)->HashFull("abd", 3));
  info.SetDigest(md5);
  info.SetDigest(CreateHashAlgorithm(hshSha1)->HashFull("abc", 3));
  info.SetDigest(CreateHashAlgorithm(hshSha256)->HashFull("abc", 3));
  info.SetStatus(fhsComplete);
  const TQueueItemLook look = Look(info);
  ASSERT_EQ(look.Badges.size(), 3u);
  EXPECT_EQ(look.Badges[0].Verdict, bvMatch);
  EXPECT_EQ(look.Badges[1].Verdict, bvMismatch);
  EXPECT_EQ(look.Badges[2].Verdict, bvNone);
  EXPECT_EQ(SpokenQueueItem(look, Texts), "f.bin, C:\\data\\, 3 B, MD5 matches, SHA-1 does not match, SHA-256");
}

// Only 1 takes the singular; 0 and 1023 both take the plural.
TEST_F(QueueItemLook, ByteCountsUnderAKilobyteTakeTheSingularOnlyForOne) {
  for (const auto& [bytes, text] : std::initializer_list<std::pair<std::int64_t, const char*>>{
           {0, "0 bytes"}, {1, "1 byte"}, {2, "2 bytes"}, {1023, "1023 bytes"}})
    EXPECT_EQ(ByteCountText(bytes, Texts), text);
}

// 99.999 rounds up to 100 and its decimals disappear; 7.10 loses its trailing zero and prints as
// 7.1.
TEST(FormatPercent, AtMostTwoDecimalsWithoutTrailingZeros) {
  const std::pair<double, const char*> rows[] = {{0, "0"}, {12.5, "12.5"}, {33.333, "33.33"}, {99.999, "100"}, {7.10, "7.1"}};
  for (auto [value, text] : rows) EXPECT_EQ(FormatPercent(value), text) << value;
}

}  // namespace
