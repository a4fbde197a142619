// Whole-file reads and replacements: what is read, where the new file goes, and that
// names of any length work as they do for every other file call.

#include <gtest/gtest.h>

#include "NxLib.SafeFile.h"
#include "TestFiles.h"

namespace {

std::string Contents(const std::string& AName) {
  TNxBytes bytes;
  return ReadFileContents(AName, bytes) ? std::string(bytes.begin(), bytes.end()) : std::string("<unreadable>");
}

TEST(SafeFile, ReadsTheWholeFileOrAPrefix) {
  TTestFolder folder;
  const std::string pattern = PatternBytes(200000);
  const std::string file = folder.File("pattern.bin", pattern);
  EXPECT_EQ(Contents(file), pattern);

  TNxBytes bytes;
  ASSERT_TRUE(ReadFileContents(file, bytes, 70000));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), pattern.substr(0, 70000));
  ASSERT_TRUE(ReadFileContents(folder.File("empty.bin", ""), bytes, 10));
  EXPECT_TRUE(bytes.empty());

  bytes.assign(3, 1);
  EXPECT_FALSE(ReadFileContents(folder / "missing.bin", bytes));
  EXPECT_TRUE(bytes.empty());
  EXPECT_FALSE(ReadFileContents(folder.Path(), bytes)) << "a folder is no file";
}

// Beyond MAX_PATH a Win32 name needs the \\?\ form; the temporary name beside the file
// is longer still.
TEST(SafeFile, ReplacesFilesBeyondTwoHundredSixtyCharacters) {
  TTestFolder folder;
  std::string path = folder.Path();
  for (int i = 0; i < 3; ++i) {
    path += PathSeparator + std::string(90, static_cast<char>('k' + i));
    ASSERT_TRUE(MakeFolder(path));
  }
  const std::string name = path + PathSeparator + "list.sha256";
  ASSERT_GT(name.size(), 280u);
  ASSERT_TRUE(ReplaceFileContents(name, "first"));
  ASSERT_TRUE(ReplaceFileContents(name, "second"));
  EXPECT_EQ(Contents(name), "second");
}

}  // namespace
