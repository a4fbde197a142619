// Path resolution on top of the platform's size and existence queries: the order of
// the attempts is the same on every platform, only the queries differ.

#include "uCommonUtils.h"

#include "NxLib.NT.FileSystem.h"
#include "NxLib.PathNames.h"

namespace {

std::string& ProgramPathOverride() {
  static std::string path;
  return path;
}

bool NtNameExists(const std::string& AName) { return NtPathExists(AName, false) || NtPathExists(AName, true); }

// Native object names and the volumes' device names all start with a backslash: another
// name is not asked for as one. Under Wine each such question of a missing file costs
// milliseconds, and a long list of missing files asks it for every line.
bool MayBeNativeName(const std::string& AName) {
#ifdef _WIN32
  return AName.starts_with('\\');
#else
  (void)AName;
  return true;
#endif
}

std::int64_t NtSizeOrGeometry(const std::string& AName) {
  std::int64_t size = NtFileSize(AName);
  if (size < 0) {
    std::int64_t geometry = -1;
    if (NtDiskGeometrySize(AName, geometry)) size = geometry;
  }
  return size;
}

}  // namespace

TPathType ResolvePath(const std::string& AFileName, bool AExpand, std::string& AFullName, std::int64_t& ASize) {
  TNxWow64RedirectionGuard redirectionOff;

  const bool nativeName = MayBeNativeName(AFileName);
  if (nativeName && NtNameExists(AFileName)) {
    AFullName = AFileName;
    ASize = NtSizeOrGeometry(AFileName);
    return pthNT;
  }

  const std::string name = AExpand ? ExpandPath(ExpandEnvironment(AFileName)) : AFileName;
  std::int64_t size = FileSizeByName(name);
  if (size >= 0) {
    AFullName = name;
    ASize = size;
    return pthDos;
  }

  if (DiskGeometrySizeByName(AFileName, size)) {
    AFullName = AFileName;
    ASize = size;
    return pthDos;
  }

  // Built only now: adding ordinary files never pays for the volume enumeration.
  const std::string translated = nativeName ? TNxDriveList().TranslateNTFilename(AFileName) : AFileName;
  size = translated != name ? FileSizeByName(translated) : -1;
  if (size >= 0) {
    AFullName = translated;
    ASize = size;
    return pthDos;
  }

  AFullName = AFileName;
  ASize = -1;
  return pthUnknown;
}

TPathType GetPathTypeAndSize(const std::string& AFileName, std::int64_t& ASize) {
  if (NtNameExists(AFileName)) {
    ASize = NtSizeOrGeometry(AFileName);
    return pthNT;
  }
  if (FileExistsByName(AFileName)) {
    ASize = FileSizeByName(AFileName);
    if (ASize < 0) {
      std::int64_t geometry = -1;
      if (DiskGeometrySizeByName(AFileName, geometry)) ASize = geometry;
    }
    return pthDos;
  }
  ASize = -1;
  return pthUnknown;
}

std::string ProgramPath() {
  if (!ProgramPathOverride().empty()) return ProgramPathOverride();
  static const std::string path = ProgramFileName();
  return path;
}

std::string ProgramFolder() { return ExtractFilePath(ProgramPath()); }

void SetProgramPathOverride(const std::string& APath) { ProgramPathOverride() = APath; }
