// Mapped views: their sizes at the edges of a file, the sequential walk, and the
// ownership chain that lets a view outlive the handles it came from.

#include <gtest/gtest.h>

#include "NxLib.FileMapping.h"
#include "TestFiles.h"

namespace {

// Allocation granularity that view offsets are rounded to; the first test asserts 65536, and the
// expected offsets and sizes below are written as multiples of it.
const std::int64_t G = TNxFileMapView::Granularity();

// Opens an existing file read-only while letting others read and write it; the handle is shared so
// the maps and views made from it can hold on to it.
INxFileHandle OpenForReading(const std::string& AName) {
  return std::make_shared<TNxFileHandle>(AName, NX_GENERIC_READ, NX_FILE_SHARE_READ | NX_FILE_SHARE_WRITE,
                                         NX_OPEN_EXISTING, NX_FILE_ATTRIBUTE_NORMAL);
}

// The handle pointer is a temporary released at the end of this statement, so every test using the
// returned map relies on the map holding the handle.
INxFileMap MapForReading(const std::string& AName) { return OpenForReading(AName)->CreateMap(NX_PAGE_READONLY); }

// Copies exactly GetSize() bytes from the base address, so the string covers the view and never
// reads past its end.
std::string ViewBytes(const INxFileMapView& AView) {
  return std::string(reinterpret_cast<const char*>(AView->GetBaseAddress()), AView->GetSize());
}

// Offsets round down to a granule and byte counts round up to whole granules; e.g. G + 1 = 65537
// gives offset 65536 and 131072 bytes, while 0 gives 0 for both.
TEST(FileMapping, GranularityIsSixtyFourKiBAndRoundsBothWays) {
  EXPECT_EQ(G, 65536);
  struct Row {
    std::int64_t value, offset, bytes;
  };
  const Row rows[] = {
      {0, 0, 0}, {1, 0, G}, {G - 1, 0, G}, {G, G, G}, {G + 1, G, 2 * G}, {5 * G + 7, 5 * G, 6 * G},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(TNxFileMapView::GetGranularOffset(r.value), r.offset) << r.value;
    EXPECT_EQ(TNxFileMapView::GetGranularBytesToMap(r.value), r.bytes) << r.value;
  }
}

// A count of 0 maps from the offset to the end of the file, so a 3-byte file gives a 3-byte view
// rather than a full granule, and that view uses up the map.
TEST(FileMapping, WholeViewOfATinyFileHasItsExactSize) {
  TTestFolder folder;
  const INxFileMap map = MapForReading(folder.File("three.bin", "abc"));
  ASSERT_TRUE(map->IsHandleValid());
  EXPECT_EQ(map->GetMapSize(), 3);
  const INxFileMapView view = map->CreateView(0, 0);
  ASSERT_TRUE(view && view->IsValid());
  EXPECT_EQ(view->GetSize(), 3u);
  EXPECT_EQ(view->GetOffset(), 0);
  EXPECT_EQ(ViewBytes(view), "abc");
  EXPECT_EQ(view->GetEndAddress(), view->GetBaseAddress() + 3);
  EXPECT_TRUE(map->ReachedEndOfMap());
  EXPECT_EQ(map->CreateView(0, 3), nullptr) << "no view starts at or beyond the end";
  EXPECT_EQ(map->CreateView(0, -1), nullptr) << "nor does a continuation after the last view";
}

// An empty file, a missing name and a folder all still give a map object, never null, whose end is
// reached at once so a walk loop over it runs zero times.
TEST(FileMapping, EmptyOrUnopenedFilesGiveAMapWithoutHandle) {
  TTestFolder folder;
  for (const std::string& name : {folder.File("empty.bin", ""), folder / "missing.bin", folder.Path()}) {
    SCOPED_TRACE(name);
    const INxFileHandle file = OpenForReading(name);
    const INxFileMap map = file->CreateMap(NX_PAGE_READONLY);
    ASSERT_TRUE(map);
    EXPECT_FALSE(map->IsHandleValid());
    EXPECT_EQ(map->GetMapSize(), 0);
    EXPECT_EQ(map->CreateView(0, 0), nullptr);
    EXPECT_TRUE(map->ReachedEndOfMap());
  }
  // The missing file's handle reports size -1, while the map made from it reported 0.
  EXPECT_FALSE(OpenForReading(folder / "missing.bin")->IsHandleValid());
  EXPECT_EQ(OpenForReading(folder / "missing.bin")->GetFileSize(), -1);
}

TEST(FileMapping, SequentialViewsWalkTheFileAndStopAtItsEnd) {
  TTestFolder folder;
  // 5.5 granules, so a walk in G-byte pieces needs five full views and one half view, six in all.
  const std::string bytes = PatternBytes<std::string>(static_cast<std::size_t>(5 * G + G / 2));
  const INxFileMap map = MapForReading(folder.File("walk.bin", bytes));
  ASSERT_EQ(map->GetMapSize(), static_cast<std::int64_t>(bytes.size()));

  // The second pass checks that ResetViewOffset sends the walk back to offset 0 with the same
  // views.
  for (int pass = 0; pass < 2; ++pass) {
    std::string seen;
    int views = 0;
    while (!map->ReachedEndOfMap()) {
      // Offset -1 continues right after the previous view, so each view's offset equals the bytes
      // collected so far.
      const INxFileMapView view = map->CreateView(static_cast<std::size_t>(G), -1);
      ASSERT_TRUE(view && view->IsValid());
      EXPECT_EQ(view->GetOffset(), static_cast<std::int64_t>(seen.size()));
      seen += ViewBytes(view);
      // Caps the loop so a walk that never reaches the end fails instead of hanging.
      ASSERT_LT(++views, 10) << "the walk must end";
    }
    EXPECT_EQ(views, 6);
    EXPECT_TRUE(seen == bytes);
    map->ResetViewOffset();
    EXPECT_FALSE(map->ReachedEndOfMap()) << "a reset walk starts again";
  }
}

TEST(FileMapping, UnalignedRequestsAreCoveredWithoutPassingTheEnd) {
  TTestFolder folder;
  const std::int64_t size = 3 * G + 100;
  const std::string bytes = PatternBytes<std::string>(static_cast<std::size_t>(size));
  const INxFileMap map = MapForReading(folder.File("odd.bin", bytes));
  struct Row {
    std::size_t count;
    std::int64_t offset, viewOffset, viewSize;
  };
  // E.g. 10 bytes at 2G - 4 run to 2G + 5, so the view starts at G and spans 2G; 10 bytes at size
  // - 20 = 3G + 80 start at 3G, and the view is cut to the 100 bytes left.
  const Row rows[] = {
      {10, G + 5, G, G},                  // a few bytes inside one granule
      {10, 2 * G - 4, G, 2 * G},          // straddling a granule border
      {10, size - 20, 3 * G, 100},        // near the end: cut, not rounded past it
      {0, G + 1, G, size - G},            // to the end from an unaligned offset
      {static_cast<std::size_t>(-1), 1, 0, size},  // more than there is
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.offset);
    const INxFileMapView view = map->CreateView(r.count, r.offset);
    ASSERT_TRUE(view && view->IsValid());
    EXPECT_EQ(view->GetOffset(), r.viewOffset);
    EXPECT_EQ(static_cast<std::int64_t>(view->GetSize()), r.viewSize);
    EXPECT_TRUE(view->InRange(r.offset));
    // The end of the requested range: a count of 0, or one reaching past the file, means the end
    // of the file; e.g. 10 bytes at G + 5 end at G + 15.
    std::int64_t end = size;
    if (r.count != 0 && static_cast<std::uint64_t>(r.count) < static_cast<std::uint64_t>(size - r.offset))
      end = r.offset + static_cast<std::int64_t>(r.count);
    EXPECT_TRUE(view->InRange(end - 1)) << "the last requested byte is covered";
    EXPECT_EQ(*view->MapOffsetToViewPointer(r.offset), static_cast<std::uint8_t>(bytes[r.offset]));
    // The byte just before the view's start gives null and the byte just past its end is out of
    // range, so the view covers exactly [viewOffset, viewOffset + viewSize).
    EXPECT_EQ(view->MapOffsetToViewPointer(r.viewOffset - 1), nullptr);
    EXPECT_FALSE(view->InRange(r.viewOffset + r.viewSize));
  }
}

