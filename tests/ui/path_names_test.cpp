/*
 * Combining, splitting and absolute-name checks under Windows rules and POSIX rules, plus the
 * conversion of NT names to Win32 names.
 */
#include <gtest/gtest.h>

#include "uPathNames.h"

TEST(PathNames, WindowsNames) {
  struct Case {
    std::string Folder, Name, Combined;
  };
  // An absolute name replaces the folder, "\x" takes the folder's drive or share root, "c:x" on
  // the folder's drive (matched without case) goes under the folder, and "D:x" on another drive
  // ends up at D:\x.
  const Case cases[] = {
      {R"(C:\work)", "a.txt", R"(C:\work\a.txt)"},
      {R"(C:\work\)", R"(sub\a.txt)", R"(C:\work\sub\a.txt)"},
      {R"(C:\work)", R"(D:\x)", R"(D:\x)"},
      {R"(C:\work)", "D:/x", "D:/x"},
      {R"(C:\work)", R"(\\srv\share\x)", R"(\\srv\share\x)"},
      {R"(C:\work)", R"(\x)", R"(C:\x)"},
      {R"(\\srv\share\work)", R"(\x)", R"(\\srv\share\x)"},
      {R"(C:\work)", "c:x", R"(C:\work\x)"},
      {R"(C:\work)", "D:x", R"(D:\x)"},
      {R"(C:\work)", "-hash", R"(C:\work\-hash)"},
  };
  for (const Case& c : cases) EXPECT_EQ(CombinePathName(c.Folder, c.Name, psWindows), c.Combined) << c.Name;

  EXPECT_EQ(ExtractFolderName(R"(C:\T\x.tmp)", psWindows), R"(C:\T)");
  EXPECT_EQ(ExtractFolderName(R"(C:\x.tmp)", psWindows), R"(C:\)");
  EXPECT_EQ(ExtractFolderName(R"(\\srv\share\x.tmp)", psWindows), R"(\\srv\share\)");
  EXPECT_EQ(ExtractFolderName("x.tmp", psWindows), "");
  EXPECT_EQ(ExtractFileNamePart(R"(C:\T\x.tmp)", psWindows), "x.tmp");
  EXPECT_EQ(ExtractFileNamePart("C:x.tmp", psWindows), "x.tmp");
  EXPECT_FALSE(IsAbsolutePathName("C:x", psWindows));
  EXPECT_FALSE(IsAbsolutePathName(R"(\x)", psWindows));
}

TEST(PathNames, NtNamesInTheirWin32Form) {
  EXPECT_EQ(Win32NameOfNtName("\\??\\C:\\dir"), "\\\\?\\C:\\dir");
  EXPECT_EQ(Win32NameOfNtName("\\??\\UNC\\srv\\share"), "\\\\?\\UNC\\srv\\share");
  EXPECT_EQ(Win32NameOfNtName("C:\\dir"), "C:\\dir");
  EXPECT_EQ(Win32NameOfNtName("\\\\?\\C:\\dir"), "\\\\?\\C:\\dir");
}

TEST(PathNames, PosixNames) {
  EXPECT_EQ(CombinePathName("/w", "a/b", psPosix), "/w/a/b");
  EXPECT_EQ(CombinePathName("/", "a", psPosix), "/a");
  EXPECT_EQ(CombinePathName("/w", "/a", psPosix), "/a");
  // Under POSIX rules a drive letter and backslashes are ordinary characters, so the name stays
  // relative.
  EXPECT_EQ(CombinePathName("/w", R"(C:\a)", psPosix), R"(/w/C:\a)");
  EXPECT_EQ(ExtractFolderName("/t/x.tmp", psPosix), "/t");
  EXPECT_EQ(ExtractFolderName("/x.tmp", psPosix), "/");
  EXPECT_EQ(ExtractFileNamePart(R"(/t/a\b)", psPosix), R"(a\b)");
}
