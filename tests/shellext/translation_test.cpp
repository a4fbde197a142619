// The extension's two texts from the language folders beside it (LoadTranslation).
// Wine's interface language is whatever the machine has, so the
// folders are named after it, or list it among their additional locales.

#include <thread>

#include "MenuFixture.h"

namespace {

// The string file's name is the module's file name with ".lng" appended.
const std::wstring ModuleLng = std::wstring(MenuDllName) + L".lng";
// The smallest "language.info" that makes a folder count as a language description; a folder
// without one is never chosen.
const std::string Info = "LanguageName=Test\r\nNativeName=Test\r\n";
// Text 101 is the menu item and 102 the help text; each string literal is split after "\xBC"
// because the following 'f' would otherwise be read as part of the hex escape.
const std::string GermanLng = "101=&Pr\xC3\xBC" "fsumme berechnen\r\n102=Pr\xC3\xBC" "fsumme der Datei berechnen\r\n";

// The shipped German string file's two texts.
std::pair<std::wstring, std::wstring> ShippedGermanTexts() {
  const std::vector<std::uint8_t> bytes =
      ReadBytes(Backslashes(Utf8ToWide(QV_LANGUAGES_DIR)) + L"\\de-DE\\" + ModuleLng);
  std::string text(bytes.begin(), bytes.end());
  // A UTF-8 byte order mark at the very start is dropped before the lines are split.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  std::pair<std::wstring, std::wstring> texts;
  std::size_t start = 0;
  while (start < text.size()) {
    // A last line without '\n' runs to the end of the text; after it start becomes size + 1 and
    // the loop ends.
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A later line with the same key overwrites an earlier one.
    if (line.rfind("101=", 0) == 0) texts.first = Utf8ToWide(line.substr(4));
    if (line.rfind("102=", 0) == 0) texts.second = Utf8ToWide(line.substr(4));
    start = end + 1;
  }
  return texts;
}

}  // namespace

class MenuTranslationTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    // FWanted is this machine's interface locale name, and the tests name their language folders
    // after it.
    FWanted = UserUiLocaleName();
    ASSERT_FALSE(FWanted.empty());
  }
  // The texts a new object shows: menu item, wide help text, 8-bit help text.
  void Expect(const std::wstring& AMenu, const std::wstring& AHelp) {
    IContextMenu* menu = NewMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(MenuItemText(menu), AMenu);
    EXPECT_EQ(HelpTextW(menu), AHelp);
    // The 8-bit help text stays English whatever language folder is loaded.
    EXPECT_EQ(HelpTextA(menu), "Calculate file hash with Quorvex");  // never translated
    menu->Release();
  }
  void ExpectEnglish() { Expect(L"&Calculate hash with Quorvex", L"Calculate file hash with Quorvex"); }
  std::wstring FWanted;
};

TEST_F(MenuTranslationTest, EnglishWithoutLanguageFolders) { ExpectEnglish(); }

TEST_F(MenuTranslationTest, ShippedGermanFolderChosenThroughAdditionalLocales) {
  // The shipped de-DE folder, its "language.info" also naming this machine's language.
  const std::wstring source = Backslashes(Utf8ToWide(QV_LANGUAGES_DIR)) + L"\\de-DE\\";
  const std::vector<std::uint8_t> info = ReadBytes(source + L"language.info");
  ASSERT_FALSE(info.empty());
  std::string infoText(info.begin(), info.end());
  const std::size_t key = infoText.find("AdditionalLocaleIDs=");
  ASSERT_NE(key, std::string::npos);
  // Inserting right after the 20-character key puts this machine's locale first, e.g.
  // "AdditionalLocaleIDs=a" becomes "AdditionalLocaleIDs=en-US,a".
  infoText.insert(key + 20, WideToUtf8(FWanted) + ",");
  AddLanguageFile(L"de-DE", L"language.info", infoText);
  const std::vector<std::uint8_t> lng = ReadBytes(source + ModuleLng);
  ASSERT_FALSE(lng.empty());
  AddLanguageFile(L"de-DE", ModuleLng, std::string(lng.begin(), lng.end()));

  const auto [menuText, helpText] = ShippedGermanTexts();
  ASSERT_FALSE(menuText.empty());
  ASSERT_FALSE(helpText.empty());
  // On a machine that is not German the folder can only be chosen through the added locale, so
  // there the expected text must differ from English for the test to prove that route.
  if (_wcsicmp(FWanted.c_str(), L"de-DE") != 0) {
    ASSERT_NE(menuText, L"&Calculate hash with Quorvex");
  }
  Expect(menuText, helpText);
}

TEST_F(MenuTranslationTest, FolderOfTheInterfaceLanguageWithOrWithoutMark) {
  AddLanguageFile(FWanted, L"language.info", Info);
  AddLanguageFile(FWanted, ModuleLng, GermanLng);
  Expect(L"&Prüfsumme berechnen", L"Prüfsumme der Datei berechnen");
  AddLanguageFile(FWanted, ModuleLng, "\xEF\xBB\xBF" + GermanLng);
  Expect(L"&Prüfsumme berechnen", L"Prüfsumme der Datei berechnen");
  // A changed file counts at the next object.
  AddLanguageFile(FWanted, ModuleLng, "0x65=Text\n102=%1 Dateien\n");
  Expect(L"Text", L"%2$s Dateien");
}

