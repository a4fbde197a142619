// The process's settings: where the file lives (per user, or portable beside the program
// or in its data folder), loading once, saving, and read-only mode.

#include <gtest/gtest.h>

#include "DescribeSettings.h"
#include "SettingsSandbox.h"
#include "uAppConfig.h"
#include "uPortableMode.h"

namespace {

// True when APart occurs anywhere in AText; an empty APart always matches, since find returns 0
// for it.
bool Contains(const std::string& AText, const std::string& APart) { return AText.find(APart) != std::string::npos; }

// Walks the installed, non-portable life cycle: no path before the first use, a load that creates
// nothing, a save into the user folder, then a reload after DetectPortableMode resets the process
// state.
TEST(SettingsStore, InstalledSettingsLiveBelowTheRoamingFolder) {
  TSettingsSandbox box;
  EXPECT_FALSE(IsPortable());
  EXPECT_EQ(ApplicationTitle(), "Quorvex");
  EXPECT_EQ(GetSettingsPath(), "") << "nothing chosen before the first use";
  EXPECT_FALSE(SaveSettings(true)) << "nothing loaded, nothing to save";

  const auto first = Settings();
  EXPECT_EQ(GetSettingsPath(), box.UserSettingsDir());
  EXPECT_FALSE(Exists(box.UserSettingsDir())) << "loading writes nothing";
  first->SetWidth(1234);
  first->SetSelectedHashes({hshMd5, hshSha256});
  ASSERT_TRUE(SaveSettings());
  const std::string text = ReadText(box.UserSettingsFile());
  // The saved text starts with a fixed byte prefix, then the brace and the stamped app_version,
  // with CRLF line ends and tab indents.
  EXPECT_TRUE(text.starts_with("\xEF\xBB\xBF{\r\n\t\"app_version\": \"2.8.2.0\",\r\n")) << text;
  EXPECT_FALSE(Exists(box.ProgramFile(SettingsFileName)));

  // A fresh start reads what was saved; a holder of the old object keeps it.
  DetectPortableMode();
  // DetectPortableMode forgets the chosen path and the loaded object, so the next Settings() call
  // loads the file anew.
  EXPECT_EQ(GetSettingsPath(), "");
  const auto second = Settings();
  EXPECT_NE(second, first);
  EXPECT_EQ(second->Width(), 1234);
  EXPECT_EQ(second->SelectedHashes(), (TNxHashes{hshMd5, hshSha256}));
  EXPECT_EQ(Settings(), second) << "loaded once";
  // The reset hands out a separate instance, so a write through the old pointer cannot reach the
  // current settings.
  first->SetWidth(1);
  EXPECT_EQ(second->Width(), 1234);
}

// What could not be read is kept as "User Preferences.json.bak" (replacing an older
// backup) before the first save over it, so that a mistake made editing the file by hand
// never loses the preferences; nothing, or an empty file, leaves no backup.
TEST(SettingsStore, MissingOrBrokenFilesGiveDefaultsAndAreReplacedWhole) {
  // Content is the file's raw text, and Kept says whether that text must end up as the backup.
  struct TCase {
    const char* Content;  // null: no file
    bool Kept;
  };
  // The first three give defaults with nothing worth keeping (no file, empty, whitespace only);
  // the rest are cut-off JSON, a non-object root and raw bytes. In the last case the embedded NUL
  // ends the C string, so only the bytes before it are written and compared.
  const TCase cases[] = {{nullptr, false},
                         {"", false},
                         {" \r\n", false},
                         {"{\"ui\": {\"main_window\": ", true},
                         {"\xEF\xBB\xBF[true]", true},
                         {"\x01\x02\xFF", true},
                         {"\xFF\xFE{\0", true}};
  for (const TCase& c : cases) {
    const std::string trace = c.Content ? c.Content : "(none)";
    // Each case gets its own sandbox, and the checks rely on Settings() loading that case's file.
    TSettingsSandbox box;
    const std::string backup = box.UserSettingsFile() + ".bak";
    // A backup seeded beforehand shows whether a save replaces it (Kept) or leaves it alone.
    box.Write(backup, "an older backup");
    if (c.Content) box.Write(box.UserSettingsFile(), c.Content);
    EXPECT_EQ(Describe(*Settings()), Describe(TSettings())) << trace;
    Settings()->SetMaximized(true);
    // The save writes only the one changed key; nothing of the unreadable content stays in the
    // file.
    ASSERT_TRUE(SaveSettings());
    EXPECT_EQ(ReadText(box.UserSettingsFile()),
              "\xEF\xBB\xBF{\r\n\t\"app_version\": \"2.8.2.0\",\r\n\t\"ui\": {\r\n\t\t\"main_window\": {\r\n"
              "\t\t\t\"maximized\": true\r\n\t\t}\r\n\t}\r\n}\r\n")
        << trace;
    EXPECT_EQ(ReadText(backup), c.Kept ? std::string(c.Content) : "an older backup") << trace;
    // The file is readable now, so the second save must not back up the newly saved text over the
    // kept original.
    Settings()->SetMaximized(false);
    ASSERT_TRUE(SaveSettings());
    EXPECT_EQ(ReadText(backup), c.Kept ? std::string(c.Content) : "an older backup") << trace << ": once only";
  }
}

// The backup is made or nothing is saved: the unreadable file is never lost.
TEST(SettingsStore, NoSaveOverAnUnreadableFileThatCannotBeKept) {
  TSettingsSandbox box;
  box.Write(box.UserSettingsFile(), "{broken");
  // Making a folder at the backup's full name leaves no room for a file there, so the backup
  // cannot be written.
  ASSERT_TRUE(MakeFolders(box.UserSettingsFile() + ".bak"));
  Settings()->SetWidth(10);
  EXPECT_FALSE(SaveSettings());
  EXPECT_EQ(ReadText(box.UserSettingsFile()), "{broken");
}

TEST(SettingsStore, ReadOnlySettingsChangeOnlyInMemoryUntilASaveIsForced) {
  TSettingsSandbox box;
  // read_only in the stored file turns read-only mode on as soon as it is loaded.
  const std::string stored = "{\"read_only\": true, \"ui\": {\"main_window\": {\"search_regexp_enabled\": false}}}";
  box.Write(box.UserSettingsFile(), stored);
  EXPECT_TRUE(IsReadOnly());
  // Setters still change the in-memory object; only the plain save is refused, and the file stays
  // as it was.
  Settings()->SetSearchUseRegExp(true);
  EXPECT_TRUE(Settings()->SearchUseRegExp());
  EXPECT_FALSE(SaveSettings());
  EXPECT_EQ(ReadText(box.UserSettingsFile()), stored);

  // A forced save writes anyway; the reload shows both the changed option and read_only, which
  // came along in the file.
  ASSERT_TRUE(SaveSettings(true));
  DetectPortableMode();
  EXPECT_TRUE(Settings()->SearchUseRegExp());
  EXPECT_TRUE(Settings()->ReadOnly());
}

TEST(SettingsStore, ReadOnlySwitchWritesNothingUnlessForced) {
  // The sandbox supplies the program's arguments; the -readonly switch makes the mode read-only
  // without any file.
  TSettingsSandbox box({"/x", "-readonly"});
  EXPECT_TRUE(IsReadOnly());
  EXPECT_TRUE(Settings()->ReadOnly());
  Settings()->SetTop(5);
  EXPECT_FALSE(SaveSettings());
  EXPECT_FALSE(Exists(box.UserSettingsDir()));

  // What a forced save writes is the in-memory state, the switch's read-only included.
  ASSERT_TRUE(SaveSettings(true));
  // With no switch left, read-only can only come from the file the forced save wrote.
  box.SetArgs({});
  DetectPortableMode();
  EXPECT_TRUE(IsReadOnly());
  EXPECT_EQ(Settings()->Top(), 5);

  // The file is replaced by an empty object, so only the arguments could still turn read-only on.
  box.SetArgs({"/READONLYX", "READONLY"});
  box.Write(box.UserSettingsFile(), "{}");
  DetectPortableMode();
  EXPECT_FALSE(IsReadOnly()) << "neither is the switch";
}

TEST(SettingsStore, PortableModeTriggers) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Args;
    const char* FileBeside;
    bool Portable;
  };
  // The switch works with either - or / and in differing letter case, among other arguments;
  // either file beside the program turns portable mode on even when empty; the last arguments are
  // look-alikes that do not.
  const TCase cases[] = {
      {"switch", {"-Portable"}, nullptr, true},
      {"switch among others", {"file.qvd", "/PORTABLE", "/READONLYX"}, nullptr, true},
      {"empty configuration", {}, AppConfigFileName, true},
      {"settings beside the program", {}, SettingsFileName, true},
      {"none", {"PORTABLE", "/PORTABLE:yes", "--portable"}, nullptr, false},
  };
  for (const TCase& c : cases) {
    TSettingsSandbox box(c.Args);
    if (c.FileBeside) box.Write(box.ProgramFile(c.FileBeside), "");
    DetectPortableMode();
    EXPECT_EQ(IsPortable(), c.Portable) << c.Name;
    EXPECT_EQ(ApplicationTitle(), c.Portable ? "Quorvex Portable" : "Quorvex") << c.Name;
    Settings()->SetLeft(3);
    ASSERT_TRUE(SaveSettings()) << c.Name;
    // None of these cases configures a data folder, so a portable save goes to the program's own
    // folder.
    const std::string folder = c.Portable ? box.ProgramDir() : box.UserSettingsDir();
    EXPECT_EQ(GetSettingsPath(), folder) << c.Name;
    // SetLeft stores under the key x, so the saved text holds the value 3 there.
    EXPECT_TRUE(Contains(ReadText(folder + SettingsFileName), "\"x\": 3")) << c.Name;
    EXPECT_EQ(Exists(box.UserSettingsFile()), !c.Portable) << c.Name << ": the profile stays untouched";
  }
}

