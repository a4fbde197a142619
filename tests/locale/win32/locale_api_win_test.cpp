// The locale seam against the system's own locale API (run under Wine).
#include <windows.h>

#include <gtest/gtest.h>

#include "NxLib.Locale.Api.h"
#include "NxLib.Locale.NLS.h"
#include "NxLib.Locale.h"
#include "NxLib.SettingsPaths.h"
#include "uResStr.h"
#include "uTranslation.h"

namespace {

// MAKELANGID values used here as locale identifiers; the test expects them to map to "de-DE" and
// "de-AT".
constexpr std::uint32_t GermanGermany = MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN);
constexpr std::uint32_t GermanAustria = MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN_AUSTRIAN);

TEST(Win32LocaleApi, IdentifiersAndNames) {
  // nullptr selects the system's own locale API, undoing any replacement an earlier test left
  // installed.
  SetLocaleApi(nullptr);
  const struct {
    std::uint32_t Lcid;
    const char* Name;
  } cases[] = {{GermanGermany, "de-DE"}, {GermanAustria, "de-AT"}, {0x0409, "en-US"}, {0x241A, "sr-Latn-RS"}};
  for (const auto& c : cases) {
    EXPECT_EQ(GetISOLocaleNameFromLCID(c.Lcid), c.Name);
    std::uint32_t lcid = 0;
    EXPECT_TRUE(LocaleStringToLCID(c.Name, lcid)) << c.Name;
    EXPECT_EQ(lcid, c.Lcid) << c.Name;
  }
  // An identifier with no locale gives an empty name, and an unknown name makes LocaleStringToLCID
  // return false.
  EXPECT_EQ(GetISOLocaleNameFromLCID(0x7FFF), "");
  std::uint32_t lcid = 0;
  EXPECT_FALSE(LocaleStringToLCID("xx-QQ", lcid));
  // Names the system does not take directly are found among the installed locales.
  EXPECT_TRUE(LocaleStringToLCID("deu-DEU", lcid));
  // Only the language part of the result is pinned, not which German region is found.
  EXPECT_EQ(GetISOLocaleNameFromLCID(lcid).substr(0, 3), "de-");

  // The two- and three-letter language codes, the two- and three-letter country codes and the
  // script are all read from the locale name.
  EXPECT_EQ(GetISO639FromLocaleName("de-AT"), "de");
  EXPECT_EQ(GetISO639_2FromLocaleName("de-AT"), "deu");
  EXPECT_EQ(GetISO3166FromLocaleName("de-AT"), "AT");
  EXPECT_EQ(GetISO3166_3LetterFromLocaleName("de-AT"), "AUT");
  EXPECT_EQ(GetScriptFromLocaleName("sr-Latn-RS"), "Latn");
}

TEST(Win32LocaleApi, InstalledLocalesCarryTheirCodes) {
  SetLocaleApi(nullptr);
  // More than 50 locales is a rough check that the whole installed list was enumerated.
  EXPECT_GT(TLocaleManager::Locales().size(), 50u);
  const ILocaleInfo german = TLocaleManager::FindByLcid(GermanAustria);
  ASSERT_NE(german, nullptr);
  EXPECT_EQ(german->Locale(), "de-AT");
  EXPECT_EQ(german->GetLocaleEx(lloIso639_2, false, lcoIso3166_3Letter), "deu-AUT");
  EXPECT_EQ(german->GetLocaleEx(lloIso639_1, true, lcoIso3166), "de-AT");
  // FindByName ignores case and returns the very object FindByLcid returned.
  EXPECT_EQ(TLocaleManager::FindByName("DE-at"), german);
  EXPECT_FALSE(GetISOLocaleNameFromLCID(LocaleApi().UserDefaultUILanguage()).empty());
}

TEST(Win32LocaleApi, GermanInterfaceLanguageChoosesTheShippedGerman) {
  SetLocaleApi(nullptr);
  // The build puts the shipped language folders beside this program.
  TNlsManager m(ProgramFolder(), CreateDefaultTranslation());
  // Both German variants must pick the shipped "de-DE" language, whether selected by name or by
  // the identifier written in decimal. The opened file then supplies German strings, and string
  // 517 formats the count 2 into its text.
  for (const std::uint32_t lcid : {GermanGermany, GermanAustria}) {
    ASSERT_TRUE(m.SelectLocale(GetISOLocaleNameFromLCID(lcid))) << lcid;
    EXPECT_EQ(m.SelectedLanguage()->GetLocaleName(), "de-DE");
    ASSERT_TRUE(m.SelectLocale(std::to_string(lcid))) << lcid;
    EXPECT_EQ(m.SelectedLanguage()->GetLocaleName(), "de-DE");
    ASSERT_TRUE(m.OpenLngFile(TranslatedProgramFile));
    EXPECT_EQ(m.GetString(1), "Sprache");
    EXPECT_EQ(m.GetFormattedString(517, {2}), "2 Dateien.");
  }
  // Selecting the host's own locale must also succeed.
  EXPECT_TRUE(m.SelectOSLocale());
}

}  // namespace
