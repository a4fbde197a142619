// The queue's rows by record: a re-filter moves rows, never what the mouse or the details
// dialog points at.

#include <gtest/gtest.h>

#include "uQueueRows.h"

namespace {

class QueueRows : public testing::Test {
 protected:
  QueueRows() {
    for (const char* name : {"a", "b", "c", "d"}) {
      TNxFileHashInfo* info = nullptr;
      Queue.Add(name, name, 1, pthDos, info);
      Records.push_back(info);
    }
  }
  TNxFileHashList Queue;
  std::vector<TNxFileHashInfo*> Records;
  TQueueRows Rows;
};

TEST_F(QueueRows, RecordsFindTheirRowsAfterEveryReFilter) {
  TNxFileHashInfo *a = Records[0], *b = Records[1], *c = Records[2], *d = Records[3];
  Rows.Assign(Queue, {a, b, c, d});
  EXPECT_EQ(TQueueRows::RowOf(*c), 2);
  Rows.Assign(Queue, {b, d});
  EXPECT_EQ(TQueueRows::RowOf(*a), -1) << "filtered out";
  EXPECT_EQ(TQueueRows::RowOf(*c), -1);
  EXPECT_EQ(TQueueRows::RowOf(*d), 1);
  EXPECT_EQ(Rows.At(1), d);
  EXPECT_EQ(Rows.At(2), nullptr);
  EXPECT_EQ(Rows.At(-1), nullptr);

  EXPECT_EQ(Rows.Step(*b, +1), d);
  EXPECT_EQ(Rows.Step(*d, +1), nullptr) << "the last row";
  EXPECT_EQ(Rows.Step(*b, -1), nullptr) << "the first row";
  EXPECT_EQ(Rows.Step(*c, +1), nullptr) << "not shown: no neighbours";
}

TEST_F(QueueRows, RecordsAppendedFindTheirRowsAfterTheOthers) {
  TNxFileHashInfo *a = Records[0], *b = Records[1], *c = Records[2], *d = Records[3];
  Rows.Assign(Queue, {a, b});
  Rows.SetShortened(1, true);
  Rows.Append({c, d});
  EXPECT_EQ(Rows.Count(), 4u);
  EXPECT_EQ(TQueueRows::RowOf(*c), 2);
  EXPECT_EQ(TQueueRows::RowOf(*d), 3);
  EXPECT_EQ(Rows.At(3), d);
  EXPECT_EQ(Rows.Step(*b, +1), c) << "the appended rows follow the others";
  EXPECT_TRUE(Rows.Shortened(1)) << "what was known of the rows before stays";
  EXPECT_FALSE(Rows.Shortened(3));
}

TEST_F(QueueRows, TheHotBadgeStaysWithItsRecord) {
  TNxFileHashInfo *a = Records[0], *b = Records[1], *c = Records[2];
  Rows.Assign(Queue, {a, b, c});
  int previous = 0;
  EXPECT_TRUE(Rows.SetHot(b, 3, previous));
  EXPECT_EQ(previous, -1);
  EXPECT_FALSE(Rows.SetHot(b, 3, previous)) << "nothing changed";
  EXPECT_EQ(previous, 1);

  Rows.Assign(Queue, {b, c});  // a filtered out: b moves up a row
  EXPECT_EQ(Rows.HotRecord(), b);
  EXPECT_EQ(Rows.HotZone(), 3);
  EXPECT_TRUE(Rows.SetHot(c, -1, previous)) << "over a row, but not over a badge";
  EXPECT_EQ(previous, 0) << "the old badge's row, where it is now";
  EXPECT_EQ(Rows.HotRecord(), nullptr);

  EXPECT_TRUE(Rows.SetHot(c, 0, previous));
  Rows.Assign(Queue, {a, b});
  EXPECT_EQ(Rows.HotRecord(), nullptr) << "no longer shown";
  EXPECT_EQ(Rows.HotZone(), -1);
}

TEST_F(QueueRows, ShortenedTitlesAreKnownAgainAfterAReFilter) {
  Rows.Assign(Queue, Records);
  Rows.SetShortened(2, true);
  Rows.SetShortened(9, true);  // outside: ignored
  EXPECT_TRUE(Rows.Shortened(2));
  EXPECT_FALSE(Rows.Shortened(9));
  Rows.Assign(Queue, Records);
  EXPECT_FALSE(Rows.Shortened(2));
}

}  // namespace

TEST(CentredTopRow, PutsTheRowInTheMiddleAsFarAsTheRowsAllow) {
  struct TCase {
    int Row, PerPage, Count, Top;
  } cases[] = {
      {50, 11, 100, 45},  // five rows above, five below
      {50, 10, 100, 46},  // an even page: the row just above the middle
      {2, 11, 100, 0},    // near the start: no rows before the first
      {97, 11, 100, 89},  // near the end: never past the last page
      {3, 11, 5, 0},      // everything fits
      {0, 0, 0, 0},       // an empty or not yet laid out list
      {7, 1, 20, 7},      // a view of one row
  };
  for (const TCase& c : cases)
    EXPECT_EQ(CentredTopRow(c.Row, c.PerPage, c.Count), c.Top) << c.Row << " of " << c.Count << ", " << c.PerPage;
}
