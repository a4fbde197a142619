#include "uPortableMode.h"

#include "NxLib.CmdLineSwitches.h"
#include "uAppConfig.h"
#include "uSettingsStore.h"

namespace {

constexpr const char* SuggestedDataFolder = "..\\..\\Data";

}  // namespace

bool IsPortableSetupStart() { return FindCmdLineSwitch("SETUP") && FindCmdLineSwitch("PORTABLE"); }

std::string ApplicationTitle() { return IsPortable() ? "Quorvex Portable" : "Quorvex"; }

TPortableSetupChoice InitialPortableSetupChoice() {
  TPortableSetupChoice choice;
  const std::string folder = ProgramFolder();
  if (!folder.empty() && FolderExists(folder + SystemPathName(SuggestedDataFolder))) {
    choice.UseDataFolder = true;
    choice.DataFolder = SystemPathName(SuggestedDataFolder);
  }
  choice.ReadOnly = IsReadOnly();
  return choice;
}

TPortableSetupResult ApplyPortableSetup(const TPortableSetupChoice& AChoice) {
  TNxSettingsFile config = AppConfigFile();
  TNxSettingsFile target;
  if (AChoice.UseDataFolder) {
    TAppConfig appConfig;
    // Read first, so that one that cannot be parsed is kept before it is replaced.
    config.Load(appConfig);
    appConfig.SetAppDataDir(AChoice.DataFolder);
    if (!config.Save(appConfig)) return psrConfigNotWritten;
    // Resolved exactly as the next start will resolve it, so that the settings written
    // now are the ones read then.
    target = PortableSettingsFile(AChoice.DataFolder);
  } else {
    if (config.FileExists() && !DeleteFileByName(config.GetFullPath())) return psrConfigNotWritten;
    target = TNxSettingsFile(sbfProgramFolder, "", SettingsFileName);
  }
  TSettings settings;
  target.Load(settings);
  settings.SetReadOnly(AChoice.ReadOnly);
  if (!target.Save(settings)) return psrSettingsNotSaved;
  if (!AChoice.ReadOnly) return psrDone;
  DetectPortableMode();
  return psrShowPreferences;
}
