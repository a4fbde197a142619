// Native NT names (\??\C:\...) through ntdll, device names translated with the system's
// own drive list, and disk geometry. Wine cannot open \Device\HarddiskVolumeN names, so
// those are only translated here, never opened.

#include <gtest/gtest.h>
#include <windows.h>

#include "NxLib.NT.FileSystem.h"
#include "NxLib.Stream.h"
#include "TestFiles.h"
#include "uCommonUtils.h"

namespace {

std::string NtName(const std::string& APath) { return "\\??\\" + APath; }

// Asks only for data reads, lets others read and write, and uses synchronous I/O. The
// non-directory flag makes an open of a folder fail.
TNxNTFileStream OpenNt(const std::string& AName) {
  return TNxNTFileStream(AName, NT_SYNCHRONIZE | NT_FILE_READ_DATA, NT_FILE_SHARE_READ | NT_FILE_SHARE_WRITE,
                         NT_FILE_SYNCHRONOUS_IO_NONALERT | NT_FILE_NON_DIRECTORY_FILE);
}

TEST(NtNames, ExistingFileResolvesToTheNativePathWithItsSize) {
  TTestFolder folder;
  const std::string path = folder.File("nt.bin", PatternBytes<std::string>(300));
  const std::string name = NtName(path);
  EXPECT_TRUE(NtPathExists(name, false));
  // The locked-file test in win32_files_test expects the two flag values to differ when another
  // handle holds the file exclusively. Here, with nothing holding the file, both hold.
  EXPECT_TRUE(NtPathExists(name, true));
  EXPECT_FALSE(NtIsDirectory(name));
  EXPECT_TRUE(NtIsDirectory(NtName(folder.Path())));
  EXPECT_EQ(NtFileSize(name), 300);
  EXPECT_EQ(NtFileSize(NtName(folder.Path())), -1) << "a folder has no file size";

  std::string full;
  // Preset to -2 so the checks below show that ResolvePath wrote the size.
  std::int64_t size = -2;
  EXPECT_EQ(ResolvePath(name, true, full, size), pthNT);
  EXPECT_EQ(full, name) << "a native name is kept exactly as given";
  EXPECT_EQ(size, 300);
  EXPECT_EQ(GetPathTypeAndSize(name, size), pthNT);
  EXPECT_EQ(size, 300);

  // The same file given by its drive name is reported as pthDos, and the name comes back
  // unchanged.
  EXPECT_EQ(ResolvePath(path, true, full, size), pthDos) << "the same file by its drive path";
  EXPECT_EQ(full, path);
}

TEST(NtNames, MissingAndMalformedNamesFailEverywhere) {
  TTestFolder folder;
  // Every row must fail in every query and in the stream below.
  const std::string rows[] = {
      NtName(folder / "missing.bin"),
      "\\??\\" + std::string(40000, 'x'),  // beyond what a counted string can hold
      "",
      "relative\\name",
      folder / "missing.bin",  // a drive path is no native name
  };
  for (const std::string& name : rows) {
    SCOPED_TRACE(name.substr(0, 80));
    EXPECT_FALSE(NtPathExists(name, false));
    EXPECT_FALSE(NtPathExists(name, true));
    EXPECT_FALSE(NtIsDirectory(name));
    EXPECT_EQ(NtFileSize(name), -1);
    // Preset to 5 so the check can show that a failed geometry query leaves the size untouched.
    std::int64_t size = 5;
    EXPECT_FALSE(NtDiskGeometrySize(name, size));
    EXPECT_EQ(size, 5);
    // A stream that failed to open still answers Read with 0, Seek with 0 and Size with -1.
    TNxNTFileStream stream = OpenNt(name);
    EXPECT_FALSE(stream.IsOpen());
    char c;
    EXPECT_EQ(stream.Read(&c, 1), 0);
    EXPECT_EQ(stream.Seek(0, soEnd), 0);
    EXPECT_EQ(stream.Size(), -1);
  }
  std::string full;
  std::int64_t size = -2;
  // A missing native name resolves to pthUnknown, the name is passed back as given, and the size
  // becomes -1.
  EXPECT_EQ(ResolvePath(rows[0], true, full, size), pthUnknown);
  EXPECT_EQ(full, rows[0]);
  EXPECT_EQ(size, -1);
}

TEST(NtFileStream, SeeksAndReadsThroughTheNativeApi) {
  TTestFolder folder;
  const std::string bytes = PatternBytes<std::string>(5000);
  TNxNTFileStream stream = OpenNt(NtName(folder.File("read.bin", bytes)));
  ASSERT_TRUE(stream.IsOpen());
  EXPECT_EQ(stream.Size(), 5000);

  char buffer[16];
  // Trace: the read leaves the position at 16. The seek goes to 1000, the read to 1010, and the
  // seek 20 back to 990. After reading 5 bytes, the seek goes to 6 before the end, 4994.
  ASSERT_EQ(stream.Read(buffer, 16), 16);
  EXPECT_EQ(std::string(buffer, 16), bytes.substr(0, 16));
  EXPECT_EQ(stream.Seek(1000, soBeginning), 1000);
  ASSERT_EQ(stream.Read(buffer, 10), 10);
  EXPECT_EQ(std::string(buffer, 10), bytes.substr(1000, 10));
  EXPECT_EQ(stream.Seek(-20, soCurrent), 990);
  ASSERT_EQ(stream.Read(buffer, 5), 5);
  EXPECT_EQ(std::string(buffer, 5), bytes.substr(990, 5));
  EXPECT_EQ(stream.Seek(-6, soEnd), 4994);
  // Only 6 bytes are left, so asking for 16 is a short read that ends at 5000.
  EXPECT_EQ(stream.Read(buffer, 16), 6);
  EXPECT_EQ(std::string(buffer, 6), bytes.substr(4994));
  EXPECT_EQ(stream.Read(buffer, 16), 0) << "the end of the file reads as nothing";
  // The refused seek returns 0, yet the next line shows the position still at 5000. A return of 0
  // here does not mean the position moved to 0.
  EXPECT_EQ(stream.Seek(-1, soBeginning), 0) << "a negative position is refused";
  EXPECT_EQ(stream.Seek(0, soCurrent), 5000) << "and the position stays";
}

TEST(NtFileStream, SparseFileBeyondFourGiBHasItsFullSize) {
  TTestFolder folder;
  // (5 << 30) + 1 = 5368709121 bytes, above 2^32, so any 32-bit size would be truncated. The
  // single tail byte 'Z' sits at 5368709120.
  const std::int64_t size = (std::int64_t{5} << 30) + 1;
  const std::string path = folder / "big.bin";
  ASSERT_TRUE(MakeSparseFile(path, size, "Z"));
  EXPECT_EQ(NtFileSize(NtName(path)), size);
  TNxNTFileStream stream = OpenNt(NtName(path));
  EXPECT_EQ(stream.Size(), size);
  EXPECT_EQ(stream.Seek(-1, soEnd), size - 1);
  char c = 0;
  ASSERT_EQ(stream.Read(&c, 1), 1);
  EXPECT_EQ(c, 'Z');
}

TEST(DriveList, SystemVolumesTranslateBackToDrivePaths) {
  const TNxDriveList drives;
  const TNxVolumeNameInfo* systemDrive = nullptr;
  for (const TNxVolumeNameInfo& v : drives.Volumes())
    for (const std::string& p : v.FPath)
      if (p == "C:\\" || p == "c:\\") systemDrive = &v;
  ASSERT_NE(systemDrive, nullptr) << "C: is among the mounted volumes";
  EXPECT_EQ(systemDrive->FDeviceName.rfind("\\Device\\", 0), 0u) << systemDrive->FDeviceName;
  EXPECT_EQ(systemDrive->FVolumeName.rfind("Volume{", 0), 0u) << systemDrive->FVolumeName;
  // The volume name has no trailing backslash.
  EXPECT_NE(systemDrive->FVolumeName.back(), '\\');

  TTestFolder folder;
  const std::string path = folder.File("translated.bin", "1234567");
  ASSERT_EQ(path.substr(0, 3), "C:\\");
  // substr(2) keeps the path from its first backslash. For C:\t\f the device name becomes the
  // device name followed by \t\f. The expected result is the drive's first mount path followed by
  // substr(3), which is t\f.
  const std::string deviceName = systemDrive->FDeviceName + path.substr(2);
  EXPECT_EQ(drives.TranslateNTFilename(deviceName), systemDrive->FPath.front() + path.substr(3));
  EXPECT_EQ(drives.TranslateNTFilename(NtName(path)), path);

  const std::string windows = ExpandEnvironment("%SystemRoot%");
  // The \SystemRoot prefix is expected to expand to the value of %SystemRoot%.
  EXPECT_EQ(drives.TranslateNTFilename("\\SystemRoot\\system32"), windows + "\\system32");
  EXPECT_GE(FileSizeByName(drives.TranslateNTFilename("\\SystemRoot\\system32\\ntdll.dll")), 0);
}

TEST(DiskGeometry, PhysicalDriveAnswersWithASize) {
  const std::string drive = "\\\\.\\PhysicalDrive0";
  std::int64_t size = -1;
  ASSERT_TRUE(DiskGeometrySizeByName(drive, size));
  EXPECT_GT(size, 0);
  std::string full;
  std::int64_t resolved = -2;
  EXPECT_EQ(ResolvePath(drive, true, full, resolved), pthDos);
  EXPECT_EQ(full, drive);
  EXPECT_GT(resolved, 0);
  TNxFileStream stream(drive, fmOpenRead | fmShareDenyNone);
  // Opening the raw disk may be refused for lack of rights, so the size is checked only when the
  // open succeeded.
  if (stream.IsOpen()) {
    EXPECT_GT(stream.Size(), 0) << "a disk's stream is sized by its geometry";
  }
}

TEST(DiskGeometry, DevicesThatRefuseTheQueryGiveNoSize) {
  TTestFolder folder;
  // The NUL device, a plain file and a folder all refuse the geometry query. Each must leave the
  // preset 9 in place.
  const std::string rows[] = {"\\\\.\\NUL", folder.File("plain.bin", "x"), folder.Path()};
  for (const std::string& name : rows) {
    SCOPED_TRACE(name);
    std::int64_t size = 9;
    EXPECT_FALSE(DiskGeometrySizeByName(name, size));
    EXPECT_EQ(size, 9);
  }
  std::int64_t size = 9;
  EXPECT_FALSE(NtDiskGeometrySize("\\??\\NUL", size));
  // An invalid handle fails the query in the same way without touching the size.
  EXPECT_FALSE(DiskGeometrySize(InvalidNativeHandle, size));
  EXPECT_EQ(size, 9);
}

}  // namespace
