// POSIX-only behaviour: no native NT names, backslashes from Windows lists, files that
// only root may read, and special files that must neither block nor pass for files.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "NxLib.FileMapping.h"
#include "NxLib.NT.FileSystem.h"
#include "NxLib.Stream.h"
#include "TestFiles.h"
#include "uCommonUtils.h"

namespace {

// On POSIX the NT calls find nothing for any name, plain or NT-prefixed: sizes are -1, the
// geometry call fails without touching its output, and the NT stream never opens.
TEST(PosixNtNames, NativeNamesDoNotExistHere) {
  TTestFolder folder;
  const std::string file = folder.File("f.bin", "abc");
  for (const std::string& name : {file, "\\??\\" + file, std::string("\\Device\\HarddiskVolume1\\x")}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(NtPathExists(name, false));
    EXPECT_FALSE(NtPathExists(name, true));
    EXPECT_FALSE(NtIsDirectory(name));
    EXPECT_EQ(NtFileSize(name), -1);
    std::int64_t size = 4;
    EXPECT_FALSE(NtDiskGeometrySize(name, size));
    EXPECT_EQ(size, 4);
    TNxNTFileStream stream(name, NT_SYNCHRONIZE | NT_FILE_READ_DATA, NT_FILE_SHARE_READ, 0);
    EXPECT_FALSE(stream.IsOpen());
    EXPECT_EQ(stream.Size(), -1);
  }
  // The drive list has no volumes here, and even a valid descriptor gets no NT size.
  EXPECT_TRUE(TNxDriveList().Volumes().empty());
  TNxFileStream open(file, fmOpenRead);
  EXPECT_EQ(NtFileSizeByHandle(open.Handle()), -1);
}

// Descriptor 0 is free whenever standard input was closed; a file opened then gets it.
TEST(PosixStreams, DescriptorZeroIsAnOpenFile) {
  TTestFolder folder;
  const std::string file = folder.File("zero.bin", "abc");
  // Standard input is saved so it can be put back; closing descriptor 0 makes it the lowest free
  // one.
  const int savedInput = ::dup(0);
  ::close(0);
  {
    TNxFileStream stream(file, fmOpenRead);
    // The stream's file takes the freed descriptor 0, which it must treat as an open handle, not
    // as an error value.
    EXPECT_EQ(stream.Handle(), 0);
    EXPECT_TRUE(stream.IsOpen());
    EXPECT_EQ(stream.Size(), 3);
    char buffer[4] = {};
    EXPECT_EQ(stream.Read(buffer, 4), 3);
  }
  // Checked after the stream's destructor and before standard input is put back, so it shows
  // whether the stream itself closed descriptor 0.
  const bool closed = ::fcntl(0, F_GETFD) < 0;
  if (savedInput >= 0) {
    ::dup2(savedInput, 0);
    ::close(savedInput);
  }
  EXPECT_TRUE(closed) << "the stream left descriptor 0 open";
}

TEST(PosixNames, ABackslashIsPartOfAName) {
  // "sub\win.bin" is one file beside the folder "sub" and its "win.bin": the file layer
  // takes names as they are (lists from Windows are turned into POSIX names when read).
  TTestFolder folder;
  ASSERT_TRUE(MakeFolder(folder / "sub"));
  const std::string inFolder = folder.File("sub/win.bin", "in the folder");
  // The backslashed name holds "one name", 8 bytes, and the file in the folder holds "in the
  // folder", 13 bytes, so each size shows which file was reached.
  const std::string backslashed = folder.File("sub\\win.bin", "one name");

  EXPECT_EQ(FileSizeByName(backslashed), 8);
  EXPECT_EQ(FileSizeByName(inFolder), 13);
  EXPECT_TRUE(FileExistsByName(backslashed));
  TNxFileStream stream(backslashed, fmOpenRead);
  EXPECT_TRUE(stream.IsOpen());
  EXPECT_EQ(stream.Size(), 8);
  std::string full;
  std::int64_t size = -2;
  // The backslash is not turned into a separator, so the full name stays the one-name file's.
  EXPECT_EQ(ResolvePath(backslashed, true, full, size), pthDos);
  EXPECT_EQ(full, backslashed);
  EXPECT_EQ(size, 8);

  TFolderRestorer restore;
  ASSERT_TRUE(ChangeFolder(folder.Path()));
  // The working folder is now the test folder, so relative names resolve against it and the
  // backslashed name still picks the one-name file.
  EXPECT_EQ(ResolvePath("sub\\win.bin", true, full, size), pthDos);
  EXPECT_EQ(full, backslashed);
  EXPECT_EQ(ResolvePath("sub/win.bin", true, full, size), pthDos);
  EXPECT_EQ(full, inFolder);
  EXPECT_EQ(ResolvePath("sub\\other.bin", true, full, size), pthUnknown);
}

// %HOME% expands from the environment, while an unset name and an empty %% are kept as written.
TEST(PosixNames, HomeAndOtherVariablesExpand) {
  const char* home = std::getenv("HOME");
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(ExpandEnvironment("%HOME%/x"), std::string(home) + "/x");
  unsetenv("QV_FA_SURELY_UNSET");
  EXPECT_EQ(ExpandEnvironment("%QV_FA_SURELY_UNSET%/x"), "%QV_FA_SURELY_UNSET%/x");
  EXPECT_EQ(ExpandEnvironment("%%/x"), "%%/x");
}

TEST(PosixNames, SystemRootStaysWhereNoSuchVariableExists) {
  // The value is copied before unsetenv because the pointer from getenv may not survive the
  // change.
  const char* saved = std::getenv("SystemRoot");
  const std::string savedValue = saved ? saved : "";
  unsetenv("SystemRoot");
  // With no SystemRoot variable, the NT prefix is returned unchanged.
  EXPECT_EQ(TNxDriveList().TranslateNTFilename("\\SystemRoot\\x"), "\\SystemRoot\\x");
  if (saved) setenv("SystemRoot", savedValue.c_str(), 1);
}

TEST(PosixAccess, CreatedFilesGetTheGivenRightsOrReadableDefaults) {
  TTestFolder folder;
  // A mask of 022 makes the expected modes independent of the runner's mask; rights 0 yield 0644
  // and nonzero rights come out as given.
  const mode_t savedMask = umask(022);
  struct Row {
    std::uint32_t rights;
    mode_t expected;
  };
  for (const Row r : {Row{0, 0644}, Row{0600, 0600}, Row{0640, 0640}}) {
    const std::string name = folder / ("rights" + std::to_string(r.rights));
    { TNxFileStream created(name, fmCreate, r.rights); }
    struct stat st {};
    ASSERT_EQ(stat(name.c_str(), &st), 0);
    // & 0777 drops the file type bits and keeps only the permission bits.
    EXPECT_EQ(st.st_mode & 0777, r.expected) << "rights " << r.rights;
  }
  umask(savedMask);
}

// Runs as the unprivileged user "nobody" while it lives; root reads everything.
class TUnprivileged {
 public:
  // Active only when running as root and the change of effective user succeeds; otherwise nothing
  // changes and the destructor does nothing.
  TUnprivileged() : FActive(geteuid() == 0 && seteuid(65534) == 0) {}
  ~TUnprivileged() {
    // Aborts if root cannot be regained, since every later test would otherwise run unprivileged.
    if (FActive && seteuid(0) != 0) std::abort();
  }
  bool Active() const { return FActive; }

