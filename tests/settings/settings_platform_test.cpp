// The system's own answers: the running program's folder and arguments, and the base
// folders (Windows: the shell's known folders; elsewhere the XDG folders). Nothing here
// writes to the real profile: a save goes only where a test pointed a folder.

#include <gtest/gtest.h>

#include <cstdlib>

#include "NxLib.SettingsPlatform.h"
#include "SettingsSandbox.h"
#include "uText.h"

namespace {

std::string Variable(const char* AName) {
  const char* value = std::getenv(AName);
  return value ? value : "";
}

// Restores a variable when the test ends.
class TSavedVariable {
 public:
  explicit TSavedVariable(const char* AName) : FName(AName), FValue(Variable(AName)) {}
  ~TSavedVariable() { SetTestEnvironment(FName, FValue); }

 private:
  std::string FName, FValue;
};

TEST(SettingsPlatform, ProgramFolderIsTheRunningExecutables) {
  const std::string folder = ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), Sep);
#ifdef _WIN32
  EXPECT_TRUE(Exists(folder + "settings_tests.exe")) << folder;
#else
  EXPECT_TRUE(Exists(folder + "settings_tests")) << folder;
#endif
}

TEST(SettingsPlatform, ProcessArgumentsAreTheProgramsOwn) {
  std::vector<std::string> expected = testing::internal::GetArgvs();
  expected.erase(expected.begin());
  EXPECT_EQ(ProcessArguments(), expected);
  EXPECT_EQ(SystemProcessArguments(), expected);
}

#ifdef _WIN32

// The per-user settings file lies in the shell's roaming application-data folder, which
// Windows and Wine also publish as %APPDATA%.
TEST(SettingsPlatform, UserSettingsLiveInTheRoamingKnownFolder) {
  TSettingsSandbox box;
  SetBaseFolderSource({});
  const std::string appData = Variable("APPDATA");
  ASSERT_FALSE(appData.empty());
  EXPECT_TRUE(SameTextAscii(SystemBaseFolder(1), appData)) << SystemBaseFolder(1);
  EXPECT_TRUE(SameTextAscii(SettingsBaseFolder(sbfRoamingAppData), appData + "\\"));
  EXPECT_TRUE(SameTextAscii(SystemBaseFolder(2), Variable("LOCALAPPDATA"))) << SystemBaseFolder(2);
  EXPECT_TRUE(SameTextAscii(SystemBaseFolder(4), Variable("ProgramData"))) << SystemBaseFolder(4);
  for (const std::uint32_t code : {1u, 2u, 4u, 5u, 6u}) EXPECT_TRUE(IsFullPath(SystemBaseFolder(code))) << code;
  EXPECT_EQ(SystemBaseFolder(7), "");

  Settings();  // loads, writes nothing
  EXPECT_TRUE(SameTextAscii(GetSettingsPath(), appData + "\\Tarnwick\\Quorvex\\")) << GetSettingsPath();
  EXPECT_TRUE(
      SameTextAscii(ChooseSettingsFile().GetFullPath(), appData + "\\Tarnwick\\Quorvex\\User Preferences.json"));
}

#else

TEST(SettingsPlatform, BaseFoldersFollowXdg) {
  TSettingsSandbox box;
  SetBaseFolderSource({});
  TSavedVariable home("HOME"), config("XDG_CONFIG_HOME"), data("XDG_DATA_HOME"), dirs("XDG_CONFIG_DIRS");
  const std::string root = box.Root().substr(0, box.Root().size() - 1);
  SetTestEnvironment("HOME", root + "/home");
  SetTestEnvironment("XDG_CONFIG_HOME", "");
  SetTestEnvironment("XDG_DATA_HOME", "relative/ignored");
  SetTestEnvironment("XDG_CONFIG_DIRS", "/etc/one:/etc/two");
  EXPECT_EQ(SettingsBaseFolder(sbfRoamingAppData), root + "/home/.config/");
  EXPECT_EQ(SettingsBaseFolder(sbfLocalAppData), root + "/home/.local/share/");
  EXPECT_EQ(SettingsBaseFolder(sbfLocalAppDataLow), "");
  EXPECT_EQ(SettingsBaseFolder(sbfCommonAppData), "/etc/one/");
  EXPECT_EQ(SettingsBaseFolder(sbfPublicDocuments), "");
  EXPECT_EQ(SettingsBaseFolder(sbfDocuments), root + "/home/");

  box.Write(root + "/home/.config/user-dirs.dirs",
            "# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
            "XDG_PUBLICSHARE_DIR=\"/srv/public\"\n");
  EXPECT_EQ(SettingsBaseFolder(sbfDocuments), root + "/home/Dokumente/");
  EXPECT_EQ(SettingsBaseFolder(sbfPublicDocuments), "/srv/public/");

  // The whole road with the system's answer: the file lands below $XDG_CONFIG_HOME.
  SetTestEnvironment("XDG_CONFIG_HOME", root + "/xdg");
  EXPECT_EQ(SettingsBaseFolder(sbfRoamingAppData), root + "/xdg/");
  Settings()->SetWidth(640);
  ASSERT_TRUE(SaveSettings());
  EXPECT_EQ(GetSettingsPath(), root + "/xdg/Tarnwick/Quorvex/");
  EXPECT_TRUE(Exists(root + "/xdg/Tarnwick/Quorvex/User Preferences.json"));
}

#endif

}  // namespace
