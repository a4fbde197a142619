#include "NxLib.Settings.h"

#include <sstream>

#include "NxLib.SafeFile.h"
#include "uCommonUtils.h"
#include "uText.h"

namespace {

bool IsBlank(std::string_view AText) { return TrimControlAndSpace(AText).empty(); }

}  // namespace

bool LoadSettingsFromFile(INxCustomSettingsReader& AReader, const std::string& AFileName) {
  TNxBytes bytes;
  if (AFileName.empty() || !ReadFileContents(AFileName, bytes)) return false;
  std::istringstream stream(std::string(bytes.begin(), bytes.end()), std::ios::binary);
  return AReader.LoadFromStream(stream);
}

bool SaveSettingsToFile(INxCustomSettingsWriter& AWriter, const std::string& AFileName) {
  if (AFileName.empty()) return false;
  std::ostringstream stream(std::ios::binary);
  if (!AWriter.SaveToStream(stream) || !stream) return false;
  return ReplaceFileContents(AFileName, stream.view());
}

std::string TNxSettingsFile::GetPath() const {
  const std::string base = SettingsBaseFolder(FBasePath);
  if (base.empty() && BaseFolderRequired(FBasePath)) return {};
  return IncludeTrailingPathDelimiter(base + FRelativePath);
}

std::string TNxSettingsFile::GetFullPath() const {
  const std::string path = GetPath();
  return path.empty() ? path : path + SystemPathName(FFilename);
}

bool TNxSettingsFile::FileExists() const { return FileExistsByName(GetFullPath()); }

bool TNxSettingsFile::PathExists() const { return FolderExists(GetPath()); }

bool TNxSettingsFile::Load(INxCustomSettingsReader& ASettings) const {
  if (IsBlank(FFilename)) return false;
  return LoadSettingsFromFile(ASettings, GetFullPath());
}

bool TNxSettingsFile::Save(INxCustomSettingsWriter& ASettings) const {
  if (IsBlank(FFilename)) return false;
  const std::string path = GetPath();
  if (path.empty()) return false;
  if (FCreatePath && !FolderExists(path) && !ForceFolders(path)) return false;
  return SaveSettingsToFile(ASettings, path + SystemPathName(FFilename));
}
