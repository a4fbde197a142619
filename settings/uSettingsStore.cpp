/*
 * Keeps the process's one settings object and its file in a function-local store, created lazily.
 * Settings() creates the object and calls LoadSettings, which chooses the file once through
 * ChooseSettingsFile and loads into the object. SaveSettings writes back through that same file.
 * Portable mode is worked out once and cached in the store. DetectPortableMode clears the object,
 * the file and that cache, so the next Settings() call starts over.
 */
#include "uSettingsStore.h"

#include <exception>

#include "NxLib.CmdLineSwitches.h"
#include "uAppConfig.h"
#include "uCommonUtils.h"
#include "uText.h"

namespace {

// Settings and File stay empty until first use; Detected marks Portable as already computed.
struct TSettingsStore {
  std::shared_ptr<TSettings> Settings;
  std::unique_ptr<TNxSettingsFile> File;
  bool Portable = false;
  bool Detected = false;
};

TSettingsStore& Store() {
  static TSettingsStore store;
  return store;
}

// The folder test is skipped when ProgramFolder gives an empty name, so a bare file name is never
// tested against the current folder.
bool PortableFlag() {
  TSettingsStore& store = Store();
  if (!store.Detected) {
    const std::string folder = ProgramFolder();
    store.Portable = FindCmdLineSwitch("PORTABLE") ||
                     (!folder.empty() &&
                      (FileExistsByName(folder + AppConfigFileName) || FileExistsByName(folder + SettingsFileName)));
    store.Detected = true;
  }
  return store.Portable;
}

}  // namespace

std::shared_ptr<TSettings> Settings() {
  TSettingsStore& store = Store();
  if (!store.Settings) {
    store.Settings = std::make_shared<TSettings>();
    // The object is stored before LoadSettings runs, so LoadSettings finds it and loads into it
    // instead of calling back here.
    LoadSettings();
    if (FindCmdLineSwitch("READONLY")) store.Settings->SetReadOnly(true);
  }
  return store.Settings;
}

void LoadSettings() {
  TSettingsStore& store = Store();
  if (!store.Settings) {
    Settings();  // creates the object and comes back here
    return;
  }
  // A file is chosen only while none is held, so a change of mode takes effect only after
  // DetectPortableMode drops it.
  if (!store.File) store.File = std::make_unique<TNxSettingsFile>(ChooseSettingsFile());
  store.File->Load(*store.Settings);
}

bool SaveSettings(bool AForce) {
  TSettingsStore& store = Store();
  if (!store.Settings || !store.File) return false;
  if (store.Settings->ReadOnly() && !AForce) return false;
  try {
    return store.File->Save(*store.Settings);
  } catch (const std::exception&) {
    return false;
  }
}

// Calling Settings() here creates and loads the object if it does not exist yet.
bool IsReadOnly() { return FindCmdLineSwitch("READONLY") || Settings()->ReadOnly(); }

bool IsPortable() { return PortableFlag(); }

void DetectPortableMode() {
  TSettingsStore& store = Store();
  store.Settings.reset();
  store.File.reset();
  store.Detected = false;
  PortableFlag();
}

std::string GetSettingsPath() {
  const TSettingsStore& store = Store();
  return store.File ? store.File->GetPath() : std::string();
}

std::string ReadPortableDataDir() {
  TNxSettingsFile file = AppConfigFile();
  if (!file.FileExists()) return {};
  TAppConfig config;
  file.Load(config);
  return config.AppDataDir();
}

TNxSettingsFile ChooseSettingsFile() {
  if (!IsPortable()) return TNxSettingsFile(sbfRoamingAppData, SettingsRelativePath, SettingsFileName);
  return PortableSettingsFile(ReadPortableDataDir());
}

TNxSettingsFile PortableSettingsFile(std::string ADataDir) {
  // Expansion happens only for a name that is not blank after trimming, so a blank one always
  // falls through to the program folder below.
  if (!TrimControlAndSpace(ADataDir).empty()) ADataDir = ExpandEnvironment(ADataDir);
  // Asked of the name itself, not by comparing it with its expanded form: "Z:\Data" on a
  // mapped drive expands to a UNC name and "C:\A\..\B" to "C:\B", and both are full.
  if (IsFullPath(ADataDir)) return TNxSettingsFile(sbfNone, ADataDir, SettingsFileName);
  return TNxSettingsFile(sbfProgramFolder, ADataDir, SettingsFileName);
}
