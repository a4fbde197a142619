// POSIX has no native NT names: every query fails and the volume list is empty. The
// one meaningful piece is the size of a block device behind a descriptor.

#include "NxLib.NT.FileSystem.h"

#include <cstdint>

#include "uPosixFile.h"

bool NtPathExists(const std::string&, bool) { return false; }
bool NtIsDirectory(const std::string&) { return false; }
std::int64_t NtFileSize(const std::string&) { return -1; }
std::int64_t NtFileSizeByHandle(TNxNativeHandle) { return -1; }
bool NtDiskGeometrySize(const std::string&, std::int64_t&) { return false; }

bool DiskGeometrySize(TNxNativeHandle AHandle, std::int64_t& ASize) {
  if (AHandle < 0 || AHandle > INT32_MAX) return false;
  return BlockDeviceSize(static_cast<int>(AHandle), ASize);
}

void TNxDriveList::Refresh() { FVolumeList.clear(); }