TEST(FileMapping, AViewKeepsItsMapAndFileAlive) {
  TTestFolder folder;
  const std::string bytes = PatternBytes<std::string>(static_cast<std::size_t>(G + 3));
  // The map and its file handle go out of scope when the lambda returns; the view alone must keep
  // them alive for the reads below.
  const INxFileMapView view = [&] {
    const INxFileMap map = MapForReading(folder.File("kept.bin", bytes));
    return map->CreateView(0, G);
  }();
  ASSERT_TRUE(view && view->IsValid());
  EXPECT_EQ(ViewBytes(view), bytes.substr(static_cast<std::size_t>(G)));
}

TEST(FileMapping, WritableViewsChangeTheFileAndReadOnlyMapsRefuseThem) {
  TTestFolder folder;
  const std::string name = folder.File("rw.bin", "0123456789");
  {
    // Read-write with no sharing; the block below closes it before the check reopens the file.
    const INxFileHandle file = std::make_shared<TNxFileHandle>(name, NX_GENERIC_READ | NX_GENERIC_WRITE, 0,
                                                               NX_OPEN_EXISTING, NX_FILE_ATTRIBUTE_NORMAL);
    const INxFileMap readOnly = file->CreateMap(NX_PAGE_READONLY);
    // A write view on a read-only map comes back as an object, not null, but invalid with size 0
    // and no pointer for any offset.
    const INxFileMapView refused = readOnly->CreateView(0, 0, NX_FILE_MAP_WRITE);
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->IsValid());
    EXPECT_EQ(refused->GetSize(), 0u);
    EXPECT_EQ(refused->MapOffsetToViewPointer(0), nullptr);

    // The read-write map is a temporary here, so the view must keep it alive until the write
    // below.
    const INxFileMapView view = file->CreateMap(NX_PAGE_READWRITE)->CreateView(0, 0, NX_FILE_MAP_WRITE);
    ASSERT_TRUE(view && view->IsValid());
    view->GetBaseAddress()[3] = 'X';
  }
  // Opened after the block closed the writing handle, so the changed byte is read back from the
  // file itself.
  const INxFileMapView check = MapForReading(name)->CreateView(0, 0);
  EXPECT_EQ(ViewBytes(check), "012X456789");
}

