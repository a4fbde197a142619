/*
 * Keeps a device path's drive-letter translation only when that translation is rooted.
 */
#include "NxLib.Processes.h"

#include "NxLib.NT.FileSystem.h"

namespace {

// "C:\..." or "\\server\share\...".
bool HasRoot(const std::string& APath) {
  const bool drive = APath.size() >= 3 && ((APath[0] >= 'A' && APath[0] <= 'Z') || (APath[0] >= 'a' && APath[0] <= 'z')) &&
                     APath[1] == ':' && APath[2] == '\\';
  // A leading "\\?" or "\\." is a device namespace, not a network share.
  const bool share = APath.size() > 2 && APath[0] == '\\' && APath[1] == '\\' && APath[2] != '?' && APath[2] != '.';
  return drive || share;
}

}  // namespace

std::string TranslateImageDevicePath(const std::string& ADevicePath, const TNxDriveList* ADriveList) {
  if (!ADriveList || ADevicePath.empty()) return ADevicePath;
  std::string translated = ADriveList->TranslateNTFilename(ADevicePath);
  // A volume with no mount path leaves "\x.exe", which has no root, so the device path is
  // returned.
  return HasRoot(translated) ? translated : ADevicePath;
}
