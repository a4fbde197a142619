// File streams: modes, reading and seeking, sizes beyond 4 GiB, and failures that end
// as an invalid handle instead of an exception.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "NxLib.Stream.h"
#include "TestFiles.h"

namespace {

// Reads until Read returns 0 or less, appending each chunk's actual length; e.g. 1000 bytes take
// 142 full reads and one of 6.
std::string ReadAll(TNxStream& AStream) {
  std::string all;
  char buffer[7];  // small and odd, so reads end in the middle of the data
  for (std::int64_t n; (n = AStream.Read(buffer, sizeof(buffer))) > 0;) all.append(buffer, static_cast<std::size_t>(n));
  return all;
}

// Every call on a stream that failed to open returns 0, or -1 for Size, and its handle equals
// InvalidNativeHandle.
void ExpectClosed(TNxFileStream& AStream) {
  EXPECT_FALSE(AStream.IsOpen());
  EXPECT_EQ(AStream.Handle(), InvalidNativeHandle);
  char c = 'x';
  EXPECT_EQ(AStream.Read(&c, 1), 0);
  EXPECT_EQ(AStream.Write(&c, 1), 0);
  EXPECT_EQ(AStream.Seek(1, soBeginning), 0);
  EXPECT_EQ(AStream.Size(), -1);
}

TEST(FileStream, ReadsSeeksAndSizesAnOrdinaryFile) {
  TTestFolder folder;
  const std::string bytes = PatternBytes<std::string>(1000);
  TNxFileStream stream(folder.File("data.bin", bytes), fmOpenRead | fmShareDenyNone);
  ASSERT_TRUE(stream.IsOpen());
  EXPECT_EQ(stream.Size(), 1000);
  EXPECT_EQ(ReadAll(stream), bytes);
  // After the data is used up, even a null buffer gives 0 bytes.
  EXPECT_EQ(stream.Read(nullptr, 5), 0);

  char four[4];
  EXPECT_EQ(stream.Seek(100, soBeginning), 100);
  ASSERT_EQ(stream.Read(four, 4), 4);
  EXPECT_EQ(std::string(four, 4), bytes.substr(100, 4));
  // After the 4-byte read at 100 the position is 104, and 104 - 10 gives 94.
  EXPECT_EQ(stream.Seek(-10, soCurrent), 94);
  ASSERT_EQ(stream.Read(four, 4), 4);
  EXPECT_EQ(std::string(four, 4), bytes.substr(94, 4));
  // 1000 - 3 = 997, so the read of 4 bytes below finds only 3.
  EXPECT_EQ(stream.Seek(-3, soEnd), 997);
  EXPECT_EQ(stream.Read(four, 4), 3) << "a read at the end transfers what is left";
  EXPECT_EQ(stream.Size(), 1000) << "the size does not move the position";
  EXPECT_EQ(stream.Read(four, 4), 0);
  EXPECT_EQ(stream.Seek(-1, soBeginning), 0) << "a position before the start cannot be set";
}

TEST(FileStream, CreateTruncatesAndWritesThenReadsBack) {
  TTestFolder folder;
  // Filled with 500 bytes first so the size of 0 after fmCreate shows the truncation.
  const std::string name = folder.File("made.bin", std::string(500, 'x'));
  {
    TNxFileStream created(name, fmCreate);
    ASSERT_TRUE(created.IsOpen());
    EXPECT_EQ(created.Size(), 0);
    EXPECT_EQ(created.Write("hello", 5), 5);
    EXPECT_EQ(created.Seek(0, soBeginning), 0);
    char back[5];
    EXPECT_EQ(created.Read(back, 5), 5) << "a created file is open for reading too";
  }
  {
    TNxFileStream reader(name, fmOpenRead);
    EXPECT_EQ(ReadAll(reader), "hello");
    EXPECT_EQ(reader.Write("x", 1), 0) << "a stream opened for reading takes no bytes";
  }

  TNxFileStream writer(name, fmOpenWrite | fmShareDenyNone);
  ASSERT_TRUE(writer.IsOpen());
  // Seeking to the end of the 5-byte file before writing appends the '!' after "hello".
  EXPECT_EQ(writer.Seek(0, soEnd), 5);
  EXPECT_EQ(writer.Write("!", 1), 1);
  char c;
  EXPECT_EQ(writer.Read(&c, 1), 0) << "a write-only stream gives no bytes";
}

TEST(FileStream, NamesOutsideAsciiOpen) {
  TTestFolder folder;
  const std::string name = folder.File("\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80.txt", "unicode");  // ä€ and an emoji
  ASSERT_FALSE(name.empty());
  TNxFileStream stream(name, fmOpenRead | fmShareDenyNone);
  ASSERT_TRUE(stream.IsOpen());
  EXPECT_EQ(ReadAll(stream), "unicode");
}

TEST(FileStream, FailuresLeaveAnInvalidHandle) {
  TTestFolder folder;
  const std::string existing = folder.File("here.txt", "abc");
  // Each row fails to open for a different reason: missing, a folder, a name too long, a path too
  // long, or empty.
  const std::string rows[] = {
      folder / "missing.txt",
      folder.Path(),                      // a folder is not a file
      folder / std::string(300, 'n'),     // one name longer than a file system allows
      std::string(40000, 'a'),            // longer than any platform accepts
      std::string(),
  };
  for (const std::string& name : rows) {
    SCOPED_TRACE(name.substr(0, 80));
    TNxFileStream stream(name, fmOpenRead | fmShareDenyNone);
    ExpectClosed(stream);
  }
  SCOPED_TRACE("access bits 3 select nothing");
  // The file exists, so only the unusable access bits make the open fail.
  TNxFileStream badMode(existing, 0x0003 | fmShareDenyNone);
  ExpectClosed(badMode);
}

TEST(FileStream, SparseFileBeyondFourGiBHasItsFullSize) {
  TTestFolder folder;
  // 5 GiB + 123 is beyond 32 bits; only the 4-byte tail is written.
  const std::int64_t size = (std::int64_t{5} << 30) + 123;
  const std::string name = folder / "sparse.bin";
  ASSERT_TRUE(MakeSparseFile(name, size, "TAIL"));
  TNxFileStream stream(name, fmOpenRead | fmShareDenyNone);
  ASSERT_TRUE(stream.IsOpen());
  EXPECT_EQ(stream.Size(), size);
  EXPECT_EQ(stream.Seek(-4, soEnd), size - 4);
  char tail[8];
  ASSERT_EQ(stream.Read(tail, 8), 4);
  EXPECT_EQ(std::string(tail, 4), "TAIL");
  // 2^32 lies in the unwritten part past 32-bit range, where the byte read must be zero.
  EXPECT_EQ(stream.Seek(std::int64_t{1} << 32, soBeginning), std::int64_t{1} << 32);
  char zero = 'x';
  ASSERT_EQ(stream.Read(&zero, 1), 1);
  EXPECT_EQ(zero, '\0');
}

}  // namespace
