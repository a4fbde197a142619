#pragma once
// Native NT names: existence, size and device geometry through ntdll (entry points
// looked up at run time), and the drive list that turns device names back into
// drive-letter paths. On POSIX there are no NT names: the queries fail and the drive
// list is empty.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "NxLib.Stream.h"

bool NtPathExists(const std::string& AName, bool AOpen);
bool NtIsDirectory(const std::string& AName);
std::int64_t NtFileSize(const std::string& AName);
std::int64_t NtFileSizeByHandle(TNxNativeHandle AHandle);
bool NtDiskGeometrySize(const std::string& AName, std::int64_t& ASize);
bool DiskGeometrySize(TNxNativeHandle AHandle, std::int64_t& ASize);

struct TNxVolumeNameInfo {
  std::string FDeviceName;         // \Device\HarddiskVolume3
  std::string FVolumeName;         // Volume{GUID}, without \\?\ and the trailing backslash
  std::vector<std::string> FPath;  // mount paths: C:\ and mount folders
};

class TNxDriveList {
 public:
  TNxDriveList() { Refresh(); }
  // A list with the given volumes instead of the system's, for callers that already
  // hold them (and for tests of the translation).
  explicit TNxDriveList(std::vector<TNxVolumeNameInfo> AVolumes) : FVolumeList(std::move(AVolumes)) {}
  void Refresh();
  // A device name matches only up to a backslash or the end of the name, so
  // \Device\HarddiskVolume1 never claims \Device\HarddiskVolume10\x.
  std::string TranslateNTFilename(const std::string& AFilename) const;
  const std::vector<TNxVolumeNameInfo>& Volumes() const { return FVolumeList; }

 private:
  std::vector<TNxVolumeNameInfo> FVolumeList;
};
