/*
 * Builds scratch language folders and checks how TNlsLanguageList picks them up and searches them.
 * It also checks how TNlsLanguageInfo reads one folder's language.info. The TLanguageFolders
 * fixture installs the table locale API, which these lookups use to turn locale names and IDs into
 * each other.
 */
#include <gtest/gtest.h>

#include "LanguageFolders.h"
#include "NxLib.Locale.Languages.h"
#include "NxLib.SettingsPaths.h"
#include "NxLib.SettingsPlatform.h"
#include "NxLib.Unicode.h"

namespace {

TEST(NlsLanguageList, FoldersWithLanguageInfoOnly) {
  TLanguageFolders f;
  f.Language("de-DE", "Deutsch", "AdditionalLocaleIDs=de-AT,de-CH\n");
  f.Write("fr", "Quorvex.exe.lng", "1=Langue\n");
  f.Write("es", "language.info", "");
  f.Language("1036", "Fran\xC3\xA7" "ais");
  f.Language("xx", "Nowhere", "AdditionalLocaleIDs=3079\n");
  f.Write("", "it-IT", "a file, not a folder");
  // Only folders with a non-empty language.info count. "fr" has none, "es" has an empty one and
  // "it-IT" is a file, which leaves de-DE, 1036 and xx.
  TNlsLanguageList list(IncludeTrailingPathDelimiter(f.Root()));
  list.ReloadList();
  ASSERT_EQ(list.Count(), 3u);
  // An index past Count gives null.
  EXPECT_EQ(list.GetLocales(3), nullptr);
  const auto numbered = list.GetLocales(0);
  // A folder named by a numeric ID gets its locale name and locale ID from that number, and its
  // path ends with a delimiter.
  EXPECT_EQ(numbered->GetID(), "1036");
  EXPECT_EQ(numbered->GetLocaleName(), "fr-FR");
  EXPECT_EQ(numbered->GetLocaleID(), 1036u);
  EXPECT_EQ(numbered->GetPath(), IncludeTrailingPathDelimiter(f.Root()) + "1036" + SystemPathDelimiter);
  EXPECT_EQ(list.GetLocales(1)->GetLocaleID(), 1031u);

  // FindLocale matches only a folder's own locale, in any case, and FindAltLocale matches only the
  // alternates it lists, so each misses what the other finds. The language searches split the same
  // way for two-letter codes.
  const struct {
    INlsLanguageInfo Found;
    const char* Expected;
  } searches[] = {
      {list.FindLocale("DE-de"), "de-DE"},      {list.FindLocale("de-AT"), nullptr},
      {list.FindAltLocale("de-ch"), "de-DE"},   {list.FindAltLocale("de-DE"), nullptr},
      {list.FindLocaleByID(1036), "1036"},      {list.FindAltLocaleByID(3079), "de-DE"},
      {list.FindLanguage("FR"), "1036"},        {list.FindLanguage("it"), nullptr},
      {list.FindAltLanguage("de"), "de-DE"},    {list.FindAltLanguage("fr"), nullptr},
  };
  for (std::size_t i = 0; i < std::size(searches); ++i) {
    if (searches[i].Expected)
      EXPECT_TRUE(searches[i].Found && searches[i].Found->GetID() == searches[i].Expected) << i;
    else
      EXPECT_EQ(searches[i].Found, nullptr) << i;
  }
}

TEST(NlsLanguageInfo, ReadsLanguageInfo) {
  TLanguageFolders f;
  // UTF-16LE with a mark; keys in any case; values untrimmed.
  const std::string info =
      "languagename=Arabic\r\nNATIVENAME=\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A\r\nBiDi=2\r\nAuthor=A. N. Other\r\n"
      "AdditionalLocaleIDs= ,,ar-EG,,1025,ar-eg, x,0x0C01 \r\nBiDi=1\r\n";
  // The byte-order mark is what tells the reader the file is UTF-16LE.
  const std::u16string wide = u"\uFEFF" + Utf8ToUtf16(info);
  f.Write("ar-SA", "language.info",
          std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(char16_t)));
  TNlsLanguageInfo l(f.Root() + SystemPathDelimiter + "ar-SA", nullptr);
  ASSERT_TRUE(l.GetInfoAvailable());
  EXPECT_EQ(l.GetLangName(), "Arabic");
  EXPECT_EQ(l.GetNativeName(), "\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A");
  // When a key repeats, the first value wins: BiDi stays 2, not 1.
  EXPECT_EQ(l.GetBiDi(), 2);
  EXPECT_EQ(l.GetAuthor(), "A. N. Other");
  EXPECT_EQ(l.GetLanguageISO639(), "ar");
  // Blank entries and case-insensitive repeats are dropped, the numeric ID 1025 becomes its locale
  // name, and spaces inside an entry are kept.
  const TNlsLanguageInfo::TAltLocales expected{{"ar-EG", 0}, {"ar-SA", 1025}, {" x", 0}};
  EXPECT_EQ(l.AltLocaleIDs(), expected);
  EXPECT_TRUE(l.IsSameLocale("AR-sa"));
  EXPECT_TRUE(l.IsSameLocale("1025"));
  EXPECT_FALSE(l.IsSameLocale(""));
  EXPECT_FALSE(l.IsSameLocale("1031"));

  // A BiDi value out of range, one that is not a number, or a missing BiDi key all read as 0,
  // while the info stays available.
  for (const char* bidi : {"BiDi=4", "BiDi=-1", "BiDi=one", "Author=x"}) {
    f.Write("ar-SA", "language.info", bidi);
    l.ReloadInfo();
    EXPECT_TRUE(l.GetInfoAvailable()) << bidi;
    EXPECT_EQ(l.GetBiDi(), 0) << bidi;
  }
}

}  // namespace
