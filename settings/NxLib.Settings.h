#pragma once
// Where a settings document lives on disk, and the two roles a document class plays
// when it is read from or written to there.

#include <cstdint>
#include <iosfwd>
#include <string>

#include "NxLib.SettingsPaths.h"

class INxCustomSettingsReader {
 public:
  virtual ~INxCustomSettingsReader() = default;
  virtual bool LoadFromStream(std::istream& AStream) = 0;
  // Whether the last stream gave no usable document. Unless the file held nothing at
  // all, a person may have made a mistake editing it and want it back.
  virtual bool Unreadable() const { return false; }
};

class INxCustomSettingsWriter {
 public:
  virtual ~INxCustomSettingsWriter() = default;
  // False when there is nothing to write or the stream failed.
  virtual bool SaveToStream(std::ostream& AStream) = 0;
};

// Reads the whole file (others may read it meanwhile, not write) and hands it to the
// reader; false when the file cannot be opened or read.
bool LoadSettingsFromFile(INxCustomSettingsReader& AReader, const std::string& AFileName);
// Renders the document completely first; only then does it replace the file, so a
// failure leaves an existing file as it was.
bool SaveSettingsToFile(INxCustomSettingsWriter& AWriter, const std::string& AFileName);

class TNxSettingsFile {
 public:
  // A file with no name, which is never read or written.
  TNxSettingsFile() = default;
  TNxSettingsFile(std::uint32_t ABasePath, std::string ARelativePath, std::string AFilename)
      : FBasePath(ABasePath), FRelativePath(std::move(ARelativePath)), FFilename(std::move(AFilename)) {}
  // Below the user's roaming application-data folder.
  TNxSettingsFile(std::string AFilename, std::string ARelativePath)
      : TNxSettingsFile(sbfRoamingAppData, std::move(ARelativePath), std::move(AFilename)) {}

  // Base folder and relative path, ending with a separator. Empty when the base folder
  // cannot be found or nothing names a folder: such a file would otherwise land in
  // whatever the current folder happens to be.
  std::string GetPath() const;
  // GetPath and the file name; empty when GetPath is.
  std::string GetFullPath() const;
  bool FileExists() const;
  bool PathExists() const;

  // False when the name is blank or the file cannot be read. A file the reader finds
  // unreadable is kept as BackupFullPath() by the next Save, before it is replaced.
  bool Load(INxCustomSettingsReader& ASettings);
  // False when the name is blank, the folder cannot be created, the file written, or an
  // unreadable file could not be kept first (it is then left as it is).
  bool Save(INxCustomSettingsWriter& ASettings);
  // GetFullPath and ".bak"; one backup, replaced by the next.
  std::string BackupFullPath() const;

  std::uint32_t BasePath() const { return FBasePath; }
  const std::string& RelativePath() const { return FRelativePath; }
  const std::string& Filename() const { return FFilename; }
  bool CreatePath() const { return FCreatePath; }
  void SetCreatePath(bool AValue) { FCreatePath = AValue; }

 private:
  std::uint32_t FBasePath = sbfRoamingAppData;
  std::string FRelativePath;
  std::string FFilename;
  bool FCreatePath = true;
  bool FBackupBeforeSave = false;
};
