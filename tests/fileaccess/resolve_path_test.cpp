// Path resolution and the size and existence queries under it: which names become
// ordinary paths with their size, and which end as unknown with the caption kept.

#include <gtest/gtest.h>

#include "NxLib.Stream.h"
#include "TestFiles.h"
#include "uCommonUtils.h"

namespace {

// Defaults that differ from the results the tests expect (the name "untouched" and size -2), so a
// field left unwritten by ResolvePath shows up.
struct TResolved {
  TPathType type = pthDos;
  std::string name = "untouched";
  std::int64_t size = -2;
};

// AExpand defaults to true, the mode in which relative names and %NAME% references are expanded.
TResolved Resolve(const std::string& AName, bool AExpand = true) {
  TResolved r;
  r.type = ResolvePath(AName, AExpand, r.name, r.size);
  return r;
}

TEST(ResolvePath, ExistingFileResolvesToItsPathAndSize) {
  TTestFolder folder;
  const std::string name = folder.File("five.bin", "12345");
  const TResolved r = Resolve(name);
  EXPECT_EQ(r.type, pthDos);
  EXPECT_EQ(r.name, name);
  EXPECT_EQ(r.size, 5);

  std::int64_t size = -2;
  EXPECT_EQ(GetPathTypeAndSize(name, size), pthDos);
  EXPECT_EQ(size, 5);
  const std::string empty = folder.File("empty.bin", "");
  EXPECT_EQ(Resolve(empty).size, 0) << "an empty file exists: size 0, not -1";
}

TEST(ResolvePath, WhatCannotBeSizedIsUnknownWithTheCaptionAsName) {
  TTestFolder folder;
  const std::string rows[] = {
      folder / "missing.bin",
      folder.Path(),  // folders are listed by their own enumeration, never sized as files
      folder / (std::string(200, 'd') + PathSeparator + std::string(200, 'e')),  // long and missing
      std::string(40000, 'z'),
      std::string(),
  };
  // Each caption is tried with and without expansion; both must hand the caption back unchanged,
  // with size -1.
  for (const std::string& caption : rows) {
    SCOPED_TRACE(caption.substr(0, 80));
    for (const bool expand : {true, false}) {
      const TResolved r = Resolve(caption, expand);
      EXPECT_EQ(r.type, pthUnknown);
      EXPECT_EQ(r.name, caption);
      EXPECT_EQ(r.size, -1);
    }
    std::int64_t size = -2;
    EXPECT_EQ(GetPathTypeAndSize(caption, size), pthUnknown);
    EXPECT_EQ(size, -1);
    EXPECT_EQ(FileSizeByName(caption), -1);
    EXPECT_FALSE(FileExistsByName(caption));
    // Preset to 77 so the check below shows the failed call left the size untouched.
    size = 77;
    EXPECT_FALSE(DiskGeometrySizeByName(caption, size));
    EXPECT_EQ(size, 77) << "the size is written only on success";
  }
}

TEST(ResolvePath, RelativeNamesResolveAgainstTheCurrentFolderOnlyWhenExpanding) {
  TTestFolder folder;
  ASSERT_TRUE(MakeFolder(folder / "sub"));
  const std::string full = folder.File(std::string("sub") + PathSeparator + "rel.bin", "relative");
  TFolderRestorer restore;
  ASSERT_TRUE(ChangeFolder(folder.Path()));

  const std::string relative = std::string("sub") + PathSeparator + "rel.bin";
  // When expanding, a relative name becomes the full path under the working folder set above.
  TResolved r = Resolve(relative);
  EXPECT_EQ(r.type, pthDos);
  EXPECT_EQ(r.name, full);
  EXPECT_EQ(r.size, 8);
  // "./sub/../sub/rel.bin" names the same file, so its full name must equal the plain one.
  r = Resolve(std::string(".") + PathSeparator + "sub" + PathSeparator + ".." + PathSeparator + relative);
  EXPECT_EQ(r.name, full) << "dot segments are normalised away";

  r = Resolve(relative, false);
  EXPECT_EQ(r.type, pthDos) << "the relative name itself opens";
  EXPECT_EQ(r.name, relative) << "without expansion the name is kept as given";
}

TEST(ResolvePath, EnvironmentReferencesResolveThroughTheEnvironment) {
  TTestFolder folder;
  const std::string full = folder.File("env.bin", "from env");
  SetEnvironment("QV_FILEACCESS_TEST_DIR", folder.Path());
  // The variable holds the test folder, so the expanded name is the full path written above.
  const TResolved r = Resolve(std::string("%QV_FILEACCESS_TEST_DIR%") + PathSeparator + "env.bin");
  EXPECT_EQ(r.type, pthDos);
  EXPECT_EQ(r.name, full);
  EXPECT_EQ(r.size, 8);

  const std::string unexpanded = std::string("%QV_FILEACCESS_TEST_DIR%") + PathSeparator + "env.bin";
  EXPECT_EQ(Resolve(unexpanded, false).type, pthUnknown) << "without expansion %NAME% is part of the name";
}

TEST(ResolvePath, PathsBeyondTwoHundredSixtyCharactersWork) {
  TTestFolder folder;
  std::string path = folder.Path();
  // Four 90-character levels, each made before the next, push the file's name past 360 characters.
  for (int i = 0; i < 4; ++i) {
    path += PathSeparator + std::string(90, static_cast<char>('a' + i));
    ASSERT_TRUE(MakeFolder(path)) << path.size();
  }
  const std::string name = path + PathSeparator + "deep.bin";
  ASSERT_GT(name.size(), 360u);
  ASSERT_TRUE(WriteTestFile(name, "deep file"));

  const TResolved r = Resolve(name);
  EXPECT_EQ(r.type, pthDos);
  EXPECT_EQ(r.name, name);
  EXPECT_EQ(r.size, 9);
  EXPECT_TRUE(FileExistsByName(name));
  TNxFileStream stream(name, fmOpenRead | fmShareDenyNone);
  ASSERT_TRUE(stream.IsOpen());
  EXPECT_EQ(stream.Size(), 9);
}

TEST(ResolvePath, SparseFileBeyondFourGiBReportsItsFullSize) {
  TTestFolder folder;
  // 4 GiB + 4097 does not fit in 32 bits, so a size kept in 32 bits would come out wrong.
  const std::int64_t size = (std::int64_t{4} << 30) + 4097;
  const std::string name = folder / "big.bin";
  ASSERT_TRUE(MakeSparseFile(name, size, "end"));
  EXPECT_EQ(FileSizeByName(name), size);
  EXPECT_EQ(Resolve(name).size, size);
}

TEST(ProgramFileName, NamesThisTestProgram) {
  const std::string name = ProgramFileName();
#ifdef _WIN32
  // ends_with is the C++20 member of std::string.
  EXPECT_TRUE(name.ends_with("\\fileaccess_tests.exe")) << name;
#else
  EXPECT_TRUE(name.ends_with("/fileaccess_tests")) << name;
#endif
  // The program's own file is found by name and is not empty.
  EXPECT_GT(FileSizeByName(name), 0);
}

TEST(FileExistsByName, FilesExistFoldersDoNot) {
  TTestFolder folder;
  EXPECT_TRUE(FileExistsByName(folder.File("x.txt", "x")));
  EXPECT_FALSE(FileExistsByName(folder.Path()));
  EXPECT_FALSE(FileExistsByName(folder / "y.txt"));
}

// Known names are replaced wherever they appear; an unknown name, a lone percent sign, blanks and
// the empty string come back as given.
TEST(ExpandEnvironment, ReplacesKnownNamesAndKeepsTheRest) {
  SetEnvironment("QV_FA_ONE", "first");
  SetEnvironment("QV_FA_TWO", "2nd");
  struct Row {
    std::string text, expected;
  };
  const Row rows[] = {
      {"%QV_FA_ONE%", "first"},
      {"a%QV_FA_ONE%b%QV_FA_TWO%c", "afirstb2ndc"},
      {"%QV_FA_UNKNOWN_NAME%\\x", "%QV_FA_UNKNOWN_NAME%\\x"},
      {"50% off", "50% off"},
      {"   ", "   "},
      {"", ""},
  };
  for (const Row& row : rows) EXPECT_EQ(ExpandEnvironment(row.text), row.expected) << row.text;
}

}  // namespace
