/*
 * Checks the readers for the three language file kinds. ParseLngStrings turns "ID=text" lines into
 * numbered texts, ParseKscShortcuts turns lines into shortcuts, and ParseLngDefElements builds
 * named elements whose bracketed conditions pick a form by a number. UnescapeLngText and
 * ConvertLngPlaceholders turn raw .lng text into what FormatNlsText takes. ResolveTextElementNames
 * links "\(name,%n)" groups to elements before a TNlsTranslation serves them. The last tests read
 * whole files from disk in each text encoding.
 */
#include <gtest/gtest.h>

#include "NxLib.Locale.LngText.h"
#include "TempFiles.h"
#include "NxLib.Locale.Translation.h"
#include "NxLib.Unicode.h"

namespace {

// Splits the text into lines first, since the parsers take lines.
TNlsLocalizedStrings Strings(std::string_view AText) { return ParseLngStrings(SplitTextLines(AText)); }

TEST(LngFile, LineRules) {
  // A line is kept only with a nonzero decimal, $ or 0x integer ID that fits, blanks allowed
  // around it, and a non-empty text after the first "=". Comments, letters, reals, two numbers and
  // overflowing IDs are dropped.
  const auto s = Strings(
      "0=zero\nabc=letters\n;5=comment\n5=\n\n5=a=b\n$1F=dollar\n0x20=hex\n 7 =blanks\n"
      "-3=negative\n99999999999=huge\n5=second\n1.5=real\n8 9=two\n");
  const struct {
    std::int32_t ID;
    const char* Text;
  } expected[] = {{-3, "negative"}, {5, "a=b"}, {7, "blanks"}, {31, "dollar"}, {32, "hex"}};
  // Items come back in ascending ID order. A repeated ID keeps its first non-empty text, so 5 is
  // "a=b" and not "second".
  ASSERT_EQ(s.Count(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(s.Items()[i].ID, expected[i].ID);
    EXPECT_EQ(s.Items()[i].FItem, expected[i].Text);
  }
}

TEST(LngFile, EscapesAndPlaceholders) {
  const struct {
    const char* Line;
    const char* Text;
  } cases[] = {
      {R"(Zeile 1\nZeile 2)", "Zeile 1\nZeile 2"},
      {R"(\"q\" \' \? \\ \a\b\f\r\t\v)", "\"q\" ' ? \\ \a\b\f\r\t\v"},
      {R"(\x \)", R"(\x \)"},
      {"Results: %0/%1 (%2%%)", "Results: %0:s/%1:s (%2:s%%)"},
      {"%d files", "%sd files"},
      {"100%", "100%%"},
      {"%12:", "%12:s:"},
      {R"(\(files,%0) left)", "\x02"
                              "files,%0\x03 left"},
      {R"(\(a\(b) c))", "\x02"
                        "a\\(b\x03 c)"},
      {R"(\(open %1)", "\x02open %1"},
  };
  // Unknown escapes and a lone trailing backslash stay as written. A "%" before digits becomes
  // "%n:s", any other "%" becomes "%s" with what follows left in place ("%d" gives "%sd"), and a
  // final "%" is doubled. "\(" opens a group marked \x02 that the first unescaped ")" closes with
  // \x03, and placeholders inside a group stay raw.
  for (const auto& c : cases)
    EXPECT_EQ(ConvertLngPlaceholders(UnescapeLngText(c.Line)), c.Text) << c.Line;
  // The second argument is the index that "%x" and "%X" take; "%y" is treated like any other
  // letter.
  EXPECT_EQ(ConvertLngPlaceholders("%x of %X, %y", "2"), "%2:s of %2:s, %sy");
}

TEST(LngFile, ShortcutLines) {
  // Only lines with a nonzero ID and a shortcut the parser knows survive. "Ctrl+Foo", ID 0 and a
  // bare "=" are dropped, while "^C" reads as Ctrl+C.
  const auto s = ParseKscShortcuts(SplitTextLines("102=Ctrl+O\n;110=Ctrl+S\n110=Ctrl+Foo\n0=Ctrl+A\n=\n144=^C\n"));
  ASSERT_EQ(s.Count(), 2u);
  EXPECT_EQ(*s.Find(102), scCtrl | 'O');
  EXPECT_EQ(*s.Find(144), scCtrl | 'C');
}

// Mixes valid elements with lines each parser must skip: a second element with id 1, a line
// without brackets, an unclosed bracket, and an element kind other than @string.
constexpr std::string_view PluralDef =
    "; plural forms\n"
    "@string id=1 name=files\n"
    "[x=1]Datei\n"
    "[*]Dateien\n"
    "@string id=1 name=again\n"
    "[*]ignored\n"
    "@string id=2 name=\"count\"\n"
    "  [x=1]one %x\n"
    "no bracket line\n"
    "[x=2 missing close\n"
    "[(x mod 10=1) and (x<>11)]%x ending in one\n"
    "@other id=3 name=other\n"
    "[*]ignored too\n";

TEST(LngDefFile, ElementsAndConditions) {
  const auto e = ParseLngDefElements(SplitTextLines(PluralDef));
  // Only "files" (1) and "count" (2) remain; the repeated id and the @other element add nothing.
  ASSERT_EQ(e.Count(), 2u);
  EXPECT_EQ(e.FindByName("FILES"), 1);
  // Quotes around a name are kept as part of the name.
  EXPECT_EQ(e.FindByName("\"count\""), 2);
  EXPECT_EQ(e.FindByName("other"), 0);
  const auto& files = *e.Find(1);
  EXPECT_EQ(files.Count(), 2u);
  // Conditions are tried in order: 1 meets [x=1], and 3 falls through to [*].
  EXPECT_EQ(files.TextFor(1), "Datei");
  EXPECT_EQ(files.TextFor(3), "Dateien");
  const auto& count = *e.Find(2);
  EXPECT_EQ(count.TextFor(21), "%x ending in one");
  // 11 meets neither condition and this element has no [*], so there is no text.
  EXPECT_EQ(count.TextFor(11), "");
}

// Names are searched by their first eight bytes before the names themselves: names that
// start alike, that are shorter than eight bytes or end there, and that hold bytes above
// ASCII must each find their own element.
TEST(LngDefFile, NamesThatStartAlike) {
  const char* const names[] = {"ABCDEFGH", "ABCDEFGH1", "ABCDEFGH2", "ABCDEFGHZZZ", "ABC", "AB", "ABCDEFGG9",
                               "ABCDEFGI", "\xC3\xA4rger", "\xC3\xA4rgerlich", "Z"};
  std::string def;
  for (std::size_t i = 0; i < std::size(names); ++i)
    def += "@string id=" + std::to_string(i + 1) + " name=" + names[i] + "\n[*]t\n";
  // A second element of an existing name keeps the first one's number.
  def += "@string id=99 name=abcdefgh1\n[*]t\n";
  const auto e = ParseLngDefElements(SplitTextLines(def));
  for (std::size_t i = 0; i < std::size(names); ++i) {
    EXPECT_EQ(e.FindByName(names[i]), static_cast<std::int32_t>(i + 1)) << names[i];
  }
  // Lookups ignore case, so "abcdefgh2" finds the element named "ABCDEFGH2".
  EXPECT_EQ(e.FindByName("abcdefgh2"), 3);
  // Prefixes and extensions of present names, and a multibyte name cut short, must all find
  // nothing.
  for (const char* missing : {"ABCDEFGH3", "ABCDEFG", "ABCD", "A", "ABCDEFGHZZ", "\xC3\xA4rgerl", "ZZ"}) {
    EXPECT_EQ(e.FindByName(missing), 0) << missing;
  }
}

// Thousands of names share the table's slots: each must find its own element in any
// case, a name given twice keeps the lower number, and names that are not there (some
// a character longer or shorter than present ones) find nothing.
TEST(LngDefFile, ManyNames) {
  constexpr int Count = 5000;
  std::string def;
  for (int i = 1; i <= Count; ++i) def += "@string id=" + std::to_string(i) + " name=n" + std::to_string(i) + "\n[*]t\n";
  // N17 differs from n17 only in case, so no element 5001 is added and "n5001" stays missing.
  def += "@string id=" + std::to_string(Count + 1) + " name=N17\n[*]t\n";
  const auto e = ParseLngDefElements(SplitTextLines(def));
  for (int i = 1; i <= Count; ++i) {
    ASSERT_EQ(e.FindByName("n" + std::to_string(i)), i) << i;
    ASSERT_EQ(e.FindByName("N" + std::to_string(i)), i) << i;
  }
  for (const char* missing : {"n0", "n5001", "n017", "n", "17", "m17", "n17 "}) {
    EXPECT_EQ(e.FindByName(missing), 0) << missing;
  }
}

TEST(LngDefFile, PluralChosenByNumericArgument) {
  TNlsTranslation t;
  // Each text holds a "\(name,%n)" group in which the n-th argument chooses the element's form;
  // text 5 names element 1 by its number.
  auto strings = Strings(
      "1=%0 \\(files,%0)\n"
      "2=\\(count,%1) of %0\n"
      "3=\\(nothing,%0) left\n"
      "4=\\(files) left\n"
      "5=\\(1,%0) by number\n"
      "6=\\(files,%7) gone\n");
  const auto elements = ParseLngDefElements(SplitTextLines(PluralDef));
  // Names in the groups are linked to element numbers before the strings move into the
  // translation.
  ResolveTextElementNames(strings, elements);
  t.SetLocalizedStrings(std::move(strings));
  t.SetLocalizedTexts(elements);
  const struct {
    std::int32_t ID;
    TNlsArgs Args;
    const char* Expected;
  } cases[] = {
      {1, {1}, "1 Datei"},
      {1, {3}, "3 Dateien"},
      {1, {std::int64_t{1}}, "1 Datei"},
      {1, {1.0}, "1 Datei"},
      // A count passed as text chooses no form.
      {1, {"3"}, "3 "},
      {2, {"x", 1}, "one 1 of x"},
      {5, {2}, "Dateien by number"},
      {6, {1}, " gone"},
  };
  // In case 2, argument %1 = 1 picks "one %x", whose %x takes that count, giving "one 1 of x". In
  // case 6, %7 is past the arguments, so the group prints nothing.
  for (const auto& c : cases) {
    std::string r;
    EXPECT_TRUE(t.GetFormattedString(r, c.ID, c.Args)) << c.ID;
    EXPECT_EQ(r, c.Expected) << c.ID;
  }
  // Unknown elements keep their content, which then has to format on its own.
  std::string r;
  // "nothing" names no element, so its content "nothing,%0" stays, and the raw %0 in it fails to
  // format.
  EXPECT_FALSE(t.GetFormattedString(r, 3, {1}));
  // Without an argument, the group keeps its content "files".
  EXPECT_TRUE(t.GetFormattedString(r, 4, {}));
  EXPECT_EQ(r, "files left");
}

// The text reader decides: a mark, else UTF-8 when the bytes are UTF-8, else ANSI.
TEST(LanguageFileEncoding, MarkElseContentDecides) {
  const std::string umlaut = "\xC3\xA4";  // ä in UTF-8
  const struct {
    std::string Bytes;
    const char* Name;
  } cases[] = {
      {"\xEF\xBB\xBF" "1=" + umlaut, "UTF-8 with mark"},
      {"1=" + umlaut, "UTF-8 without mark"},
      {"1=Pr\xC3\xBC" "fsumme\n2=" + umlaut, "UTF-8 without mark, several lines"},
      {std::string("\xFF\xFE" "1\0=\0\xE4\0", 8), "UTF-16LE"},
      {std::string("\xFE\xFF\0" "1\0=\0\xE4", 8), "UTF-16BE"},
      {"1=\xE4\r\n", "ANSI"},
  };
  for (const auto& c : cases) {
    TTempFiles files;
    TLanguageFileLines lines;
    // Write returns the path of the file it wrote.
    ASSERT_TRUE(ReadLanguageFile(files.Write("x.lng", c.Bytes), lines)) << c.Name;
    const auto strings = ParseLngStrings(LineViews(lines));
    ASSERT_NE(strings.Find(1), nullptr) << c.Name;
    // The several-lines case expects its first line's text; every other case expects the umlaut.
    EXPECT_EQ(*strings.Find(1), c.Bytes.find("Pr") != std::string::npos ? "Pr\xC3\xBC" "fsumme" : umlaut) << c.Name;
  }
  TTempFiles files;
  TLanguageFileLines lines;
  // A missing file fails to read.
  EXPECT_FALSE(ReadLanguageFile(files.Path("missing.lng"), lines));
  // Beyond the cap a file is no translation.
  EXPECT_FALSE(ReadLanguageFile(files.Write("huge.lng", std::string(LanguageFileMaxSize + 1, 'x')), lines));
}

}  // namespace

namespace {

// Writes the byte-order mark for the chosen order, then each UTF-16 code unit as two bytes, high
// byte first for big-endian. For example, 'A' (0x0041) becomes 41 00 in little-endian.
std::string Utf16(std::string_view AText, bool ABigEndian) {
  std::string bytes = ABigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char16_t c : Utf8ToUtf16(AText)) {
    const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
    bytes += ABigEndian ? std::string{hi, lo} : std::string{lo, hi};
  }
  return bytes;
}

// Each file kind read in each encoding, through the translation that loads them.
TEST(LanguageFileEncoding, EveryFileKindInEveryEncoding) {
  // The .lng group refers to element n (id 7) from the .lngdef, so the expected text needs both
  // files decoded correctly.
  const std::string lng = "1=Gr\xC3\xBC\xC3\x9F" "e \\(n,%0)\n", ksc = "102=Ctrl+\xC3\x84\n103=Alt+\xC3\x9C\n104=Ctrl+O\n",
                    def = "@string id=7 name=n\n[*]\xC3\xA4\n";
  const struct {
    const char* Name;
    std::string (*Encode)(std::string_view);
  } encodings[] = {
      {"UTF-8", [](std::string_view t) { return "\xEF\xBB\xBF" + std::string(t); }},
      {"UTF-8 without mark", [](std::string_view t) { return std::string(t); }},
      {"UTF-16LE", [](std::string_view t) { return Utf16(t, false); }},
      {"UTF-16BE", [](std::string_view t) { return Utf16(t, true); }},
      {"ANSI", [](std::string_view t) { return Utf8ToAnsi(t); }},
  };
  for (const auto& e : encodings) {
    TTempFiles files;
    files.Write("Quorvex.exe.lng", e.Encode(lng));
    files.Write("Quorvex.exe.ksc", e.Encode(ksc));
    files.Write("Quorvex.exe.lngdef", e.Encode(def));
    TNlsFileTranslation t;
    // LoadFiles takes the path without an extension and reads the .lng, .ksc and .lngdef beside
    // it.
    ASSERT_TRUE(t.LoadFiles(files.Path("Quorvex.exe"))) << e.Name;
    std::string s;
    EXPECT_TRUE(t.GetFormattedString(s, 1, {1})) << e.Name;
    EXPECT_EQ(s, "Gr\xC3\xBC\xC3\x9F" "e \xC3\xA4") << e.Name;
    TShortCut sc = 0;
    EXPECT_TRUE(t.GetShortCut(sc, 104)) << e.Name;
    // 104 is found, while 102, on a key above ASCII, is not found in any encoding.
    EXPECT_FALSE(t.GetShortCut(sc, 102)) << e.Name;
  }
  TNlsFileTranslation missing;
  // A folder without these files fails to load.
  EXPECT_FALSE(missing.LoadFiles(TTempFiles().Path("Quorvex.exe")));
}

}  // namespace
