// Translating native names into drive-letter paths over a given volume list.

#include <gtest/gtest.h>

#include "NxLib.NT.FileSystem.h"
#include "NxLib.Processes.h"
#include "TestFiles.h"
#include "uCommonUtils.h"

namespace {

TNxDriveList SampleDrives() {
  return TNxDriveList({
      {"\\Device\\HarddiskVolume1", "Volume{1}", {"C:\\", "D:\\mnt\\one\\"}},
      {"\\Device\\HarddiskVolume10", "Volume{10}", {"E:\\"}},
      {"\\Device\\HarddiskVolume3", "Volume{3}", {"F:\\mounted"}},  // a mount path without its backslash
      {"\\Device\\HarddiskVolume4", "Volume{4}", {}},
  });
}

TEST(DriveList, VolumeDeviceNamesBecomePathsUnderTheFirstMountPath) {
  const TNxDriveList drives = SampleDrives();
  struct Row {
    std::string name, expected;
  };
  const Row rows[] = {
      {"\\Device\\HarddiskVolume1\\Windows\\notepad.exe", "C:\\Windows\\notepad.exe"},
      {"\\device\\harddiskvolume1\\x", "C:\\x"},  // device names compare without case
      {"\\Device\\HarddiskVolume10\\data\\f.bin", "E:\\data\\f.bin"},  // volume 1 must not claim volume 10
      {"\\Device\\HarddiskVolume1", "C:\\"},
      {"\\Device\\HarddiskVolume3\\x", "F:\\mounted\\x"},
      {"\\Device\\HarddiskVolume3", "F:\\mounted\\"},
      {"\\Device\\HarddiskVolume4\\orphan", "\\orphan"},  // no mount path: the rest alone
      {"\\Device\\HarddiskVolume100\\x", "\\Device\\HarddiskVolume100\\x"},
      {"\\Device\\HarddiskVolume1x\\y", "\\Device\\HarddiskVolume1x\\y"},
      {"", ""},
  };
  for (const Row& r : rows) EXPECT_EQ(drives.TranslateNTFilename(r.name), r.expected) << r.name;
}

TEST(DriveList, ProcessImagePathsKeepTheirDevicePathWithoutARoot) {
  const TNxDriveList drives = SampleDrives();
  struct Row {
    std::string name, expected;
  };
  const Row rows[] = {
      {"\\Device\\HarddiskVolume1\\Windows\\notepad.exe", "C:\\Windows\\notepad.exe"},
      {"\\Device\\HarddiskVolume3\\x.exe", "F:\\mounted\\x.exe"},
      // No mount path: "\\orphan.exe" would name a file on the current drive.
      {"\\Device\\HarddiskVolume4\\orphan.exe", "\\Device\\HarddiskVolume4\\orphan.exe"},
      {"\\Device\\Mup\\server\\share\\a.exe", "\\Device\\Mup\\server\\share\\a.exe"},
      {"\\??\\UNC\\server\\share\\a.exe", "\\\\server\\share\\a.exe"},
      {"\\??\\C:\\a.exe", "C:\\a.exe"},
      {"", ""},
  };
  for (const Row& r : rows) EXPECT_EQ(TranslateImageDevicePath(r.name, &drives), r.expected) << r.name;
  EXPECT_EQ(TranslateImageDevicePath("\\Device\\HarddiskVolume1\\a.exe", nullptr), "\\Device\\HarddiskVolume1\\a.exe");
}

TEST(DriveList, NamespacePrefixesAreStrippedWhenNoVolumeMatches) {
  const TNxDriveList drives = SampleDrives();
#ifndef _WIN32
  SetEnvironment("SystemRoot", "C:\\Windows");  // Windows has its own
#endif
  const std::string systemRoot = ExpandEnvironment("%SystemRoot%");
  struct Row {
    std::string name, expected;
  };
  const Row rows[] = {
      {"\\??\\C:\\data\\file.txt", "C:\\data\\file.txt"},
      {"\\??\\UNC\\server\\share\\f.txt", "\\\\server\\share\\f.txt"},
      {"\\DosDevice\\C:\\x", "C:\\x"},
      {"\\SystemRoot\\System32\\ntdll.dll", systemRoot + "\\System32\\ntdll.dll"},
      {"\\systemroot\\x", systemRoot + "\\x"},
      {"\\SystemRootX\\y", "\\SystemRootX\\y"},  // a longer name is not the SystemRoot link
      {"\\??\\", "\\??\\"},
      {"\\??\\c:", "c:"},
      {"\\DOSDEVICE\\C:\\x", "\\DOSDEVICE\\C:\\x"},  // namespace prefixes are exact in case
      {"C:\\plain", "C:\\plain"},
  };
  for (const Row& r : rows) EXPECT_EQ(drives.TranslateNTFilename(r.name), r.expected) << r.name;
}

}  // namespace