TEST(FileMapping, MapWithoutFileIsMemoryOfTheGivenSize) {
  // A null file handle with a size gives a mapping of 3G bytes not backed by any file.
  const auto map = std::make_shared<TNxFileMap>(nullptr, NX_PAGE_READWRITE, "", nullptr, 3 * G);
  ASSERT_TRUE(map->IsHandleValid());
  EXPECT_EQ(map->GetMapSize(), 3 * G);
  const INxFileMapView first =
      map->CreateView(static_cast<std::size_t>(G), -1, NX_FILE_MAP_WRITE | NX_FILE_MAP_READ);
  ASSERT_TRUE(first && first->IsValid());
  // G - 1 is the last byte of the first G-byte view.
  first->GetBaseAddress()[G - 1] = 42;
  const INxFileMapView again = map->CreateView(0, 0);
  EXPECT_EQ(again->GetBaseAddress()[G - 1], 42) << "views of one mapping share their bytes";
  // Without a file, a size of 0 gives no mapping handle.
  EXPECT_FALSE(std::make_shared<TNxFileMap>(nullptr, NX_PAGE_READWRITE, "", nullptr, 0)->IsHandleValid());
}

TEST(FileMapping, ViewsBeyondFourGiBReadTheRightBytes) {
  TTestFolder folder;
  // 4 GiB is a multiple of G, so the last 10 bytes, at 4 GiB + G - 5, round down to a view offset
  // of 4 GiB whose size to the end is G + 5.
  const std::int64_t size = (std::int64_t{4} << 30) + G + 5;  // the tail crosses a granule border
  const std::string name = folder / "sparse.bin";
  // Only the 10-byte tail is written; everything before it reads as zero bytes.
  ASSERT_TRUE(MakeSparseFile(name, size, "0123456789"));
  const INxFileMap map = MapForReading(name);
  ASSERT_EQ(map->GetMapSize(), size);
  const INxFileMapView view = map->CreateView(0, size - 10);
  ASSERT_TRUE(view && view->IsValid());
  EXPECT_EQ(view->GetOffset(), std::int64_t{4} << 30);
  EXPECT_EQ(static_cast<std::int64_t>(view->GetSize()), G + 5);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(view->MapOffsetToViewPointer(size - 10)), 10), "0123456789");
  EXPECT_TRUE(map->ReachedEndOfMap());
}

}  // namespace
