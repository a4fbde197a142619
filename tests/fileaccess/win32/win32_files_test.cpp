// Win32-only behaviour: the \\?\ form of long names, sharing between opens, locked
// files, %TEMP% and the WOW64 file-system redirection switch.

#include <gtest/gtest.h>
#include <windows.h>

#include "NxLib.NT.FileSystem.h"
#include "NxLib.Stream.h"
#include "TestFiles.h"
#include "uCommonUtils.h"
#include "win32/uWin32Path.h"

namespace {

TEST(Win32LongPath, DriveAndUncPathsGainThePrefixAfterNormalising) {
  // Relative names in the rows are expected to become absolute against this folder.
  const std::wstring cwd = Utf8ToWide(CurrentFolder());
  struct Row {
    std::string name;
    std::wstring expected;
  };
  const Row rows[] = {
      {"C:\\data\\file.txt", L"\\\\?\\C:\\data\\file.txt"},
      {"C:/data/./sub/../file.txt", L"\\\\?\\C:\\data\\file.txt"},
      {"\\\\server\\share\\dir\\f.txt", L"\\\\?\\UNC\\server\\share\\dir\\f.txt"},
      {"//server/share/f.txt", L"\\\\?\\UNC\\server\\share\\f.txt"},
      {"\\\\?\\C:\\kept\\..\\as\\is", L"\\\\?\\C:\\kept\\..\\as\\is"},
      {"\\\\.\\PhysicalDrive0", L"\\\\.\\PhysicalDrive0"},
      {"\\??\\C:\\native", L"\\??\\C:\\native"},
      {"relative.txt", L"\\\\?\\" + cwd + L"\\relative.txt"},
      {"C:\\\xC3\xA4\\\xE2\x82\xAC", L"\\\\?\\C:\\\u00E4\\\u20AC"},
      {"", L""},
  };
  for (const Row& r : rows) EXPECT_EQ(Win32LongPath(r.name), r.expected) << r.name;
  // 300 characters is beyond MAX_PATH (260), yet the name still gets the prefix. That prefix is
  // what lets such a name be opened at all.
  EXPECT_EQ(Win32LongPath("C:\\" + std::string(300, 'a')), L"\\\\?\\C:\\" + std::wstring(300, L'a'));
  EXPECT_EQ(Win32LongPath("C:\\" + std::string(40000, 'a')), L"") << "beyond what the system takes";
}

// Drive paths are only made absolute: one on a mapped network drive stays on its drive
// (Wine maps no network drives, so that case rests on the code having no UNC step).
TEST(Win32Paths, ExpandPathMakesNamesAbsoluteAndKeepsTheirForm) {
  const std::string cwd = CurrentFolder();
  struct Row {
    std::string name;
    std::string expected;
  };
  // ExpandPath normalises like Win32LongPath but adds no prefix and converts to no other form. Z:
  // stays Z:, and a bare "\\" is returned as it is.
  const Row rows[] = {
      {"C:\\data\\sub\\..\\file.txt", "C:\\data\\file.txt"},
      {"Z:/data/./file.txt", "Z:\\data\\file.txt"},
      {"\\\\server\\share\\dir\\..\\f.txt", "\\\\server\\share\\f.txt"},
      {"\\\\", "\\\\"},
      {"relative.txt", cwd + "\\relative.txt"},
  };
  for (const Row& row : rows) EXPECT_EQ(ExpandPath(row.name), row.expected) << row.name;
}

TEST(Win32Sharing, ModeWordsDecideWhoElseMayOpen) {
  TTestFolder folder;
  const std::string name = folder.File("shared.bin", "shared");
  struct Row {
    std::uint16_t first, second;
    bool secondOpens;
  };
  // Each row opens a first stream and then tries a second open that should succeed or fail. With
  // DenyWrite held, a later read-only open works but a read-write open does not.
  const Row rows[] = {
      {fmOpenRead | fmShareDenyNone, fmOpenReadWrite | fmShareDenyNone, true},
      {fmOpenRead | fmShareDenyWrite, fmOpenRead | fmShareDenyNone, true},
      {fmOpenRead | fmShareDenyWrite, fmOpenReadWrite | fmShareDenyNone, false},
      {fmOpenRead | fmShareExclusive, fmOpenRead | fmShareDenyNone, false},
      {fmOpenRead, fmOpenRead | fmShareDenyNone, false},  // no share bits: nobody else
      {fmOpenReadWrite | fmShareDenyNone, fmOpenRead | fmShareDenyWrite, false},
      {fmCreate, fmOpenRead | fmShareDenyNone, false},
  };
  // Both streams live inside the loop body, so they are closed before the next row and the rows do
  // not affect each other.
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.first) + " then " + std::to_string(r.second));
    // The file is rewritten with its contents before the fmCreate row opens it.
    if (r.first == fmCreate) {
      ASSERT_TRUE(WriteTestFile(name, "shared"));
    }
    TNxFileStream first(name, r.first);
    ASSERT_TRUE(first.IsOpen());
    TNxFileStream second(name, r.second);
    EXPECT_EQ(second.IsOpen(), r.secondOpens);
  }
}

