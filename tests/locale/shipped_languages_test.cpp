/*
 * Checks the German translation shipped in the languages folder against the built-in English.
 * Every text must format with the same arguments and contain each of them, and every default
 * shortcut must have a value. The fixture's members are built in declaration order, so the locale
 * API is in place before the manager reads the folder. A last test reads a right-to-left language
 * from the test data.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "LanguageFolders.h"
#include "NxLib.Locale.LngText.h"
#include "NxLib.Unicode.h"
#include "uResStr.h"
#include "uTranslation.h"

namespace {

// Arguments enough for any built-in text: as many as it has "%s".
TNlsArgs ArgumentsFor(std::string_view AText) {
  TNlsArgs args;
  // Gives distinct numbers from 2 upward, one per "%s"; for example, "%s (%s bytes)" gets {2, 3}.
  for (std::size_t p = AText.find("%s"); p != std::string_view::npos; p = AText.find("%s", p + 2))
    args.emplace_back(static_cast<int>(args.size() + 2));
  return args;
}

class ShippedGerman : public ::testing::Test {
 protected:
  TLanguageFolders FApi;
  TNlsManager FManager{QV_LANGUAGES_DIR, CreateDefaultTranslation()};
};

TEST_F(ShippedGerman, TranslatesEveryTextWithTheSameArguments) {
  // The shipped German folder is found through its alternate de-AT.
  ASSERT_TRUE(FManager.SelectLocale("de-AT"));
  EXPECT_EQ(FManager.SelectedLanguage()->GetNativeName(), "Deutsch");
  ASSERT_TRUE(FManager.OpenLngFile(TranslatedProgramFile));
  TLanguageFileLines lines;
  ASSERT_TRUE(ReadLanguageFile(std::string(QV_LANGUAGES_DIR) + "/de-DE/Quorvex.exe.lng", lines));
  // The shipped file holds exactly one text per built-in text.
  EXPECT_EQ(ParseLngStrings(LineViews(lines)).Count(), LocaleDefaultStringCount);
  for (const auto& s : TLocaleDefaultStrings) {
    const TNlsArgs args = ArgumentsFor(s.Text);
    std::string german, english;
    ASSERT_TRUE(FormatNlsText(s.Text, args, english)) << s.ID;
    german = FManager.GetFormattedString(s.ID, FManager.GetString(s.ID) + "\x01", args);
    // The sentinel default shows a translation that did not format.
    EXPECT_EQ(german.find('\x01'), std::string::npos) << s.ID;
    EXPECT_FALSE(german.empty()) << s.ID;
    // Each argument's text must appear, so no placeholder was lost in translation.
    for (std::size_t i = 0; i < args.size(); ++i)
      EXPECT_NE(german.find(args[i].AsText()), std::string::npos) << s.ID << " lacks argument " << i;
  }
  EXPECT_EQ(FManager.GetString(1), "Sprache");
  EXPECT_EQ(FManager.GetFormattedString(517, {1}), "1 Datei.");
  EXPECT_EQ(FManager.GetFormattedString(517, {std::int64_t{2}}), "2 Dateien.");
  EXPECT_EQ(FManager.GetFormattedString(554, {3, 70, 4}), "Ergebnisse: 3/70 (4%)");
  // Exactly the arguments, nothing stuck to them.
  EXPECT_EQ(FManager.GetFormattedString(670, {"2 KiB", "2048"}), "2 KiB (2048 Bytes)");
  EXPECT_EQ(FManager.GetFormattedString(690, {"x"}), "\xE2\x80\x9Ex\xE2\x80\x9C ist keine g\xC3\xBCltige Zahl.");
  // Every default shortcut must resolve to a nonzero key.
  for (const auto& s : TLocaleDefaultShortcuts) EXPECT_NE(FManager.GetShortCut(s.ID), 0) << s.ID;
}

TEST_F(ShippedGerman, ContextMenuTexts) {
  for (const char* file : {"QuorvexMenu64.dll.lng", "QuorvexMenu.dll.lng"}) {
    TLanguageFileLines lines;
    ASSERT_TRUE(ReadLanguageFile(std::string(QV_LANGUAGES_DIR) + "/de-DE/" + file, lines)) << file;
    const auto strings = ParseLngStrings(LineViews(lines));
    // Each context-menu file holds exactly two texts, 101 and 102.
    ASSERT_EQ(strings.Count(), 2u) << file;
    EXPECT_EQ(*strings.Find(101), "&Hash mit Quorvex berechnen") << file;
    EXPECT_NE(strings.Find(102), nullptr) << file;
  }
}

TEST(RightToLeftFixture, ReadsRightToLeft) {
  TLanguageFolders api;
  // Reads the he-IL folder kept with the test data.
  TNlsManager m(QV_TEST_DATA_DIR "/locale", CreateDefaultTranslation());
  ASSERT_TRUE(m.SelectLocale("he-IL"));
  ASSERT_TRUE(m.OpenLngFile(TranslatedProgramFile));
  EXPECT_EQ(m.SelectedLanguage()->GetBiDi(), 1);
  EXPECT_EQ(m.GetFormattedString(517, {2}), "2 \xD7\xA7\xD7\x91\xD7\xA6\xD7\x99\xD7\x9D.");
  // Text 502 has no translation there, so the built-in English appears.
  EXPECT_EQ(m.GetString(502), "Add folder...");
}

}  // namespace