TEST_F(MenuTranslationTest, Utf16StringFileGivesEnglish) {
  AddLanguageFile(FWanted, L"language.info", Info);
  // A UTF-16 little-endian copy of the German file with its FF FE mark, each character written low
  // byte first; such a file is not read, so English stays.
  std::string utf16 = "\xFF\xFE";
  for (const wchar_t c : Utf8ToWide(GermanLng)) {
    utf16.push_back(static_cast<char>(c & 0xFF));
    utf16.push_back(static_cast<char>(c >> 8));
  }
  AddLanguageFile(FWanted, ModuleLng, utf16);
  ExpectEnglish();
}

TEST_F(MenuTranslationTest, OneTextMissingKeepsItsEnglish) {
  AddLanguageFile(FWanted, L"language.info", Info);
  // None of the first four lines sets text 101: one starts with ';', one has an empty value, one
  // no key and one key 0, so only 102 is translated.
  AddLanguageFile(FWanted, ModuleLng, ";101=x\n101=\n=x\n0=x\n102=Hilfe\n");
  Expect(L"&Calculate hash with Quorvex", L"Hilfe");
}

TEST_F(MenuTranslationTest, FolderWithoutLanguageInfoIsNeverChosen) {
  AddLanguageFile(FWanted, ModuleLng, GermanLng);
  ExpectEnglish();
  // An empty "language.info" is no description either.
  AddLanguageFile(FWanted, L"language.info", "");
  ExpectEnglish();
}

TEST_F(MenuTranslationTest, NumericFolderReadsItsStringFileFromTheLocaleNamedFolder) {
  // The folder is named by the decimal LCID of the interface language with default sorting.
  const LCID id = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
  const std::wstring numeric = std::to_wstring(id);
  AddLanguageFile(numeric, L"language.info", Info);
  AddLanguageFile(numeric, ModuleLng, "101=from the numeric folder\n");
  ExpectEnglish();  // not read from the numeric folder
  // The numeric folder's "language.info" selects it, but the string file comes from the folder
  // named by the locale name, which needs no "language.info" of its own.
  AddLanguageFile(FWanted, ModuleLng, GermanLng);  // no "language.info" needed there
  Expect(L"&Prüfsumme berechnen", L"Prüfsumme der Datei berechnen");
}

TEST_F(MenuTranslationTest, HexadecimalFolderName) {
  wchar_t hex[16];
  // The same LCID written in hexadecimal with a 0x prefix, e.g. 0x409 gives "0x409".
  swprintf(hex, 16, L"0x%x", static_cast<unsigned>(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT)));
  AddLanguageFile(hex, L"language.info", Info);
  AddLanguageFile(FWanted, ModuleLng, GermanLng);
  Expect(L"&Prüfsumme berechnen", L"Prüfsumme der Datei berechnen");
}

TEST_F(MenuTranslationTest, OtherLanguagesAreNotChosen) {
  // A language that is not this machine's, and additional locale IDs that match nothing, so no
  // folder fits.
  const std::wstring other = _wcsicmp(FWanted.c_str(), L"ja-JP") == 0 ? L"fr-FR" : L"ja-JP";
  AddLanguageFile(other, L"language.info", Info + "AdditionalLocaleIDs=zz-ZZ,xx\n");
  AddLanguageFile(other, ModuleLng, GermanLng);
  ExpectEnglish();
}

TEST_F(MenuTranslationTest, ObjectsMadeOnManyThreadsAtOnce) {
  // Names the system does not resolve send every object to the installed-locale cache,
  // which the first of them fills, once, while the others wait.
  AddLanguageFile(L"zz-QQ", L"language.info", Info + "AdditionalLocaleIDs=yy-QQ,xx-QQ," + WideToUtf8(FWanted) + "\n");
  AddLanguageFile(L"zz-QQ", ModuleLng, GermanLng);
  const int threads = 12;
  std::vector<std::wstring> texts(threads);
  std::vector<std::thread> pool;
  // A manual-reset event created unsignalled holds all 12 threads until SetEvent below, so their
  // objects are created at the same moment.
  HANDLE start = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  for (int t = 0; t < threads; ++t)
    pool.emplace_back([&, t] {
      // Each thread needs its own apartment to create the COM objects.
      CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
      WaitForSingleObject(start, INFINITE);
      for (int round = 0; round < 3; ++round) {
        IContextMenu* menu = NewMenu();
        // A failed creation leaves this thread's text empty, which the final check then reports.
        if (!menu) return;
        texts[t] = HelpTextW(menu);
        menu->Release();
      }
      CoUninitialize();
    });
  SetEvent(start);
  for (auto& thread : pool) thread.join();
  CloseHandle(start);
  // Every thread, not only the one that filled the cache, must see the German help text.
  for (const std::wstring& text : texts) EXPECT_EQ(text, L"Prüfsumme der Datei berechnen");
}