TEST(Win32Sharing, LockedFileIsSizedButCannotBeOpened) {
  TTestFolder folder;
  const std::string name = folder.File("locked.bin", "locked bytes");
  // Share mode 0 holds the file against every other open until the CloseHandle at the end.
  const HANDLE lock = CreateFileW(Win32LongPath(name).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);

  TNxFileStream stream(name, fmOpenRead | fmShareDenyNone);
  EXPECT_FALSE(stream.IsOpen());
  char c;
  EXPECT_EQ(stream.Read(&c, 1), 0);
  EXPECT_EQ(stream.Size(), -1);
  // The size is read from the folder entry, so it is still 12 ("locked bytes") while the file
  // cannot be opened.
  EXPECT_EQ(FileSizeByName(name), 12) << "the folder entry still tells the size";
  EXPECT_TRUE(FileExistsByName(name));
  std::string full;
  std::int64_t size = -2;
  EXPECT_EQ(ResolvePath(name, true, full, size), pthDos);
  EXPECT_EQ(size, 12);

  const std::string nt = "\\??\\" + name;
  EXPECT_TRUE(NtPathExists(nt, false));
  // The second flag is false while the file is held, unlike the first.
  EXPECT_FALSE(NtPathExists(nt, true));
  TNxNTFileStream ntStream(nt, NT_SYNCHRONIZE | NT_FILE_READ_DATA, NT_FILE_SHARE_READ | NT_FILE_SHARE_WRITE,
                           NT_FILE_SYNCHRONOUS_IO_NONALERT | NT_FILE_NON_DIRECTORY_FILE);
  EXPECT_FALSE(ntStream.IsOpen());
  // Releases the file before the test ends, so it is no longer held when the folder is removed.
  CloseHandle(lock);
}

TEST(Win32Paths, TempVariableResolvesThroughTheEnvironment) {
  TTestFolder folder;  // made inside %TEMP%
  const std::string full = folder.File("temp.bin", "in temp");
  std::string resolved;
  std::int64_t size = -2;
  // %TEMP% must expand to the folder the TTestFolder was made in. The size of 7 is the length of
  // "in temp".
  EXPECT_EQ(ResolvePath("%TEMP%\\" + folder.Leaf() + "\\temp.bin", true, resolved, size), pthDos);
  EXPECT_EQ(resolved, full);
  EXPECT_EQ(size, 7);
}

TEST(Win32Paths, WildcardsNeverStandForAnotherFile) {
  TTestFolder folder;
  folder.File("only.txt", "12345");
  // Both patterns match only.txt, yet neither may be taken as its name, so both give -1.
  EXPECT_EQ(FileSizeByName(folder / "*.txt"), -1);
  EXPECT_EQ(FileSizeByName(folder / "only.tx?"), -1);
}

// The machine word of a PE image: 0x14C for i386, 0x8664 for x86-64.
unsigned MachineOf(const std::string& AName) {
  // Reads the 4-byte PE header offset stored at 0x3C, seeks there, checks for the "PE\0\0"
  // signature, then reads the 2-byte machine field that follows it. Any failed seek, short read or
  // wrong signature gives 0. The integers are read in the host's little-endian order.
  TNxFileStream stream(AName, fmOpenRead | fmShareDenyNone);
  std::uint32_t peOffset = 0;
  std::uint16_t machine = 0;
  char signature[4] = {};
  if (stream.Seek(0x3C, soBeginning) != 0x3C || stream.Read(&peOffset, 4) != 4) return 0;
  if (stream.Seek(peOffset, soBeginning) != peOffset || stream.Read(signature, 4) != 4) return 0;
  if (std::string(signature, 4) != std::string("PE\0\0", 4) || stream.Read(&machine, 2) != 2) return 0;
  return machine;
}

TEST(Wow64Redirection, GuardReachesTheSixtyFourBitSystemFolder) {
  BOOL wow64 = FALSE;
  // Only a WOW64 process sees system32 redirected, so other processes skip the test.
  if (!IsWow64Process(GetCurrentProcess(), &wow64) || !wow64)
    GTEST_SKIP() << "only a 32-bit process on 64-bit Windows is redirected";
  const std::string kernel = ExpandEnvironment("%SystemRoot%\\system32\\kernel32.dll");
  EXPECT_EQ(MachineOf(kernel), 0x14Cu) << "redirected to the 32-bit system folder";
  const std::int64_t redirectedSize = FileSizeByName(kernel);
  std::int64_t nativeSize = -1;
  {
    TNxWow64RedirectionGuard guard;
    EXPECT_EQ(MachineOf(kernel), 0x8664u);
    nativeSize = FileSizeByName(kernel);
  }
  EXPECT_EQ(MachineOf(kernel), 0x14Cu) << "the guard restores redirection when it ends";
  // The sizes must differ, or the ResolvePath check below could not tell the two files apart.
  ASSERT_NE(nativeSize, redirectedSize) << "the two kernel32.dll must differ for the next check";
  std::string full;
  std::int64_t size = -2;
  // No guard is in force here, so ResolvePath must get past the redirection on its own to report
  // the 64-bit size.
  EXPECT_EQ(ResolvePath(kernel, true, full, size), pthDos);
  EXPECT_EQ(size, nativeSize) << "resolution sees the 64-bit system folder";
}

TEST(Wow64Redirection, AnInnerGuardEndingLeavesTheOuterInForce) {
  BOOL wow64 = FALSE;
  if (!IsWow64Process(GetCurrentProcess(), &wow64) || !wow64)
    GTEST_SKIP() << "only a 32-bit process on 64-bit Windows is redirected";
  const std::string kernel = ExpandEnvironment("%SystemRoot%\\system32\\kernel32.dll");
  TNxWow64RedirectionGuard outer;
  { TNxWow64RedirectionGuard inner; }
  EXPECT_EQ(MachineOf(kernel), 0x8664u);
}

}  // namespace
