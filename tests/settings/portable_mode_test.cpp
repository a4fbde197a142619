// The application configuration and the portable set-up: what "Quorvex.json" holds,
// the start that shows only the set-up form, and what the form's OK leaves behind.

#include <gtest/gtest.h>

#include <sstream>

#include "SettingsSandbox.h"
#include "uAppConfig.h"
#include "uPortableMode.h"

namespace {

TEST(AppConfig, LoadingTakesTheDataFolderOrNothing) {
  struct TCase {
    const char* Text;
    bool Result;
    const char* Dir;
  };
  const TCase cases[] = {
      {"{\"appdata_dir\": \"..\\\\Data\"}", true, "..\\Data"},
      {"\xEF\xBB\xBF{\"appdata_dir\": \"%USERPROFILE%\\\\Q\", \"x\": 1}", true, "%USERPROFILE%\\Q"},
      {"{\"appdata_dir\": 5}", true, ""},
      {"{}", true, ""},
      {"[\"appdata_dir\"]", true, ""},
      {"", false, "previous"},
      {"{\"appdata_dir\": ", false, "previous"},
  };
  for (const TCase& c : cases) {
    TAppConfig config;
    config.SetAppDataDir("previous");
    std::istringstream in(c.Text);
    EXPECT_EQ(config.LoadFromStream(in), c.Result) << c.Text;
    EXPECT_EQ(config.AppDataDir(), c.Dir) << c.Text;
  }
}

TEST(AppConfig, SavingWritesTheOneMember) {
  TAppConfig config;
  std::ostringstream empty;
  ASSERT_TRUE(config.SaveToStream(empty));
  EXPECT_EQ(empty.str(), "\xEF\xBB\xBF{\r\n\t\"appdata_dir\": \"\"\r\n}\r\n");
  config.SetAppDataDir("..\\..\\Data");
  std::ostringstream out;
  ASSERT_TRUE(config.SaveToStream(out));
  EXPECT_EQ(out.str(), "\xEF\xBB\xBF{\r\n\t\"appdata_dir\": \"..\\\\..\\\\Data\"\r\n}\r\n");
}

TEST(PortableMode, SetupStartNeedsBothSwitches) {
  struct TCase {
    std::vector<std::string> Args;
    bool Expected;
  };
  const TCase cases[] = {
      {{"/SETUP", "/PORTABLE"}, true},
      {{"-portable", "x", "-Setup"}, true},
      {{"-setup"}, false},
      {{"/PORTABLE"}, false},
      {{"/SETUP", "PORTABLE"}, false},
  };
  for (const TCase& c : cases) {
    TSettingsSandbox box(c.Args);
    EXPECT_EQ(IsPortableSetupStart(), c.Expected) << c.Args.front();
  }
}

TEST(PortableMode, TheFormSuggestsALauncherDataFolder) {
  TSettingsSandbox box;
  TPortableSetupChoice choice = InitialPortableSetupChoice();
  EXPECT_FALSE(choice.UseDataFolder);
  EXPECT_FALSE(choice.ReadOnly);

  MakeFolders(box.Root() + "Data");
  box.SetArgs({"/READONLY"});
  choice = InitialPortableSetupChoice();
  EXPECT_TRUE(choice.UseDataFolder);
  EXPECT_EQ(choice.DataFolder, std::string("..") + Sep + ".." + Sep + "Data");
  EXPECT_TRUE(choice.ReadOnly);
}

TEST(PortableMode, ApplicationFolderRemovesAnEarlierConfiguration) {
  TSettingsSandbox box;
  box.Write(box.ProgramFile(AppConfigFileName), "{\"appdata_dir\": \"Elsewhere\"}");
  box.Write(box.ProgramFile(SettingsFileName), "{\"folder_recursion\": true}");
  EXPECT_EQ(ApplyPortableSetup({false, "ignored", false}), psrDone);
  EXPECT_FALSE(Exists(box.ProgramFile(AppConfigFileName)));
  EXPECT_FALSE(Exists(box.ProgramFile("Elsewhere")));

  DetectPortableMode();
  EXPECT_TRUE(IsPortable());
  EXPECT_EQ(GetSettingsPath(), "");
  EXPECT_TRUE(Settings()->UseFolderRecursion()) << "earlier preferences are kept";
  EXPECT_FALSE(IsReadOnly());
  EXPECT_EQ(GetSettingsPath(), box.ProgramDir());
}

// The data folder is resolved as the next start resolves it: relative to the program's
// folder, whatever the current folder is; read-only makes the process reload from there.
TEST(PortableMode, DataFolderWithReadOnly) {
  TSettingsSandbox box;
  const std::string data = box.ProgramDir() + "Portable Data" + Sep;
  box.Write(data + SettingsFileName, "{\"ui\": {\"locale\": \"nl-NL\"}}");
  Settings()->SetWidth(999);  // the process's settings before the set-up
  EXPECT_EQ(ApplyPortableSetup({true, "Portable Data", true}), psrShowPreferences);
  EXPECT_TRUE(Exists(box.ProgramFile(AppConfigFileName)));
  EXPECT_EQ(ReadPortableDataDir(), "Portable Data");

  EXPECT_TRUE(IsPortable());
  EXPECT_TRUE(IsReadOnly());
  EXPECT_EQ(Settings()->Language(), "nl-NL");
  EXPECT_EQ(Settings()->Width(), -1) << "reloaded from the new place";
  EXPECT_EQ(GetSettingsPath(), data);
  EXPECT_FALSE(SaveSettings());
  Settings()->SetSearchIncludeDigests(true);
  ASSERT_TRUE(SaveSettings(true)) << "the preferences opened from the form force their saves";
  EXPECT_FALSE(Exists(box.RoamingDir()));
}

// A hand-edited "Quorvex.json" that no longer parses, and settings beside it that do not
// either, are kept as backups when the set-up replaces them.
TEST(PortableMode, UnreadableFilesAreKeptBeforeTheSetupReplacesThem) {
  TSettingsSandbox box;
  box.Write(box.ProgramFile(AppConfigFileName), "{\"appdata_dir\": \"Data");
  box.Write(box.ProgramDir() + "Data" + Sep + SettingsFileName, "{\"ui\"");
  EXPECT_EQ(ApplyPortableSetup({true, "Data", false}), psrDone);
  EXPECT_EQ(ReadText(box.ProgramFile(AppConfigFileName) + ".bak"), "{\"appdata_dir\": \"Data");
  EXPECT_EQ(ReadPortableDataDir(), "Data");
  EXPECT_EQ(ReadText(box.ProgramDir() + "Data" + Sep + SettingsFileName + ".bak"), "{\"ui\"");

  box.Write(box.ProgramFile(AppConfigFileName), "{\"appdata_dir\": \"Other\"}");
  EXPECT_EQ(ApplyPortableSetup({true, "Data", false}), psrDone);
  EXPECT_EQ(ReadText(box.ProgramFile(AppConfigFileName) + ".bak"), "{\"appdata_dir\": \"Data") << "a readable file is not";
}

// A folder where a file must go makes that step fail: the result names it, and nothing
// after it happens, so the form can stay open without having half applied the choice.
TEST(PortableMode, FailuresAreReportedAndStopTheSetup) {
  {
    TSettingsSandbox box;
    ASSERT_TRUE(MakeFolders(box.ProgramFile(AppConfigFileName)));
    EXPECT_EQ(ApplyPortableSetup({true, "Data", true}), psrConfigNotWritten);
    EXPECT_FALSE(Exists(box.ProgramDir() + "Data"));
    EXPECT_FALSE(IsReadOnly()) << "the process keeps its settings";
  }
  {
    TSettingsSandbox box;
    ASSERT_TRUE(MakeFolders(box.ProgramDir() + "Data" + Sep + SettingsFileName));
    EXPECT_EQ(ApplyPortableSetup({true, "Data", true}), psrSettingsNotSaved);
    EXPECT_FALSE(IsReadOnly());
  }
  {
    TSettingsSandbox box;
    ASSERT_TRUE(MakeFolders(box.ProgramFile(SettingsFileName)));
    EXPECT_EQ(ApplyPortableSetup({false, "", false}), psrSettingsNotSaved);
  }
#ifdef _WIN32
  {
    // Windows refuses to delete a read-only file (POSIX lets root delete anything).
    TSettingsSandbox box;
    const std::string config = box.Write(box.ProgramFile(AppConfigFileName), "{\"appdata_dir\": \"Data\"}");
    std::filesystem::permissions(TTempFiles::FromUtf8(config), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    EXPECT_EQ(ApplyPortableSetup({false, "", false}), psrConfigNotWritten);
    EXPECT_TRUE(Exists(config));
    EXPECT_FALSE(Exists(box.ProgramFile(SettingsFileName)));
    std::filesystem::permissions(TTempFiles::FromUtf8(config), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
  }
#endif
}

}  // namespace
