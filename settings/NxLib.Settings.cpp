/*
 * Reads and writes settings documents through the reader and writer interfaces, using whole-file
 * reads and complete-file replacements. TNxSettingsFile builds the file name from a base-folder
 * code, a relative path and a file name. Load records whether a file the reader could not use held
 * anything. The next Save then copies such a file to the ".bak" path before replacing it.
 */
#include "NxLib.Settings.h"

#include <sstream>

#include "NxLib.SafeFile.h"
#include "uCommonUtils.h"
#include "uText.h"

namespace {

bool IsBlank(std::string_view AText) { return TrimControlAndSpace(AText).empty(); }

// A byte-order mark, white space and NULs (of UTF-16 white space) at most: an empty
// document, with nothing in it to lose.
bool HoldsNothing(const TNxBytes& ABytes) {
  // The UTF-8, UTF-16 LE and UTF-16 BE marks are tested in turn, and at most one is stripped.
  std::string_view text(reinterpret_cast<const char*>(ABytes.data()), ABytes.size());
  for (const std::string_view mark : {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"})
    if (text.starts_with(mark)) {
      text.remove_prefix(mark.size());
      break;
    }
  // The explicit length keeps the NUL in the set; a plain literal would end before it.
  return text.find_first_not_of(std::string_view(" \t\r\n\0", 5)) == std::string_view::npos;
}

bool LoadSettingsFromBytes(INxCustomSettingsReader& AReader, const TNxBytes& ABytes) {
  std::istringstream stream(std::string(ABytes.begin(), ABytes.end()), std::ios::binary);
  return AReader.LoadFromStream(stream);
}

}  // namespace

bool LoadSettingsFromFile(INxCustomSettingsReader& AReader, const std::string& AFileName) {
  TNxBytes bytes;
  if (AFileName.empty() || !ReadFileContents(AFileName, bytes)) return false;
  return LoadSettingsFromBytes(AReader, bytes);
}

bool SaveSettingsToFile(INxCustomSettingsWriter& AWriter, const std::string& AFileName) {
  if (AFileName.empty()) return false;
  std::ostringstream stream(std::ios::binary);
  // The document is rendered in memory first, so a writer failure or a failed stream leaves the
  // file alone.
  if (!AWriter.SaveToStream(stream) || !stream) return false;
  return ReplaceFileContents(AFileName, stream.view());
}

std::string TNxSettingsFile::GetPath() const {
  const std::string base = SettingsBaseFolder(FBasePath);
  // With a code that names no folder, base stays empty and the relative path alone forms the
  // folder.
  if (base.empty() && BaseFolderRequired(FBasePath)) return {};
  // The relative path is written in Windows form ("Tarnwick\\Quorvex\\", "..\\..\\Data").
  return IncludeTrailingPathDelimiter(base + SystemPathName(FRelativePath));
}

std::string TNxSettingsFile::GetFullPath() const {
  const std::string path = GetPath();
  return path.empty() ? path : path + SystemPathName(FFilename);
}

bool TNxSettingsFile::FileExists() const { return FileExistsByName(GetFullPath()); }

bool TNxSettingsFile::PathExists() const { return FolderExists(GetPath()); }

bool TNxSettingsFile::Load(INxCustomSettingsReader& ASettings) {
  // Cleared first, so a failed read does not keep an earlier request for a backup.
  FBackupBeforeSave = false;
  TNxBytes bytes;
  if (IsBlank(FFilename) || !ReadFileContents(GetFullPath(), bytes)) return false;
  const bool loaded = LoadSettingsFromBytes(ASettings, bytes);
  // A blank or mark-only file gives no backup even when the reader finds it unreadable.
  FBackupBeforeSave = ASettings.Unreadable() && !HoldsNothing(bytes);
  return loaded;
}

bool TNxSettingsFile::Save(INxCustomSettingsWriter& ASettings) {
  if (IsBlank(FFilename)) return false;
  const std::string path = GetPath();
  if (path.empty()) return false;
  // The folder is made before the backup, which lives in the same folder.
  if (FCreatePath && !FolderExists(path) && !ForceFolders(path)) return false;
  if (FBackupBeforeSave) {
    TNxBytes bytes;
    const std::string name = GetFullPath();
    // Gone meanwhile: nothing left to keep.
    if (ReadFileContents(name, bytes) &&
        !ReplaceFileContents(BackupFullPath(), std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
      return false;
    // The flag is cleared only after a successful copy or when the file is gone. A failed copy
    // returns above with the flag still set, so the next Save tries again.
    FBackupBeforeSave = false;
  }
  // This is the same name as GetFullPath, built from the path already checked.
  return SaveSettingsToFile(ASettings, path + SystemPathName(FFilename));
}

std::string TNxSettingsFile::BackupFullPath() const {
  const std::string name = GetFullPath();
  return name.empty() ? name : name + ".bak";
}
