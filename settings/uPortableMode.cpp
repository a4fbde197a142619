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

bool ApplyPortableSetup(const TPortableSetupChoice& AChoice) {
  const TNxSettingsFile config = AppConfigFile();
  TNxSettingsFile target;
  if (AChoice.UseDataFolder) {
    TAppConfig appConfig;
    appConfig.SetAppDataDir(AChoice.DataFolder);
    config.Save(appConfig);
    // Resolved exactly as the next start will resolve it, so that the settings written
    // now are the ones read then.
    target = PortableSettingsFile(AChoice.DataFolder);
  } else {
    if (config.FileExists()) DeleteFileByName(config.GetFullPath());
    target = TNxSettingsFile(sbfProgramFolder, "", SettingsFileName);
  }
  TSettings settings;
  target.Load(settings);
  settings.SetReadOnly(AChoice.ReadOnly);
  target.Save(settings);
  if (AChoice.ReadOnly) DetectPortableMode();
  return AChoice.ReadOnly;
}
