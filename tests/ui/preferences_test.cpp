// The preferences window's decisions: the integration buttons and what their clicks
// run, the options over a sandboxed settings file, the digest sample and the language list.

#include <gtest/gtest.h>

#include "LanguageFolders.h"
#include "SettingsSandbox.h"
#include "uPreferences.h"
#include "uResStr.h"
#include "uSettings.h"

namespace {

// Turns a look into one string so a mismatch shows all three flags at once.
std::string Describe(const TButtonLook& ALook) {
  return std::string(ALook.Visible ? "shown" : "hidden") + (ALook.Enabled ? " enabled" : " disabled") +
         (ALook.Marked ? " marked" : "");
}

// Each row lists what is registered, whether the machine classes are writable and whether the
// system is Vista or later, followed by the expected looks of both buttons.
TEST(IntegrationButtons, FileTypeButtons) {
  struct Case {
    std::uint8_t ProgIds;
    bool Writable, Vista;
    TButtonLook Associate, Remove;
  };
  const Case cases[] = {
      // Nothing registered: associating needs the machine key, removing has nothing to do.
      {0, true, true, {true, true, false}, {true, false, false}},
      {0, false, true, {true, true, true}, {true, false, true}},
      {0, false, false, {true, false, true}, {true, false, true}},
      // Registered: associating again is never marked; removing the machine's entries is
      // marked when this user cannot write them, and cannot elevate before Vista.
      {7, true, true, {true, true, false}, {true, true, false}},
      {1, false, true, {true, true, false}, {true, true, true}},
      {7, false, false, {true, true, false}, {true, false, true}},
  };
  for (const Case& c : cases) {
    TIntegrationFacts facts;
    facts.RegisteredProgIds = c.ProgIds;
    facts.MachineClassesWritable = c.Writable;
    facts.VistaOrLater = c.Vista;
    const TIntegrationLook look = IntegrationLook(facts, false);
    const std::string name = std::to_string(c.ProgIds) + (c.Writable ? " writable" : "") + (c.Vista ? " vista" : "");
    EXPECT_EQ(Describe(look.Associate), Describe(c.Associate)) << name;
    EXPECT_EQ(Describe(look.Remove), Describe(c.Remove)) << name;
    // Before Vista the window route is always taken; from Vista on a marked Associate runs
    // elevated and an unmarked one in this process.
    EXPECT_EQ(AssociateRoute(facts, look.Associate.Marked),
              !c.Vista ? arIntegrationWindow : (look.Associate.Marked ? arElevatedSelf : arInProcess))
        << name;
  }
}

TEST(IntegrationButtons, AssociationWindowBeforeVista) {
  struct Case {
    std::uint8_t ProgIds;
    bool Writable, Vista;
    bool BoxesVisible, BoxesEnabled;
    TButtonLook Ok;
  };
  const Case cases[] = {
      {0, true, false, true, true, {true, true, false}},
      // Only an elevated copy could register, and systems before Vista cannot elevate.
      {0, false, false, true, false, {true, false, true}},
      {0, false, true, false, true, {true, true, true}},
      // Something registered: associating per user needs no machine rights.
      {2, false, false, true, true, {true, true, false}},
      {7, true, true, false, true, {true, true, false}},
  };
  for (const Case& c : cases) {
    TIntegrationFacts facts;
    facts.RegisteredProgIds = c.ProgIds;
    facts.MachineClassesWritable = c.Writable;
    facts.VistaOrLater = c.Vista;
    // In these rows the boxes are visible only before Vista, and they are disabled only when
    // nothing is registered and the machine classes are not writable.
    const TAssociateFormLook look = AssociateFormLook(facts);
    const std::string name = std::to_string(c.ProgIds) + (c.Writable ? " writable" : "") + (c.Vista ? " vista" : "");
    EXPECT_EQ(look.BoxesVisible, c.BoxesVisible) << name;
    EXPECT_EQ(look.BoxesEnabled, c.BoxesEnabled) << name;
    EXPECT_EQ(Describe(look.Ok), Describe(c.Ok)) << name;
  }
  // The boxes are shown in another order than the file types' indices.
  bool checked[std::size(AssociateBoxes)] = {};
  // Box positions differ from bit positions: box 1 sets bit 2 and box 6 sets bit 1, and with every
  // box checked the mask is 0x7F.
  EXPECT_EQ(AssociateMask(checked), 0);
  checked[1] = checked[6] = true;  // ".MD5", ".SFV"
  EXPECT_EQ(AssociateMask(checked), (1 << 2) | (1 << 1));
  for (bool& box : checked) box = true;
  EXPECT_EQ(AssociateMask(checked), 0x7F);
}

// Each row gives the facts and the box's tick before the refresh, then the looks, tick, caption
// and tag the refresh yields, and finally the action a click would run.
TEST(IntegrationButtons, ContextMenuButtonAndItsAction) {
  struct Case {
    const char* Name;
    bool Windows64, Writable, Vista, Present;
    TRegistrationScope Class, Handlers;
    bool Ticked;  // the box before the refresh
    // the refresh
    TButtonLook Button, UserOnly;
    bool TickedAfter;
    // 614 when the handlers are not registered and 615 when they are.
    int Caption;
    // Read back by ContextMenuAction; its value depends on the scopes and is 0 when nothing is
    // registered.
    TContextMenuTag Tag;
    // the click
    TContextMenuAction Action;
  };
  const TContextMenuAction none{};
  const Case cases[] = {
      {"no extension", false, true, true, false, rscNone, rscNone, false, {false, true, false}, {false, true, false},
       false, 614, 0, none},
      {"32-bit, none, all users, writable", false, true, true, true, rscNone, rscNone, false, {true, true, false},
       {true, true, false}, false, 614, 0, {cmrInProcess, true, false, false, ""}},
      {"32-bit, none, all users, not writable", false, false, true, true, rscNone, rscNone, false,
       {true, true, true}, {true, true, false}, false, 614, 0,
       {cmrElevatedSelf, true, false, false, "/SETUP /REGISTERSHELLCTX"}},
      {"32-bit XP, none, all users, not writable", false, false, false, true, rscNone, rscNone, false,
       {true, false, true}, {true, true, false}, false, 614, 0,
       {cmrElevatedSelf, true, false, false, "/SETUP /REGISTERSHELLCTX"}},
      {"32-bit, none, current user", false, false, true, true, rscNone, rscNone, true, {true, true, false},
       {true, true, false}, true, 614, 0, {cmrInProcess, true, true, false, ""}},
      {"32-bit, per user", false, false, true, true, rscCurrentUser, rscCurrentUser, false, {true, true, false},
       {true, false, false}, true, 615, 0x10001, {cmrInProcess, false, true, false, ""}},
      {"32-bit, all users, not writable", false, false, true, true, rscAllUsers, rscAllUsers, true,
       {true, true, true}, {true, false, false}, false, 615, 0x20002,
       {cmrElevatedSelf, false, false, false, "/SETUP /UNREGISTERSHELLCTX"}},
      {"32-bit, all users, writable", false, true, true, true, rscAllUsers, rscAllUsers, false, {true, true, false},
       {true, false, false}, false, 615, 0x20002, {cmrInProcess, false, false, false, ""}},
      // The class alone (handlers gone) counts as not registered.
      {"32-bit, class only", false, true, true, true, rscAllUsers, rscNone, false, {true, true, false},
       {true, true, false}, false, 614, 0x20000, {cmrInProcess, true, false, false, ""}},
      // 64-bit Windows: the helper. Per user it never elevates.
      {"64-bit, none, current user", true, false, true, true, rscNone, rscNone, true, {true, true, false},
       {true, true, false}, true, 614, 0, {cmrHelper, true, true, false, ""}},
      {"64-bit, none, all users, not writable", true, false, true, true, rscNone, rscNone, false,
       {true, true, true}, {true, true, false}, false, 614, 0, {cmrHelper, true, false, true, ""}},
      {"64-bit, none, all users, writable", true, true, true, true, rscNone, rscNone, false, {true, true, false},
       {true, true, false}, false, 614, 0, {cmrHelper, true, false, false, ""}},
      {"64-bit, per user", true, false, true, true, rscCurrentUser, rscCurrentUser, false, {true, true, false},
       {true, false, false}, true, 615, 0x10001, {cmrHelper, false, true, false, ""}},
      {"64-bit, all users, not writable", true, false, true, true, rscAllUsers, rscAllUsers, false,
       {true, true, true}, {true, false, false}, false, 615, 0x20002, {cmrHelper, false, false, true, ""}},
  };
  for (const Case& c : cases) {
    TIntegrationFacts facts;
    facts.Windows64 = c.Windows64;
    facts.MachineClassesWritable = c.Writable;
    facts.VistaOrLater = c.Vista;
    facts.ExtensionPresent = c.Present;
    facts.ClassScope = c.Class;
    facts.HandlersScope = c.Handlers;
    const TIntegrationLook look = IntegrationLook(facts, c.Ticked);
    EXPECT_EQ(Describe(look.ContextMenu), Describe(c.Button)) << c.Name;
    EXPECT_EQ(look.UserOnly.Visible, c.UserOnly.Visible) << c.Name;
    // Without the extension only visibility is decided, so the rest is skipped.
    if (!c.Present) continue;
    EXPECT_EQ(look.UserOnly.Enabled, c.UserOnly.Enabled) << c.Name;
    // Once registered the box follows the scope, e.g. all users leaves it unticked even when it
    // was ticked before; unregistered, the tick before the refresh is kept.
    EXPECT_EQ(look.UserOnlyTicked, c.TickedAfter) << c.Name;
    EXPECT_EQ(look.ContextMenuCaption, c.Caption) << c.Name;
    EXPECT_EQ(look.Tag, c.Tag) << c.Name;
    // The click is computed from the refreshed look, so a change in IntegrationLook's tag, tick or
    // mark changes the action too.
    EXPECT_EQ(ContextMenuAction(facts, look.Tag, look.UserOnlyTicked, look.ContextMenu.Marked), c.Action) << c.Name;
  }
}

// Before Vista, with nothing registered, a register for all users cannot elevate; ticking current
// user only makes it possible, and unticking restores the mark.
TEST(IntegrationButtons, TickingCurrentUserOnlyDropsTheMark) {
  TIntegrationFacts facts;
  facts.ExtensionPresent = true;
  facts.VistaOrLater = false;
  TIntegrationLook look = IntegrationLook(facts, false);
  EXPECT_EQ(Describe(look.ContextMenu), "shown disabled marked");
  // UserOnlyChanged updates the look in place.
  UserOnlyChanged(look, facts, true);
  EXPECT_EQ(Describe(look.ContextMenu), "shown enabled");
  UserOnlyChanged(look, facts, false);
  EXPECT_EQ(Describe(look.ContextMenu), "shown disabled marked");
}

// Filling the controls and closing untouched writes each value back unchanged; every setter
// reports no change and no settings file is created.
TEST(PreferenceOptions, OpeningAndClosingWritesNothing) {
  TSettingsSandbox box;
  TPreferencesModel model;
  // What the window does when it fills its controls and when it closes untouched.
  for (int i = 0; i < PreferenceCheckCount; ++i) {
    const auto check = static_cast<TPreferenceCheck>(i);
    EXPECT_FALSE(model.SetChecked(check, model.Checked(check))) << i;
  }
  EXPECT_FALSE(model.SetDigestOutputIndex(model.DigestOutputIndex()));
  std::string shown;
  // The second argument receives the text the box should show afterwards.
  EXPECT_FALSE(model.CommitRecentListsSize(model.RecentListsSizeText(), shown));
  EXPECT_FALSE(model.CommitVirusTotalApiKey(model.VirusTotalApiKey()));
  EXPECT_FALSE(Exists(box.UserSettingsFile()));
}

TEST(PreferenceOptions, EachCheckBoxStoresAndSavesItsKey) {
  // Listed in TPreferenceCheck order, so keys[i] is the key written by check i.
  const char* const keys[PreferenceCheckCount] = {
      "\"auto_start_calculation\"", "\"folder_recursion\"", "\"show_language_menu_item\"",
      "\"virustotal_use_https\"", "\"virustotal_confirm_upload\"", "\"single_window\"",
      "\"display_unresolved_file_paths\"",
      "\"track_queue_progress\"", "\"auto_select_files\""};
  for (int i = 0; i < PreferenceCheckCount; ++i) {
    // A new sandbox for each check, so the key found in the file comes from this write alone.
    TSettingsSandbox box;
    TPreferencesModel model;
    const auto check = static_cast<TPreferenceCheck>(i);
    const bool value = !model.Checked(check);
    EXPECT_TRUE(model.SetChecked(check, value)) << i;
    EXPECT_EQ(model.Checked(check), value) << i;
    // The file is read straight after the change, so each change is saved at once.
    EXPECT_NE(ReadText(box.UserSettingsFile()).find(keys[i]), std::string::npos) << keys[i];
  }
}

// Rows start from 10 in a fresh sandbox; digits alone are accepted and cut to 99, leading zeros
// dropped, and any other text is refused and shown as the stored value; the result is true only
// when the stored value changed.
TEST(PreferenceOptions, RecentListsSizeTakesOnlyCompleteNumbersWithinTheMenusRange) {
  struct Case {
    const char* Text;
    int Stored;
    const char* Shown;
  };
  // Starting from 10 each time.
  const Case cases[] = {
      {"15", 15, "15"}, {"1", 1, "1"}, {"0", 0, "0"}, {"99", 99, "99"}, {"100", 99, "99"},
      {"150", 99, "99"}, {"99999999999999999999", 99, "99"}, {"007", 7, "7"},
      {"", 10, "10"}, {"-3", 10, "10"}, {"1x", 10, "10"}, {" 5", 10, "10"},
  };
  for (const Case& c : cases) {
    TSettingsSandbox box;
    TPreferencesModel model;
    std::string shown;
    EXPECT_EQ(model.CommitRecentListsSize(c.Text, shown), c.Stored != 10) << c.Text;
    EXPECT_EQ(Settings()->MaxRecentFiles(), c.Stored) << c.Text;
    EXPECT_EQ(shown, c.Shown) << c.Text;
  }
}

TEST(PreferenceOptions, ApiKeyIsComparedExactly) {
  TSettingsSandbox box;
  TPreferencesModel model;
  EXPECT_TRUE(model.CommitVirusTotalApiKey("AbCd"));
  // Committing the same key again returns false, while a change of case alone counts as a new key.
  EXPECT_FALSE(model.CommitVirusTotalApiKey("AbCd"));
  EXPECT_TRUE(model.CommitVirusTotalApiKey("abcd"));
  EXPECT_EQ(Settings()->VirusTotalApiKey(), "abcd");
  DetectPortableMode();
  // The key is still in place after DetectPortableMode runs.
  EXPECT_EQ(Settings()->VirusTotalApiKey(), "abcd");
  // Blanks and line breaks pasted along are no part of the key.
  EXPECT_FALSE(model.CommitVirusTotalApiKey(" abcd\r\n"));
  EXPECT_TRUE(model.CommitVirusTotalApiKey("\tkey 2 "));
  EXPECT_EQ(Settings()->VirusTotalApiKey(), "key 2");
}

// With /READONLY, the change is still accepted and reported, but the file is written only when the
// model is built with force true.
TEST(PreferenceOptions, ReadOnlySettingsAreWrittenOnlyWhenForced) {
  for (const bool force : {false, true}) {
    TSettingsSandbox box({"/READONLY"});
    TPreferencesModel model(force);
    EXPECT_TRUE(model.SetChecked(pcSingleWindow, !model.Checked(pcSingleWindow)));
    EXPECT_EQ(Exists(box.UserSettingsFile()), force);
  }
}

// The same sample digest in each of the four forms, computed without any settings.
TEST(PreferenceOptions, DigestSampleInEachForm) {
  EXPECT_EQ(DigestSample(dotHexLowerCase), "d2f2780e251d1566edd72846d40ad97f");
  EXPECT_EQ(DigestSample(dotHexUpperCase), "D2F2780E251D1566EDD72846D40AD97F");
  EXPECT_EQ(DigestSample(dotBase32), "2LZHQDRFDUKWN3OXFBDNICWZP4======");
  EXPECT_EQ(DigestSample(dotBase64), "0vJ4DiUdFWbt1yhG1ArZfw==");
  TSettingsSandbox box;
  TPreferencesModel model;
  EXPECT_TRUE(model.SetDigestOutputIndex(static_cast<int>(dotBase32)));
  EXPECT_EQ(Settings()->DigestOutputType(), dotBase32);
  // The index is the form's enum value, and 4 and -1 fall outside and are refused.
  EXPECT_FALSE(model.SetDigestOutputIndex(4));
  EXPECT_FALSE(model.SetDigestOutputIndex(-1));
}

TEST(PreferenceLanguages, ListSelectionAndCaption) {
  TLanguageFolders f;
  f.Language("de-DE", "Deutsch");
  f.Language("fr-FR", "FR-FR");  // native and English names equal apart from case
  f.Write("de-DE", "Quorvex.exe.lng", "1=Sprache\n");
  TNlsManager m(f.Root(), CreateDefaultTranslation());

  // An empty stored language means automatic with nothing selected; the built-in English entry
  // comes first, and a folder's entry shows its native name and locale unless they differ only in
  // case.
  TLanguageList list = BuildLanguageList(m, "");
  EXPECT_TRUE(list.Automatic);
  EXPECT_EQ(list.Selected, -1);
  ASSERT_EQ(list.Entries.size(), 3u);
  EXPECT_EQ(list.Entries[0].Text, "English (United States)");
  EXPECT_EQ(list.Entries[1].Text, "Deutsch - de-DE");
  EXPECT_EQ(list.Entries[2].Text, "FR-FR");
  EXPECT_EQ(LanguagePageCaption(m), "Language");

  ASSERT_TRUE(m.SelectLocale("de-DE"));
  m.OpenLngFile("Quorvex.exe");
  list = BuildLanguageList(m, "de-DE");
  EXPECT_FALSE(list.Automatic);
  EXPECT_EQ(list.Selected, 1);
  // With the German language file open, the caption adds the translated name of entry 1 to the
  // English one.
  EXPECT_EQ(LanguagePageCaption(m), "Language / Sprache");

  ASSERT_TRUE(m.SelectLocale(m.BuiltInLanguage()));
  list = BuildLanguageList(m, "en-US");
  EXPECT_EQ(list.Selected, 0);
  EXPECT_EQ(LanguagePageCaption(m), "Language");
}

// Both a chosen and the automatic language are stored and each notifies subscribers, so two
// changes; the empty value is still there after DetectPortableMode, and a settings file exists.
TEST(PreferenceLanguages, ChoosingStoresAndTellsSubscribers) {
  TSettingsSandbox box;
  TLanguageFolders f;
  f.Language("de-DE", "Deutsch");
  TNlsManager m(f.Root(), CreateDefaultTranslation());
  int changes = 0;
  m.SubscribeLanguageChanged([&] { ++changes; });
  TPreferencesModel model;
  const TLanguageList list = BuildLanguageList(m, "");
  model.ChooseLanguage(m, list.Entries[1]);
  EXPECT_EQ(Settings()->Language(), "de-DE");
  model.ChooseAutomaticLanguage(m);
  EXPECT_EQ(Settings()->Language(), "");
  EXPECT_EQ(changes, 2);
  DetectPortableMode();
  EXPECT_EQ(Settings()->Language(), "");
  EXPECT_TRUE(Exists(box.UserSettingsFile()));
}

}  // namespace
