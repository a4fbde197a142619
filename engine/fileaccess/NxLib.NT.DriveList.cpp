// Turning native device names back into drive-letter paths. The volume list itself is
// read per platform (TNxDriveList::Refresh); the translation is the same everywhere.

#include <string_view>

#include "NxLib.NT.FileSystem.h"
#include "uCommonUtils.h"

namespace {

bool StartsWithTextAscii(std::string_view AText, std::string_view APrefix) {
  if (AText.size() < APrefix.size()) return false;
  for (std::size_t i = 0; i < APrefix.size(); ++i) {
    char a = AText[i], b = APrefix[i];
    if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 32);
    if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 32);
    if (a != b) return false;
  }
  return true;
}

// A prefix counts only when it ends at a separator or at the end of the name.
bool StartsWithComponents(std::string_view AText, std::string_view APrefix) {
  return !APrefix.empty() && StartsWithTextAscii(AText, APrefix) &&
         (AText.size() == APrefix.size() || AText[APrefix.size()] == '\\');
}

std::string UnderMountPath(std::string AMountPath, std::string_view ARest) {
  const bool restHasSeparator = !ARest.empty() && ARest.front() == '\\';
  if (restHasSeparator && !AMountPath.empty() && AMountPath.back() == '\\') AMountPath.pop_back();
  if (!restHasSeparator && (AMountPath.empty() || AMountPath.back() != '\\')) AMountPath += '\\';
  return AMountPath.append(ARest);
}

}  // namespace

std::string TNxDriveList::TranslateNTFilename(const std::string& AFilename) const {
  if (AFilename.empty()) return AFilename;
  const std::string_view name = AFilename;

  for (const TNxVolumeNameInfo& volume : FVolumeList) {
    if (!StartsWithComponents(name, volume.FDeviceName)) continue;
    const std::string_view rest = name.substr(volume.FDeviceName.size());
    if (volume.FPath.empty()) return std::string(rest);
    return UnderMountPath(volume.FPath.front(), rest);
  }

  constexpr std::string_view dosDevicesPrefix = "\\??\\";
  constexpr std::string_view uncPrefix = "\\??\\UNC\\";
  constexpr std::string_view dosDevicePrefix = "\\DosDevice\\";
  constexpr std::string_view systemRootPrefix = "\\SystemRoot";
  if (name.size() > uncPrefix.size() && name.starts_with(uncPrefix))
    return "\\\\" + std::string(name.substr(uncPrefix.size()));
  if (name.size() > dosDevicesPrefix.size() && name.starts_with(dosDevicesPrefix))
    return std::string(name.substr(dosDevicesPrefix.size()));
  if (name.size() > dosDevicePrefix.size() && name.starts_with(dosDevicePrefix))
    return std::string(name.substr(dosDevicePrefix.size()));
  if (name.size() > systemRootPrefix.size() && StartsWithComponents(name, systemRootPrefix)) {
    // Where the variable does not exist (POSIX) the name stays as it was.
    const std::string systemRoot = ExpandEnvironment("%SystemRoot%");
    if (systemRoot != "%SystemRoot%") return systemRoot + std::string(name.substr(systemRootPrefix.size()));
  }
  return AFilename;
}
