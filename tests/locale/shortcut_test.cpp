/*
 * Tests the shortcut value: parsing text into one key code with modifier bits, writing it back
 * with the modifiers in a fixed order, building it from key state and converting it to a hot-key
 * value. The last test swaps in a counting wrapper as the global locale API. It then parses a file
 * of shortcuts to bound how often key names are looked up, and removes the wrapper again.
 */
#include <gtest/gtest.h>

#include "LanguageFolders.h"
#include "NxLib.Locale.LngText.h"
#include "NxLib.Locale.Utils.h"
#include "NxLib.Unicode.h"

namespace {

// Written shows that ToString puts Shift before Ctrl and Alt whatever the input order, so
// "ctrl+shift+s" comes back as "Shift+Ctrl+S". A "^" means Ctrl, and "^^Enter" still gives only
// Ctrl. Value 0 marks text that must be rejected: an unknown key name, a trailing "+", empty text
// or a leading blank.
TEST(NxShortCut, ParsesModifiersAndKeyNames) {
  const struct {
    const char* Text;
    TShortCut Value;
    const char* Written;
  } cases[] = {
      {"ctrl+shift+s", scCtrl | scShift | 'S', "Shift+Ctrl+S"},
      {"^S", scCtrl | 'S', "Ctrl+S"},
      {"Win+F1", scWin | 112, "Win+F1"},
      {"Alt+Shift+Del", scAlt | scShift | 46, "Shift+Alt+Del"},
      {"^^Enter", scCtrl | 13, "Ctrl+Enter"},
      {"F24", 135, "F24"},
      {"Space", 32, "Space"},
      // A digit is the digit key, never the number-pad key of the same name.
      {"Ctrl+5", scCtrl | '5', "Ctrl+5"},
      {"Ctrl+Foo", 0, ""},
      {"Ctrl+", 0, ""},
      {"", 0, ""},
      {"Ctrl+S+", 0, ""},
      {" Ctrl+S", 0, ""},
  };
  for (const auto& c : cases) {
    TNxShortCut s;
    // FromString must return true exactly when the case expects a nonzero code, and a rejected
    // text leaves code 0 and an empty string.
    EXPECT_EQ(s.FromString(c.Text), c.Value != 0) << c.Text;
    EXPECT_EQ(s.GetShortCut(), c.Value) << c.Text;
    EXPECT_EQ(s.ToString(), c.Written) << c.Text;
  }
}

TEST(NxShortCut, KeyNamesAndConversions) {
  // Code 96 has a name of its own, "0", while code 7 has none, so even with Ctrl it writes as an
  // empty string.
  EXPECT_EQ(TNxShortCut(96).ToString(), "0");
  EXPECT_EQ(TNxShortCut(scCtrl | 7).ToString(), "");
  // With the first two flags set the result carries scShift and scCtrl, so those flags map to
  // Shift and Ctrl in that order. A key of 256 gives code 0.
  EXPECT_EQ(TNxShortCut::FromKey({true, true, false, false}, 'C').GetShortCut(), scShift | scCtrl | 'C');
  EXPECT_EQ(TNxShortCut::FromKey({}, 256).GetShortCut(), 0);
  // ToHotKey moves the modifiers into the second byte: (2 | 4) << 8 is 0x600, and with 'S' (0x53)
  // the result is 0x653.
  EXPECT_EQ(TNxShortCut(scCtrl | scShift | 'S').ToHotKey(), (2 | 4) << 8 | 'S');
}

TEST(NxShortCut, OtherKeysTakeTheSystemsNames) {
  TLanguageFolders api;
  TNxShortCut s;
  // Key names from the locale API match without regard to case: "alt+num *" gives code 0x6A and
  // writes back as "Num *". No name is found for 0xBD, so it writes as an empty string.
  ASSERT_TRUE(s.FromString("alt+num *"));
  EXPECT_EQ(s.GetShortCut(), scAlt | 0x6A);
  EXPECT_EQ(s.ToString(), "Alt+Num *");
  EXPECT_EQ(TNxShortCut(0xBD).ToString(), "");
}

// The table API, counting how often the system is asked for a key's name.
class TCountingKeyNames final : public TNxLocaleApi {
 public:
  // Every method except KeyName forwards unchanged to the table API, so only key-name lookups are
  // counted.
  std::string LcidToLocaleName(std::uint32_t ALcid) const override { return FTable.LcidToLocaleName(ALcid); }
  std::uint32_t LocaleNameToLcid(const std::string& AName) const override { return FTable.LocaleNameToLcid(AName); }
  std::vector<TLocaleInfo> InstalledLocales() const override { return FTable.InstalledLocales(); }
  std::uint16_t UserDefaultUILanguage() const override { return FTable.UserDefaultUILanguage(); }
  std::uint16_t SystemDefaultUILanguage() const override { return FTable.SystemDefaultUILanguage(); }
  std::uint32_t UserDefaultLcid() const override { return FTable.UserDefaultLcid(); }
  std::uint32_t SystemDefaultLcid() const override { return FTable.SystemDefaultLcid(); }
  std::string KeyName(unsigned AKey) const override {
    ++Calls;
    return FTable.KeyName(AKey);
  }
  // Mutable because the const KeyName override increments it.
  mutable int Calls = 0;

 private:
  TNxTableLocaleApi FTable;
};

// Each key the system names is asked for once per file, however many lines name keys
// that do not exist.
TEST(NxShortCut, AShortcutFileAsksTheSystemOncePerKey) {
  // One line names a real key and 998 lines name the unknown "Nokey". The upper bound of 256
  // lookups holds only if names are not fetched again for each of those failing lines.
  auto api = std::make_shared<TCountingKeyNames>();
  SetLocaleApi(api);
  std::string text = "1=Alt+Num *\n";
  for (int i = 2; i < 1000; ++i) text += std::to_string(i) + "=Ctrl+Nokey\n";
  const auto shortcuts = ParseKscShortcuts(SplitTextLines(text));
  // Cleared before the checks so that later tests do not run against the counting wrapper.
  SetLocaleApi(nullptr);
  EXPECT_EQ(shortcuts.Count(), 1u);
  EXPECT_EQ(*shortcuts.Find(1), scAlt | 0x6A);
  EXPECT_GT(api->Calls, 0);
  EXPECT_LE(api->Calls, 256);
}

}  // namespace