 private:
  bool FActive;
};

TEST(PosixAccess, UnreadableFileIsSizedButDoesNotOpen) {
  TTestFolder folder;
  // The folder gets 0755 so the unprivileged user can still look up entries in it, while the
  // file's mode 0 leaves nobody but root able to open it.
  ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
  const std::string name = folder.File("secret.bin", "0123456789");
  ASSERT_EQ(chmod(name.c_str(), 0), 0);

  if (geteuid() == 0) {
    TNxFileStream asRoot(name, fmOpenRead);
    EXPECT_TRUE(asRoot.IsOpen()) << "root passes permission checks";
  }
  TUnprivileged nobody;
  // Skips only when root could not drop privileges; a run that is not root goes on as it is,
  // already unprivileged.
  if (geteuid() == 0 && !nobody.Active()) GTEST_SKIP() << "cannot drop privileges";
  TNxFileStream stream(name, fmOpenRead);
  EXPECT_FALSE(stream.IsOpen());
  EXPECT_EQ(stream.Size(), -1);
  // stat needs search rights on the folder only, not read rights on the file, so the size and
  // existence still come through.
  EXPECT_EQ(FileSizeByName(name), 10) << "the size needs no read permission";
  EXPECT_TRUE(FileExistsByName(name));
  std::string full;
  std::int64_t size = -2;
  EXPECT_EQ(ResolvePath(name, true, full, size), pthDos);
  EXPECT_EQ(size, 10);
  const auto mapped = std::make_shared<TNxFileHandle>(name, NX_GENERIC_READ, 0, NX_OPEN_EXISTING, 0);
  EXPECT_FALSE(mapped->IsHandleValid());
}

// /dev/null, /dev/zero and a FIFO are neither sized nor resolved; geometry fails and leaves its
// output alone, while ResolvePath sets the size to -1.
TEST(PosixSpecialFiles, DevicesAndPipesAreNotFilesAndNeverBlock) {
  TTestFolder folder;
  const std::string fifo = folder / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& name : {std::string("/dev/null"), std::string("/dev/zero"), fifo}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(FileSizeByName(name), -1);
    std::int64_t size = 3;
    EXPECT_FALSE(DiskGeometrySizeByName(name, size));
    EXPECT_EQ(size, 3);
    std::string full;
    EXPECT_EQ(ResolvePath(name, true, full, size), pthUnknown);
    EXPECT_EQ(size, -1);
  }
  TNxFileStream pipe(fifo, fmOpenRead);  // would wait for a writer if opened blocking
  ASSERT_TRUE(pipe.IsOpen());
  char c;
  // With no writer attached, a read from the FIFO returns 0 at once as end of data.
  EXPECT_EQ(pipe.Read(&c, 1), 0) << "no writer: the end at once";
  EXPECT_EQ(pipe.Size(), -1);
}

