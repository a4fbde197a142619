#pragma once
// The application configuration beside the program ("Quorvex.json"): its presence turns
// portable mode on, and its one member names the folder the settings then live in.

#include <iosfwd>
#include <string>

#include "NxLib.Settings.h"

inline constexpr const char* AppConfigFileName = "Quorvex.json";

class TAppConfig final : public INxCustomSettingsReader, public INxCustomSettingsWriter {
 public:
  // "appdata_dir": absolute, relative to the program's folder, or with %NAME% references.
  const std::string& AppDataDir() const { return FAppDataDir; }
  void SetAppDataDir(std::string ADir) { FAppDataDir = std::move(ADir); }

  // False, with the folder unchanged, for a document that cannot be parsed or is empty;
  // otherwise true, and a missing or non-string "appdata_dir" reads as empty.
  bool LoadFromStream(std::istream& AStream) override;
  bool SaveToStream(std::ostream& AStream) override;
  bool Unreadable() const override { return FUnreadable; }

 private:
  std::string FAppDataDir;
  bool FUnreadable = false;
};

// "Quorvex.json" in the program's folder.
TNxSettingsFile AppConfigFile();
