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
      {"sub\\file.txt", "sub\\", "sub"},
      {"sub/deep/file.txt", "sub/deep/", "sub/deep"},
      {"mixed/sub\\file.txt", "mixed/sub\\", "mixed/sub"},
      {"folder\\", "folder\\", "folder"},
#ifdef _WIN32
      {"C:\\file.txt", "C:\\", "C:\\"},
      {"C:file.txt", "C:", "C:"},
      {"\\\\server\\share\\f.txt", "\\\\server\\share\\", "\\\\server\\share"},
#else
      {"/file.txt", "/", "/"},
      {"/tmp/a:b.sfv", "/tmp/", "/tmp"},  // a colon is part of a POSIX name
      {"a:b.sfv", "", ""},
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
#else
  EXPECT_EQ(SystemPathDelimiter, '/');
  EXPECT_EQ(SystemPathName("a\\b/c\\"), "a/b/c/");
  EXPECT_EQ(IncludeTrailingPathDelimiter("/data"), "/data/");
  EXPECT_EQ(IncludeTrailingPathDelimiter("..\\Data"), "../Data/");
#endif
}

}  // namespace