TEST(PosixSpecialFiles, BlockDevicesAreSizedByTheKernel) {
  struct stat st {};
  const std::string device = "/dev/loop0";
  // Skips unless loop0 exists as a block device; the sysfs size counts 512-byte sectors, e.g. 2048
  // sectors make 1048576 bytes.
  if (stat(device.c_str(), &st) != 0 || !S_ISBLK(st.st_mode)) GTEST_SKIP() << "no block device to size";
  std::ifstream sectors("/sys/class/block/loop0/size");
  std::int64_t count = -1;
  if (!(sectors >> count)) GTEST_SKIP() << "the kernel does not tell the size";
  std::int64_t size = -1;
  ASSERT_TRUE(DiskGeometrySizeByName(device, size));
  EXPECT_EQ(size, count * 512);
  EXPECT_EQ(FileSizeByName(device), count * 512);
  TNxFileStream stream(device, fmOpenRead);
  ASSERT_TRUE(stream.IsOpen());
  EXPECT_EQ(stream.Size(), count * 512);
  std::int64_t byHandle = -1;
  // Sizing by the open descriptor gives the same byte count as sizing by name.
  EXPECT_TRUE(DiskGeometrySize(stream.Handle(), byHandle));
  EXPECT_EQ(byHandle, count * 512);
}

}  // namespace
