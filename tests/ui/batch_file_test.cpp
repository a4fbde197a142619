/*
 * Tests reading a batch file of paths and choosing which batch files may be deleted. Encoded turns
 * UTF-8 text into bytes of the given encoding, with or without a byte order mark. Read parses
 * those bytes as a batch file in the folder /batch under POSIX rules, so each case compares
 * resolved paths. The deletion cases require a name made of a GUID plus .tmp lying directly in the
 * temp folder. Letter case is ignored under Windows rules but not under POSIX rules.
 */
#include <gtest/gtest.h>

#include "NxLib.Unicode.h"
#include "uBatchFile.h"

namespace {

TNxBytes Encoded(std::string_view AText, TTextEncoding AEncoding, bool AMark) {
  return TNxTextEncoding(AEncoding, AMark).GetBytes(AText);
}

std::vector<std::string> Read(const TNxBytes& ABytes) { return ReadBatchFileLines(ABytes, "/batch", psPosix); }

}  // namespace

TEST(BatchFile, EveryEncodingByItsMarkAndAnsiWithoutOne) {
  const std::string text = "/a/\xC3\xA4.txt\n/b/\xE2\x82\xAC\n";
  const std::vector<std::string> expected = {"/a/\xC3\xA4.txt", "/b/\xE2\x82\xAC"};
  for (TTextEncoding e : {teUTF16LE, teUTF16BE, teUTF8}) EXPECT_EQ(Read(Encoded(text, e, true)), expected);
  // Without a mark the bytes are ANSI, even when they would pass as UTF-8 (the code page
  // differs between systems, so the expected names come from it).
  const TNxBytes ansi = Encoded(text, teANSI, false);
  // Both sides read ANSI bytes, so the result depends only on the code page, not on the expected
  // UTF-8 names.
  EXPECT_EQ(Read(ansi), Read(Encoded(AnsiToUtf8(std::string(ansi.begin(), ansi.end())), teUTF8, true)));
  const TNxBytes utf8 = Encoded(text, teUTF8, false);
  EXPECT_EQ(Read(utf8), Read(Encoded(AnsiToUtf8(std::string(utf8.begin(), utf8.end())), teUTF8, true)));
  // Unmarked UTF-8 bytes are also read as ANSI, so the non-ASCII names differ from their UTF-8
  // form.
  EXPECT_NE(Read(utf8), expected);
}

TEST(BatchFile, LineEndsQuotesEmptyLinesAndRelativeNames) {
  struct Case {
    std::string Text;
    std::vector<std::string> Paths;
  };
  // CR LF, a lone CR and LF each end a line, and a last line needs no line end. Empty lines and ""
  // are dropped. A line wholly in quotes loses them, while an unmatched quote stays literal and
  // the line is joined to /batch. Relative names such as ./g are joined without normalizing.
  const Case cases[] = {
      {"/x\r\n/y\r/z\n/w", {"/x", "/y", "/z", "/w"}},
      {"\n\r\n\"\"\n/x\n\n", {"/x"}},
      {"\"/with blank\"\n\"/half\n\"\n", {"/with blank", "/batch/\"/half", "/batch/\""}},
      {"rel.txt\nsub/f\n./g\n", {"/batch/rel.txt", "/batch/sub/f", "/batch/./g"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(Encoded(c.Text, teUTF16LE, true)), c.Paths) << c.Text;
}

TEST(BatchFile, WindowsLinesResolveAgainstTheBatchFolder) {
  // Under Windows rules a leading backslash keeps only the drive of the batch folder, and a name
  // with its own drive stays as it is.
  const TNxBytes bytes = Encoded("a.txt\n\\root.txt\nD:\\abs\n", teUTF16LE, true);
  EXPECT_EQ(ReadBatchFileLines(bytes, R"(C:\Temp)", psWindows),
            (std::vector<std::string>{R"(C:\Temp\a.txt)", R"(C:\root.txt)", R"(D:\abs)"}));
}

TEST(BatchFile, OnlyGuidNamedFilesInTheTempFolderMayBeDeleted) {
  const std::string guid = "0F3A6B21-5D4C-4E97-8B1A-0C72E9D4B56E";
  struct Case {
    std::string Name;
    bool Deletable;
  };
  const Case cases[] = {
      {R"(C:\Users\me\Temp\)" + guid + ".tmp", true},
      {R"(c:\users\ME\temp\)" + guid + ".TMP", true},
      {R"(C:\Users\me\Temp\0f3a6b21-5d4c-4e97-8b1a-0c72e9d4b56e.tmp)", true},
      {R"(C:\Users\me\Temp\{)" + guid + "}.tmp", false},
      {R"(C:\Users\me\Temp\)" + guid + ".txt", false},
      {R"(C:\Users\me\Temp\)" + guid + ".tmp.lnk", false},
      {R"(C:\Users\me\Temp\0F3A6B21-5D4C-4E97-8B1A-0C72E9D4B56G.tmp)", false},
      {R"(C:\Users\me\Temp\0F3A6B215D4C-4E97-8B1A-0C72E9D4B56E-.tmp)", false},
      {R"(C:\Users\me\Temp\sub\)" + guid + ".tmp", false},
      {R"(C:\Users\me\Temp\..\)" + guid + ".tmp", false},
      {R"(C:\Users\me\Documents\)" + guid + ".tmp", false},
      {R"(C:\Users\me\report.txt)", false},
      {guid + ".tmp", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsDeletableBatchFile(c.Name, R"(C:\Users\me\Temp\)", psWindows), c.Deletable) << c.Name;
  EXPECT_TRUE(IsDeletableBatchFile("/tmp/" + guid + ".tmp", "/tmp", psPosix));
  // Under POSIX rules the comparison keeps letter case, and an empty temp folder allows nothing.
  EXPECT_FALSE(IsDeletableBatchFile("/TMP/" + guid + ".tmp", "/tmp", psPosix));
  EXPECT_FALSE(IsDeletableBatchFile("/tmp/" + guid + ".tmp", "", psPosix));
}
