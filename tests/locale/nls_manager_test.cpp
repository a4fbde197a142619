/*
 * Checks TNlsManager, which lists the language folders under a root and selects one by switch,
 * setting, system language or direct request. It loads the selected folder's text, shortcut and
 * definition files, and falls back to the built-in English texts when a translation is missing or
 * does not format. TLanguageFolders sets the interface language through the table locale API, and
 * TArguments sets the command line the manager reads. Each test declares these before the manager,
 * so they are in place while it works. The menu helpers save choices in TSettings and notify
 * subscribers.
 */
#include <gtest/gtest.h>

#include "LanguageFolders.h"
#include "NxLib.SettingsPaths.h"
#include "NxLib.SettingsPlatform.h"
#include "NxLib.CmdLineSwitches.h"
#include "uResStr.h"
#include "uSettings.h"
#include "uTranslation.h"

namespace {

// Used as both the user and the system interface language, so the system choice looks for this
// locale.
constexpr std::uint16_t GermanAustria = 3079;

// The switches the manager sees for as long as it lives.
class TArguments {
 public:
  // The lambda captures its own copy of the list, so the source outlives the constructor's
  // argument.
  explicit TArguments(std::vector<std::string> AArgs) {
    SetArgumentsSource([AArgs] { return AArgs; });
  }
  // An empty function removes the source when the scope ends.
  ~TArguments() { SetArgumentsSource({}); }
};

std::string SelectedLocale(const TNlsManager& AManager) {
  // Gives "(none)" when nothing is selected, so the tables can name that outcome as a string.
  return AManager.SelectedLanguage() ? AManager.SelectedLanguage()->GetLocaleName() : "(none)";
}

TEST(NlsManager, StartupChainForAnInterfaceLanguage) {
  const struct {
    const char* Name;
    bool GermanListsAustria;
    bool PlainGerman;
    const char* Expected;
  } cases[] = {
      {"alternative locale", true, true, "de-DE"},
      {"language folder", false, true, "de"},
      {"nothing German", false, false, "(none)"},
  };
  for (const auto& c : cases) {
    // A de-DE that lists de-AT is chosen over a plain "de" folder. The "de" folder is used only
    // without that alternate, and with neither SelectStartupLanguage returns false.
    TLanguageFolders f(GermanAustria, GermanAustria);
    f.Language("de-DE", "Deutsch", c.GermanListsAustria ? "AdditionalLocaleIDs=de-CH,de-AT\n" : "");
    if (c.PlainGerman) f.Language("de", "Deutsch (allgemein)");
    f.Language("fr-FR", "Fran\xC3\xA7" "ais");
    TArguments args({});
    TNlsManager m(f.Root(), CreateDefaultTranslation());
    EXPECT_EQ(SelectStartupLanguage(m, {}), std::string(c.Expected) != "(none)") << c.Name;
    EXPECT_EQ(SelectedLocale(m), c.Expected) << c.Name;
  }
}

TEST(NlsManager, SwitchBeatsSettingAndSettingBeatsSystem) {
  TLanguageFolders f(GermanAustria, GermanAustria);
  f.Language("de-DE", "Deutsch", "AdditionalLocaleIDs=de-AT\n");
  f.Language("fr-FR", "Fran\xC3\xA7" "ais");
  const struct {
    std::vector<std::string> Args;
    const char* Setting;
    const char* Expected;
  } cases[] = {
      {{"/LANG:fr-FR"}, "de-DE", "fr-FR"},
      {{"-lang=1036"}, "", "fr-FR"},
      {{"/LANG:xx-XX"}, "fr-FR", "fr-FR"},
      {{"/LANG"}, "fr-FR", "fr-FR"},
      {{}, "en-US", "en-US"},
      {{}, "", "de-DE"},
  };
  // The switch wins over the setting, also in the "-lang=" form or with a numeric ID. A switch
  // naming no folder, or with no value, leaves the choice to the setting. "en-US" gives the
  // built-in English, and an empty setting falls to the system's de-AT, found as de-DE.
  for (const auto& c : cases) {
    TArguments args(c.Args);
    TNlsManager m(f.Root(), CreateDefaultTranslation());
    EXPECT_TRUE(SelectStartupLanguage(m, c.Setting)) << c.Setting;
    EXPECT_EQ(SelectedLocale(m), c.Expected) << c.Setting;
  }
}

// The switch against the shipped German on an English and on a German system: any
// English asked for is the built-in English, any German the shipped one, and what is no
// language leaves the choice to the system.
TEST(NlsManager, LangSwitchOnEnglishAndGermanSystems) {
  constexpr std::uint16_t English = 1033, German = 1031;
  const struct {
    const char* Switch;
    const char* OnEnglish;
    const char* OnGerman;
  } cases[] = {
      {"/LANG:en", "en-US", "en-US"},    {"/LANG:en-GB", "en-US", "en-US"}, {"/LANG:EN", "en-US", "en-US"},
      {"/LANG:de", "de-DE", "de-DE"},    {"/LANG:de-DE", "de-DE", "de-DE"}, {"/LANG:de-AT", "de-DE", "de-DE"},
      {"/LANG:xx", "en-US", "de-DE"},    {"/LANG:", "en-US", "de-DE"},      {"/LANG: ", "en-US", "de-DE"},
  };
  for (const auto& c : cases) {
    // An English switch of any region or case gives the built-in English, and a German one the
    // shipped German. "xx", an empty value or a blank value falls back to the system language.
    for (const std::uint16_t system : {English, German}) {
      const std::string expected = system == English ? c.OnEnglish : c.OnGerman;
      TLanguageFolders api(system, system);
      TArguments args({c.Switch});
      // Uses the shared manager over the shipped languages folder; FreeTranslationManager releases
      // it before the next round.
      TNlsManager& m = CreateTranslationManager(QV_LANGUAGES_DIR);
      EXPECT_TRUE(SelectStartupLanguage(m, {})) << c.Switch << " on " << system;
      EXPECT_EQ(SelectedLocale(m), expected) << c.Switch << " on " << system;
      // Text 1 shows which language's texts were loaded, not only which language was selected.
      EXPECT_EQ(m.GetString(1), expected == "de-DE" ? "Sprache" : "Language") << c.Switch << " on " << system;
      FreeTranslationManager();
    }
  }
}

TEST(NlsManager, BuiltInEnglishServesPlainEnglishFromTheProgramFolder) {
  TLanguageFolders f;
  // Even with an empty folder the built-in English exists, and its path is the root itself.
  TNlsManager m(f.Root(), CreateDefaultTranslation());
  const INlsLanguageInfo& english = m.BuiltInLanguage();
  EXPECT_EQ(english->GetLocaleName(), "en-US");
  EXPECT_EQ(english->GetNativeName(), "English (United States)");
  EXPECT_EQ(english->GetAuthor(), "Tarnwick");
  EXPECT_EQ(english->GetPath(), IncludeTrailingPathDelimiter(f.Root()));
  // Its only alternate is "en".
  EXPECT_EQ(english->AltLocaleIDs(), (TNlsLanguageInfo::TAltLocales{{"en", 0}}));
  EXPECT_TRUE(english->GetBuiltIn());
}

TEST(NlsManager, SelectLocaleByNameAndIdentifier) {
  TLanguageFolders f;
  f.Language("de-DE", "Deutsch", "AdditionalLocaleIDs=de-AT,2055\n");
  f.Language("fr", "Fran\xC3\xA7" "ais");
  TNlsManager m(f.Root(), CreateDefaultTranslation());
  // A language is found by its two-letter code only through a folder of that name.
  const struct {
    const char* Locale;
    bool Result;
    const char* Expected;
  } cases[] = {
      {"de-de", true, "de-DE"}, {"de-AT", true, "de-DE"}, {"de-LU", false, "(none)"}, {"de", false, "(none)"},
      {"fr-FR", true, "fr"},    {"3079", true, "de-DE"},  {"2055", true, "de-DE"},  {"1036", true, "fr"},
      {"en-US", true, "en-US"}, {"1033", true, "en-US"},  {"  ", true, "(none)"},   {"0", false, "(none)"},
      {"ja-JP", false, "(none)"}, {"4242", false, "(none)"},
  };
  // A failed selection leaves nothing selected, as "de-LU" after "de-AT" shows. A blank locale
  // succeeds and selects nothing, while "0" fails.
  for (const auto& c : cases) {
    EXPECT_EQ(m.SelectLocale(c.Locale), c.Result) << c.Locale;
    EXPECT_EQ(SelectedLocale(m), c.Expected) << c.Locale;
  }
  // Selecting the list's own entry works, while an info object for the same folder that was built
  // outside the list does not.
  EXPECT_TRUE(m.SelectLocale(m.Languages().GetLocales(0)));
  EXPECT_TRUE(m.IsSameLocaleAsSelected("DE-DE"));
  EXPECT_TRUE(m.IsSameLocaleAsSelected("1031"));
  EXPECT_FALSE(m.IsSameLocaleAsSelected(" "));
  auto stranger = std::make_shared<TNlsLanguageInfo>(f.Root() + "/de-DE", nullptr);
  EXPECT_FALSE(m.SelectLocale(stranger));
  // An empty info deselects and counts as success; after that, an empty name matches the
  // selection.
  EXPECT_TRUE(m.SelectLocale(INlsLanguageInfo()));
  EXPECT_TRUE(m.IsSameLocaleAsSelected(""));
  // Availability also counts the locales a folder lists as alternates.
  EXPECT_TRUE(m.IsLanguageAvailable("de-AT"));
  EXPECT_TRUE(m.IsLanguageAvailable("de-CH"));
  EXPECT_FALSE(m.IsLanguageAvailable("de-LU"));
}

TEST(NlsManager, TranslatedTextsFallBackToEnglish) {
  TLanguageFolders f;
  f.Language("1031", "Deutsch");
  // Files are read from the folder of the locale name, not from the numbered one.
  f.Write("de-DE", "Quorvex.exe.lng",
          "1=Sprache\n102=&Liste \\u00f6ffnen...\n517=%0 \\(files,%0).\n554=Ergebnis: %5\n313=Autor: %d\n");
  f.Write("de-DE", "Quorvex.exe.ksc", "102=Ctrl+L\n110=Ctrl+Nonsense\n");
  f.Write("de-DE", "Quorvex.exe.lngdef", "@string id=1 name=files\n[x=1]Datei\n[*]Dateien\n");
  f.Write("de-DE", "Quorvex.chm", "help");
  f.Write("1031", "Quorvex.exe.lng", "1=wrong folder\n");
  TNlsManager m(f.Root(), CreateDefaultTranslation());
  // The locale name selects the numbered folder, whose ID stays "1031".
  ASSERT_TRUE(m.SelectLocale("de-DE"));
  EXPECT_EQ(m.SelectedLanguage()->GetID(), "1031");
  ASSERT_TRUE(m.OpenLngFile(TranslatedProgramFile));

  EXPECT_EQ(m.GetString(1), "Sprache");
  EXPECT_EQ(m.GetString(2), "Automatic");
  EXPECT_EQ(m.GetString(3), "");
  // Text 2 is not in the file, so the supplied default replaces the built-in text.
  EXPECT_EQ(m.GetString(2, "fallback"), "fallback");
  EXPECT_EQ(m.GetString(102, '.'), "&Liste \\u00f6ffnen");
  EXPECT_EQ(m.GetDefaultString(1), "Language");
  // The group picks its form by the first argument: 1 gives Datei and 12 gives Dateien.
  EXPECT_EQ(m.GetFormattedString(517, {1}), "1 Datei.");
  EXPECT_EQ(m.GetFormattedString(517, {12}), "12 Dateien.");
  // Index 5 does not exist: the built-in text is used instead.
  EXPECT_EQ(m.GetFormattedString(554, {1, 2, 3}), "Results: 1/2 (3%)");
  // With one argument neither the translation nor the built-in text formats, so the result is
  // empty.
  EXPECT_EQ(m.GetFormattedString(554, {1}), "");
  // The file's "%d" became "%sd", so a "d" follows "Jo".
  EXPECT_EQ(m.GetFormattedString(313, {"Jo"}), "Autor: Jod");
  // ID 999 has no text anywhere, so the supplied format is used, and it fails with too few
  // arguments.
  EXPECT_EQ(m.GetFormattedString(999, "%s of %s", {1, 2}), "1 of 2");
  EXPECT_EQ(m.GetFormattedString(999, "%s of %s", {1}), "");
  EXPECT_EQ(m.GetShortCut(102), scCtrl | 'L');
  // 110's translation is not a valid shortcut, so the built-in one is returned; 111 has no
  // shortcut at all.
  EXPECT_EQ(m.GetShortCut(110), scCtrl | scShift | 'S');
  EXPECT_EQ(m.GetShortCut(111), 0);
  std::string help;
  EXPECT_TRUE(m.GetResourcePath("Quorvex.chm", help));
  // Resources come from the locale-name folder, joined to the root with delimiters.
  EXPECT_EQ(help, IncludeTrailingPathDelimiter(f.Root()) + "de-DE" + SystemPathDelimiter + "Quorvex.chm");
  EXPECT_FALSE(m.GetResourcePath("missing.chm", help));
}

TEST(NlsManager, MissingTextFileKeepsLanguageWithEnglishTexts) {
  TLanguageFolders f;
  f.Language("ar-SA", "Arabic", "BiDi=1\n");
  f.Write("ar-SA", "Quorvex.exe.ksc", "102=Ctrl+L\n");
  f.Write("ar-SA", "Alt.exe.lng", "1=alias\n");
  TNlsManager m(f.Root(), CreateDefaultTranslation());
  ASSERT_TRUE(m.SelectLocale("ar-SA"));
  // Without a .lng file opening fails, but the language stays selected with its BiDi value and the
  // English texts.
  EXPECT_FALSE(m.OpenLngFile(TranslatedProgramFile));
  EXPECT_EQ(m.SelectedLanguage()->GetBiDi(), 1);
  EXPECT_EQ(m.GetString(1), "Language");
  // Shortcuts are read only together with texts.
  EXPECT_EQ(m.GetShortCut(102), scCtrl | 'O');
  // The alias list is comma-separated; empty and missing names are skipped until Alt.exe.lng is
  // found.
  m.SetFileAlias(TranslatedProgramFile, ",Missing.exe,Alt.exe");
  EXPECT_TRUE(m.OpenLngFile(TranslatedProgramFile));
  EXPECT_EQ(m.GetString(1), "alias");
  // An empty alias brings back the plain name, for which no file exists.
  m.SetFileAlias(TranslatedProgramFile, "");
  EXPECT_FALSE(m.OpenLngFile(TranslatedProgramFile));
  // After closing there is no selected language to open files from.
  m.CloseLanguage();
  EXPECT_FALSE(m.OpenLngFile(TranslatedProgramFile));
}

TEST(NlsManager, LanguageMenuChoicesRememberAndNotify) {
  TLanguageFolders f(GermanAustria, GermanAustria);
  f.Language("de-DE", "Deutsch", "AdditionalLocaleIDs=de-AT\n");
  f.Write("de-DE", "Quorvex.exe.lng", "1=Sprache\n2=Automatisch\n");
  f.Language("fr-FR", "Fran\xC3\xA7" "ais");
  f.Language("ar-SA", "Arabic");
  // A session started in another language: Automatic still means the system's.
  TArguments args({"Quorvex.exe", "/LANG:fr-FR"});
  TSettings settings;
  TNlsManager m(f.Root(), CreateDefaultTranslation());
  int changes = 0;
  // The handler runs on each language change, and the token removes it later.
  const int token = m.SubscribeLanguageChanged([&] { ++changes; });

  // Only the three folder languages are listed, ordered by native name, so Arabic comes before
  // Deutsch.
  const auto menu = GetLanguagesByNativeName(m);
  ASSERT_EQ(menu.size(), 3u);
  EXPECT_EQ(menu[0]->GetNativeName(), "Arabic");
  EXPECT_EQ(menu[1]->GetNativeName(), "Deutsch");

  // Choosing a folder language saves its locale name and loads its texts at once.
  ASSERT_TRUE(ChooseFolderLanguage(m, settings, menu[1]));
  EXPECT_EQ(settings.Language(), "de-DE");
  EXPECT_EQ(m.GetString(1), "Sprache");
  EXPECT_EQ(CheckedLanguageEntry(m, settings.Language(), menu), 1);
  // While the selected texts differ from English, the captions show both, English first.
  EXPECT_EQ(LanguageMenuCaption(m), "&Language / Sprache");
  EXPECT_EQ(AutomaticLanguageCaption(m), "&Automatic / Automatisch");
  // Built-in English saves "en-US", and its checked entry is BuiltInLanguageItem rather than a
  // menu index.
  ChooseBuiltInLanguage(m, settings);
  EXPECT_EQ(settings.Language(), "en-US");
  EXPECT_EQ(m.GetString(1), "Language");
  EXPECT_EQ(CheckedLanguageEntry(m, settings.Language(), menu), BuiltInLanguageItem);
  EXPECT_EQ(LanguageMenuCaption(m), "&Language");
  EXPECT_EQ(AutomaticLanguageCaption(m), "Automatic");
  // Automatic saves an empty setting and selects by the system language.
  ChooseAutomaticLanguage(m, settings);
  EXPECT_EQ(settings.Language(), "");
  EXPECT_EQ(SelectedLocale(m), "de-DE");
  EXPECT_EQ(m.GetString(1), "Sprache");
  EXPECT_EQ(CheckedLanguageEntry(m, settings.Language(), menu), AutomaticLanguageItem);
  // Three choices produced three notifications.
  EXPECT_EQ(changes, 3);
  // A saved language that is not there any more checks nothing.
  m.CloseLanguage();
  EXPECT_EQ(CheckedLanguageEntry(m, "xx-XX", menu), std::nullopt);

  m.UnsubscribeLanguageChanged(token);
  // A null choice fails; after unsubscribing, further changes no longer reach the counter.
  EXPECT_FALSE(ChooseFolderLanguage(m, settings, nullptr));
  ChooseBuiltInLanguage(m, settings);
  EXPECT_EQ(changes, 3);
}

TEST(NlsManager, ReplacingTheBuiltInLanguageClosesIt) {
  TLanguageFolders f;
  TNlsManager m(f.Root(), CreateDefaultTranslation());
  ASSERT_TRUE(m.SelectLocale("en-US"));
  ASSERT_TRUE(m.SelectedLanguage()->GetBuiltIn());
  // The replacement is built from a name, native name, locale name and ID.
  m.SetBuiltInLanguage(std::make_shared<TNlsLanguageInfo>("English (UK)", "English (UK)", "en-GB", 2057));
  // Replacing the selected built-in language closes it, and afterwards only the new locale is
  // built in.
  EXPECT_EQ(m.SelectedLanguage(), nullptr);
  EXPECT_TRUE(m.SelectLocale("en-gb"));
  EXPECT_FALSE(m.SelectLocale("en-US"));
}

}  // namespace
