// The name helpers every layer shares: the folder part of a name, a trailing separator,
// and names in the system's form.

#include <gtest/gtest.h>

#include "NxLib.PathNames.h"

namespace {

struct TNameRow {
  const char* Name;
  const char* Path;  // ExtractFilePath
  const char* Dir;   // ExtractFileDir
};

TEST(PathNames, FolderPartOfAName) {
  const TNameRow rows[] = {
      {"", "", ""},
      {"file.txt", "", ""},
      {"sub/deep/file.txt", "sub/deep/", "sub/deep"},
#ifdef _WIN32
      {"sub\\file.txt", "sub\\", "sub"},
      {"mixed/sub\\file.txt", "mixed/sub\\", "mixed/sub"},
      {"folder\\", "folder\\", "folder"},
      {"C:\\file.txt", "C:\\", "C:\\"},
      {"C:file.txt", "C:", "C:"},
      {"\\\\server\\share\\f.txt", "\\\\server\\share\\", "\\\\server\\share"},
#else
      {"/file.txt", "/", "/"},
      {"/tmp/a:b.sfv", "/tmp/", "/tmp"},  // a colon is part of a POSIX name
      {"a:b.sfv", "", ""},
      // A backslash is part of a POSIX name.
      {"sub\\file.txt", "", ""},
      {"mixed/sub\\file.txt", "mixed/", "mixed"},
      {"folder\\", "", ""},
#endif
  };
  for (const TNameRow& row : rows) {
    EXPECT_EQ(ExtractFilePath(row.Name), row.Path) << row.Name;
    EXPECT_EQ(ExtractFileDir(row.Name), row.Dir) << row.Name;
  }
}

TEST(PathNames, SystemFormAndTrailingSeparator) {
  EXPECT_EQ(IncludeTrailingPathDelimiter(""), "");
  EXPECT_EQ(IncludeTrailingPathDelimiter("a/"), "a/");
#ifdef _WIN32
  EXPECT_EQ(SystemPathDelimiter, '\\');
  EXPECT_EQ(SystemPathName("a\\b/c"), "a\\b/c");
  EXPECT_EQ(IncludeTrailingPathDelimiter("C:\\data"), "C:\\data\\");
  EXPECT_EQ(IncludeTrailingPathDelimiter("C:\\data\\"), "C:\\data\\");
  EXPECT_TRUE(IsPathDelimiter('\\'));
  EXPECT_TRUE(IsPathDelimiter('/'));
#else
  EXPECT_EQ(SystemPathDelimiter, '/');
  EXPECT_EQ(SystemPathName("a\\b/c\\"), "a/b/c/");
  EXPECT_EQ(IncludeTrailingPathDelimiter("/data"), "/data/");
  // Names in Windows form are turned into the system's form by SystemPathName alone.
  EXPECT_EQ(IncludeTrailingPathDelimiter("..\\Data"), "..\\Data/");
  EXPECT_EQ(IncludeTrailingPathDelimiter(SystemPathName("..\\Data")), "../Data/");
  EXPECT_FALSE(IsPathDelimiter('\\'));
  EXPECT_TRUE(IsPathDelimiter('/'));
#endif
}

}  // namespace
