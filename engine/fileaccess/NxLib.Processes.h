#pragma once
// The running processes: their identifiers and the files their images were loaded from.
// A 32-bit program on 64-bit Windows cannot ask a 64-bit process for its module path;
// its image file name, a native device path, is then turned into a drive-letter path
// with the drive list. Nothing here raises: failures give no identifiers or an empty path.

#include <cstdint>
#include <string>
#include <vector>

class TNxDriveList;

// Appends the identifier of every running process except 0 (the idle process); the
// number appended, 0 when no snapshot could be taken.
std::int32_t GetProcessIds(std::vector<std::uint32_t>& AList);

// The full path of the process's executable image, or empty when the process cannot be
// opened or asked (access denied, gone). ADriveList (may be null) translates device paths.
void GetProcessImagePath(std::uint32_t AProcessId, const TNxDriveList* ADriveList, std::string& APath);

// A device path as the image-file-name query gives it, in drive-letter form where the
// drive list gives one that starts at a drive or a network share; otherwise the device
// path itself, which still opens as a native name. A translation that lost its root
// (a volume without a mount point) names nothing and is never used.
std::string TranslateImageDevicePath(const std::string& ADevicePath, const TNxDriveList* ADriveList);
