// Whole-file reads and replacements: what is read, where the new file goes, and that
// names of any length work as they do for every other file call.

#include <gtest/gtest.h>

#include "NxLib.SafeFile.h"
#include "TestFiles.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#endif

namespace {

std::string Contents(const std::string& AName) {
  TNxBytes bytes;
  return ReadFileContents(AName, bytes) ? std::string(bytes.begin(), bytes.end()) : std::string("<unreadable>");
}

TEST(SafeFile, ReadsTheWholeFileOrAPrefix) {
  TTestFolder folder;
  const std::string pattern = PatternBytes<std::string>(200000);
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

#ifndef _WIN32
bool IsLink(const std::string& AName) {
  struct stat st;
  return ::lstat(AName.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::size_t EntryCount(const std::string& AFolder) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(AFolder)) ++n;
  return n;
}

// Saving through a link writes the file it points at, relative links and chains of links
// included; the links stay links, and no temporary file is left in either folder.
TEST(SafeFile, ReplacingThroughASymbolicLinkWritesItsTarget) {
  TTestFolder folder;
  ASSERT_TRUE(MakeFolder(folder / "real"));
  ASSERT_TRUE(MakeFolder(folder / "links"));
  const std::string target = folder.File("real/list.sha256", "old");
  const std::string link = folder / "links/list.sha256";
  const std::string chain = folder / "chain.sha256";
  ASSERT_EQ(::symlink("../real/list.sha256", link.c_str()), 0);
  ASSERT_EQ(::symlink(link.c_str(), chain.c_str()), 0);
  ::chmod(target.c_str(), 0640);

  ASSERT_TRUE(ReplaceFileContents(link, "through the link"));
  EXPECT_TRUE(IsLink(link));
  EXPECT_EQ(Contents(target), "through the link");
  ASSERT_TRUE(ReplaceFileContents(chain, "through the chain"));
  EXPECT_TRUE(IsLink(chain));
  EXPECT_TRUE(IsLink(link));
  EXPECT_EQ(Contents(target), "through the chain");
  struct stat st;
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u) << "the target keeps its permissions";
  EXPECT_EQ(EntryCount(folder / "real"), 1u);
  EXPECT_EQ(EntryCount(folder / "links"), 1u);

  const std::string dangling = folder / "links/new.sfv";
  ASSERT_EQ(::symlink("../real/new.sfv", dangling.c_str()), 0);
  ASSERT_TRUE(ReplaceFileContents(dangling, "created"));
  EXPECT_TRUE(IsLink(dangling));
  EXPECT_EQ(Contents(folder / "real/new.sfv"), "created");

  const std::string loop = folder / "loop";
  ASSERT_EQ(::symlink("loop", loop.c_str()), 0);
  EXPECT_FALSE(ReplaceFileContents(loop, "nowhere"));
  EXPECT_TRUE(IsLink(loop));
}
#endif

}  // namespace
