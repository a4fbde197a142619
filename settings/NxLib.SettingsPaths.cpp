/*
 * Maps base-folder codes to folders and wraps a few filesystem operations. Codes 1 to 6 go to a
 * replaceable source, which falls back to the system when empty, and code 8 goes to the program
 * folder. Names pass through SystemPathName and reach std::filesystem as UTF-8. The queries pass
 * error codes, so their failures answer false instead of throwing.
 */
#include "NxLib.SettingsPaths.h"

#include <filesystem>
#include <system_error>

#include "NxLib.SettingsPlatform.h"

namespace {

TNxBaseFolderSource& BaseFolderSource() {
  // A function-local static, created on first use.
  static TNxBaseFolderSource source;
  return source;
}

std::filesystem::path FileSystemPath(std::string_view AName) {
  const std::string name = SystemPathName(AName);
  // Building the path from a u8string makes std::filesystem read the bytes as UTF-8 rather than in
  // the narrow system encoding.
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

}  // namespace

std::string SettingsBaseFolder(std::uint32_t ACode) {
  std::string folder;
  if (ACode >= sbfRoamingAppData && ACode <= sbfDocuments)
    folder = BaseFolderSource() ? BaseFolderSource()(ACode) : SystemBaseFolder(ACode);
  else if (ACode == sbfProgramFolder)
    folder = ProgramFolder();
  return IncludeTrailingPathDelimiter(folder);
}

bool BaseFolderRequired(std::uint32_t ACode) {
  return (ACode >= sbfRoamingAppData && ACode <= sbfDocuments) || ACode == sbfProgramFolder;
}

void SetBaseFolderSource(TNxBaseFolderSource ASource) { BaseFolderSource() = std::move(ASource); }

bool IsFullPath(std::string_view AName) { return !AName.empty() && FileSystemPath(AName).is_absolute(); }

bool FolderExists(const std::string& AName) {
  std::error_code error;
  return !AName.empty() && std::filesystem::is_directory(FileSystemPath(AName), error);
}

bool ForceFolders(const std::string& AName) {
  if (AName.empty()) return false;
  std::error_code error;
  // The error is ignored and the existence check below decides, so a folder that already existed
  // also gives true.
  std::filesystem::create_directories(FileSystemPath(AName), error);
  return FolderExists(AName);
}

bool DeleteFileByName(const std::string& AName) {
  std::error_code error;
  const std::filesystem::path path = FileSystemPath(AName);
  // remove answers false for a missing file, so that case is false too.
  return !AName.empty() && !std::filesystem::is_directory(path, error) && std::filesystem::remove(path, error);
}
