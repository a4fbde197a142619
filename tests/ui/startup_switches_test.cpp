/*
 * Checks how startup switches reach the settings. ApplyHashSwitch reads a HASH switch from a list
 * of arguments into a settings object and reports whether it was found and which names it did not
 * know. LanguageSwitch returns the LANG value, an empty value, or nothing. The form of
 * ApplyHashSwitch that takes no arguments, run inside a settings sandbox, must keep its selection
 * for a later load, unless READONLY is also given, in which case no user settings file is written.
 */
#include <gtest/gtest.h>

#include "SettingsSandbox.h"
#include "uSettings.h"
#include "uStartupSwitches.h"

TEST(HashSwitch, SelectsOnlyWhatItNames) {
  const TNxHashes before{hshMd5};
  struct Case {
    std::vector<std::string> Args;
    bool Found;
    TNxHashes Selected;
    std::vector<std::string> Unknown;
  };
  // Only the first HASH switch counts, and it must be spelled exactly, after '/' or '-' and before
  // ':' or '='. Empty names between commas are skipped, and a name with a leading space is
  // unknown. When no known name remains, the earlier selection stays.
  const Case cases[] = {
      {{"/HASH:md5,SHA-256"}, true, {hshMd5, hshSha256}, {}},
      {{"-hash=crc32"}, true, {hshCrc32}, {}},
      {{"/HASH:sha512/256,bogus"}, true, {hshSha512256}, {"bogus"}},
      {{"/HASH:,,sha1,,,ripemd160,"}, true, {hshSha1, hshRipeMd160}, {}},
      {{"/HASH: sha1"}, true, before, {" sha1"}},
      {{"/HASH:bogus"}, true, before, {"bogus"}},
      {{"/HASH="}, true, before, {}},
      {{"/HASH"}, true, before, {}},
      {{"-HASHES:md5"}, false, before, {}},
      {{"HASH:md5", "/x"}, false, before, {}},
      {{"/HASH:sha1", "/HASH:md5"}, true, {hshSha1}, {}},
  };
  for (const Case& c : cases) {
    TSettings settings;
    settings.SetSelectedHashes(before);
    const TNxHashSwitch result = ApplyHashSwitch(c.Args, settings);
    EXPECT_EQ(result.Found, c.Found) << c.Args[0];
    EXPECT_EQ(settings.SelectedHashes(), c.Selected) << c.Args[0];
    EXPECT_EQ(result.Unknown, c.Unknown) << c.Args[0];
  }
}

TEST(LanguageSwitch, ValueOrNothing) {
  EXPECT_EQ(LanguageSwitch({"/LANG:de-DE"}), "de-DE");
  EXPECT_EQ(LanguageSwitch({"-lang=fr"}), "fr");
  EXPECT_EQ(LanguageSwitch({"/LANG"}), "");
  EXPECT_EQ(LanguageSwitch({"/LANGUAGE:x"}), std::nullopt);
}

TEST(HashSwitch, ProcessSwitchIsSavedUnlessReadOnly) {
  {
    TSettingsSandbox box({"/HASH:md5,sha1"});
    EXPECT_EQ(ApplyHashSwitch().Hashes, (TNxHashes{hshMd5, hshSha1}));
    // A fresh load sees what the switch selected: it holds for later runs.
    DetectPortableMode();
    EXPECT_EQ(Settings()->SelectedHashes(), (TNxHashes{hshMd5, hshSha1}));
  }
  {
    TSettingsSandbox box({"/HASH:md5", "/READONLY"});
    ApplyHashSwitch();
    EXPECT_EQ(Settings()->SelectedHashes(), TNxHashes{hshMd5});
    EXPECT_FALSE(Exists(box.UserSettingsFile()));
  }
}
