#pragma once
// A scratch world for the settings layer: the program's folder, the base folders and the
// process's arguments all point into one temporary folder, so no test reads or writes
// the real profile or depends on how it was started.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "NxLib.CmdLineSwitches.h"
#include "NxLib.SettingsPaths.h"
#include "TempFiles.h"
#include "uSettingsStore.h"

#ifdef _WIN32
inline constexpr char Sep = '\\';
#else
inline constexpr char Sep = '/';
#endif

// Sets (or with an empty value removes) a variable of the process's environment, the
// one %NAME% references expand from.
void SetTestEnvironment(const std::string& AName, const std::string& AValue);

inline std::string ReadText(const std::string& AName) {
  std::ifstream in(TTempFiles::FromUtf8(AName), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool Exists(const std::string& AName) { return std::filesystem::exists(TTempFiles::FromUtf8(AName)); }

inline bool MakeFolders(const std::string& AName) {
  std::error_code error;
  std::filesystem::create_directories(TTempFiles::FromUtf8(AName), error);
  return !error;
}

class TSettingsSandbox {
 public:
  explicit TSettingsSandbox(std::vector<std::string> AArgs = {}) : FArgs(std::move(AArgs)) {
    MakeFolders(ProgramDir());
    SetArgumentsSource([this] { return FArgs; });
    SetProgramPathOverride(ProgramDir() + "Quorvex.exe");
    SetBaseFolderSource([this](std::uint32_t ACode) { return BaseDir(ACode); });
    DetectPortableMode();
  }
  ~TSettingsSandbox() {
    SetArgumentsSource({});
    SetProgramPathOverride("");
    SetBaseFolderSource({});
    DetectPortableMode();
  }
  TSettingsSandbox(const TSettingsSandbox&) = delete;
  TSettingsSandbox& operator=(const TSettingsSandbox&) = delete;

  void SetArgs(std::vector<std::string> AArgs) { FArgs = std::move(AArgs); }

  std::string Root() const { return FFiles.Root() + Sep; }
  // Two levels deep, the layout of portable-application launchers.
  std::string ProgramDir() const { return Root() + "App" + Sep + "Quorvex" + Sep; }
  // Base folders that do not exist until something is saved there.
  std::string BaseDir(std::uint32_t ACode) const { return Root() + "base" + std::to_string(ACode) + Sep; }
  std::string RoamingDir() const { return BaseDir(1); }
  std::string UserSettingsDir() const { return RoamingDir() + "Tarnwick" + Sep + "Quorvex" + Sep; }
  std::string UserSettingsFile() const { return UserSettingsDir() + "User Preferences.json"; }
  std::string ProgramFile(const std::string& AName) const { return ProgramDir() + AName; }

  std::string Write(const std::string& AFullName, const std::string& AText) const {
    MakeFolders(TTempFiles::Utf8(TTempFiles::FromUtf8(AFullName).parent_path()));
    std::ofstream out(TTempFiles::FromUtf8(AFullName), std::ios::binary);
    out << AText;
    return AFullName;
  }

 private:
  TTempFiles FFiles;
  std::vector<std::string> FArgs;
};