// The data folder of "Quorvex.json": relative to the program's folder, with environment
// references, or a full path; anything unreadable means the program's folder.
TEST(SettingsStore, PortableDataFolders) {
  struct TCase {
    const char* Name;
    std::string AppDataDir;  // empty: the raw text below instead
    const char* Raw;
    std::string Expected;  // relative to the sandbox root
  };
  // Relative names resolve from the program folder, so ..\..\Data climbs two levels to the sandbox
  // root; the environment case expands to the root set just below.
  const TCase cases[] = {
      {"empty", "", "{\"appdata_dir\": \"\"}", std::string("App") + Sep + "Quorvex" + Sep},
      {"bare name", "Data", nullptr, std::string("App") + Sep + "Quorvex" + Sep + "Data" + Sep},
      {"up two levels", "..\\..\\Data", nullptr, std::string("Data") + Sep},
      {"environment", std::string("%QV_SETTINGS_TEST_ROOT%") + Sep + "Env", nullptr, std::string("Env") + Sep},
      {"full path", "<full>", nullptr, std::string("Full Path") + Sep + "Conf" + Sep},
      {"not a string", "", "{\"appdata_dir\": 5}", std::string("App") + Sep + "Quorvex" + Sep},
      {"broken", "", "{\"appdata_dir\": \"Data\"", std::string("App") + Sep + "Quorvex" + Sep},
      {"empty file", "", "", std::string("App") + Sep + "Quorvex" + Sep},
  };
  for (const TCase& c : cases) {
    TSettingsSandbox box;
    // The root without its trailing separator, so the reference followed by Sep gives exactly one
    // separator.
    SetTestEnvironment("QV_SETTINGS_TEST_ROOT", box.Root().substr(0, box.Root().size() - 1));
    // Raw text covers what TAppConfig cannot write: an empty value, a number, broken JSON and an
    // empty file.
    if (c.AppDataDir.empty()) {
      box.Write(box.ProgramFile(AppConfigFileName), c.Raw);
    } else {
      TAppConfig config;
      // <full> stands for an absolute folder inside the sandbox, which is only known once the box
      // exists.
      config.SetAppDataDir(c.AppDataDir == "<full>" ? box.Root() + "Full Path" + Sep + "Conf" : c.AppDataDir);
      ASSERT_TRUE(AppConfigFile().Save(config)) << c.Name;
    }
    DetectPortableMode();
    ASSERT_TRUE(IsPortable()) << c.Name;
    Settings()->SetHashMenuWidth(77);
    ASSERT_TRUE(SaveSettings()) << c.Name;
    EXPECT_TRUE(Exists(box.Root() + c.Expected + SettingsFileName)) << c.Name << ": " << GetSettingsPath();
    EXPECT_FALSE(Exists(box.RoamingDir())) << c.Name;

    // A second detection must find the same folder from the same configuration, so the width comes
    // back.
    DetectPortableMode();
    EXPECT_EQ(Settings()->HashMenuWidth(), 77) << c.Name << ": read back from the same place";
    // Cleared for the next case; an empty value removes the variable through SetTestEnvironment.
    SetTestEnvironment("QV_SETTINGS_TEST_ROOT", "");
  }
}

TEST(SettingsStore, PortableDataFolderIsReadAsWritten) {
  TSettingsSandbox box;
  // Without a configuration file the raw value is empty.
  EXPECT_EQ(ReadPortableDataDir(), "");
  box.Write(box.ProgramFile(AppConfigFileName), "{\"appdata_dir\": \"%APPDATA%\\\\Quorvex\", \"other\": 1}");
  // The value comes back as written: the environment reference is not expanded, and only the JSON
  // escaping is undone to single backslashes.
  EXPECT_EQ(ReadPortableDataDir(), "%APPDATA%\\Quorvex");
}

}  // namespace
