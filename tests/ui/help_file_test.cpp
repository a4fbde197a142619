// The help file a language gets: its own when its folder holds one, otherwise the one
// beside the program, also for English and for no language at all.

#include <gtest/gtest.h>

#include "LanguageFolders.h"
#include "NxLib.Locale.NLS.h"
#include "NxLib.PathNames.h"
#include "uHelpFile.h"
#include "uResStr.h"

TEST(HelpFile, LanguageFolderFirstThenProgramFolder) {
  TLanguageFolders f;
  f.Language("de-DE", "Deutsch");
  f.Write("de-DE", "Quorvex.chm", "help");
  f.Language("fr-FR", "Fran\xC3\xA7" "ais");
  // The file has to be in the language's folder, not merely somewhere beside it.
  f.Write("fr-FR", "quorvex.chm.bak", "old");
  const std::string root = IncludeTrailingPathDelimiter(f.Root());
  const std::string beside = root + "Quorvex.chm";
  const struct {
    const char* Locale;
    std::string Expected;
  } cases[] = {
      {"de-DE", root + "de-DE" + SystemPathDelimiter + "Quorvex.chm"},
      {"fr-FR", beside},
      {"en-US", beside},
      {"  ", beside},  // no language selected
  };
  TNlsManager m(f.Root(), CreateDefaultTranslation());
  for (const auto& c : cases) {
    ASSERT_TRUE(m.SelectLocale(c.Locale)) << c.Locale;
    EXPECT_EQ(ChooseHelpFile(m, f.Root()), c.Expected) << c.Locale;
    EXPECT_EQ(ChooseHelpFile(m, root), c.Expected) << c.Locale;
  }
}
