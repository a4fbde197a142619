// The context-menu extension's portable pieces: the UTF-8 reader, key
// parsing, placeholder conversion, "language.info", the folder choice, the batch file's
// bytes, the bounded copy and the once-only cache fill.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>
#include <vector>

#include "uMenuCore.h"

using namespace qvmenu;

namespace {

// Hands the bytes to DecodeUtf8Lines as unsigned, reports its result through AOk when one is
// given, and returns the lines it produced even when decoding failed, so a test can check both.
std::vector<TText> Lines(const std::string& ABytes, bool* AOk = nullptr) {
  std::vector<TText> lines;
  const bool ok =
      DecodeUtf8Lines(reinterpret_cast<const std::uint8_t*>(ABytes.data()), ABytes.size(), lines);
  if (AOk) *AOk = ok;
  return lines;
}

// Path is the name plus a backslash, and LocaleName is the name itself. Each additional name goes
// in with identifier 0 through SetAdditional, so the same duplicate rule as in the extension
// applies.
TLanguageFolder Folder(const char* AName, bool AInfo = true, std::vector<const char*> AAdditional = {}) {
  TLanguageFolder folder;
  folder.Path = AsciiText(AName) + u"\\";
  folder.LocaleName = AsciiText(AName);
  folder.HasInfo = AInfo;
  std::vector<TLocalePair> pairs;
  for (const char* name : AAdditional) pairs.push_back({AsciiText(name), 0});
  folder.SetAdditional(std::move(pairs));
  return folder;
}


// A DROPFILES block: the header (list offset, point, non-client flag, wide flag), then
// the list as given.
std::vector<std::uint8_t> DropBlock(bool AWide, const std::string& AList, std::uint32_t AStart = 20) {
  // The header is 20 bytes. Bytes 0 to 3 hold the list's offset, low byte first, so the default 20
  // puts the list right after the header and 24 writes 0x18 into byte 0. Byte 16 is the low byte
  // of the wide flag, and every other header byte stays zero.
  std::string block(20, '\0');
  for (int i = 0; i < 4; ++i) block[i] = static_cast<char>(AStart >> (8 * i));
  block[16] = AWide ? 1 : 0;
  block += AList;
  return std::vector<std::uint8_t>(block.begin(), block.end());
}

// Each UTF-16 unit becomes two bytes, low byte first, as in a wide drop list; for example u"C"
// becomes 'C', 0.
std::string Wide16(std::u16string_view AText) {
  std::string bytes;
  for (const char16_t c : AText) bytes += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  return bytes;
}

// The cases show the expected results. An unterminated last name is dropped, and an 8-bit list
// with no terminator yields nothing. A trailing odd byte is ignored. An offset past the block's
// end or a header under 20 bytes makes the call fail.
TEST(MenuDropList, OnePassWithinTheBlock) {
  using namespace std::string_literals;
  const struct {
    const char* Name;
    std::vector<std::uint8_t> Block;
    bool Result;
    std::vector<TText> Wide;
    std::vector<std::string> Ansi;
  } cases[] = {
      {"wide", DropBlock(true, Wide16(u"C:\\a.txt\0D:\\\u00c4rger\0C:\\\0\0"s)), true,
       {u"C:\\a.txt", u"D:\\\u00c4rger", u"C:\\"}, {}},
      {"8-bit", DropBlock(false, "C:\\a\0C:\\\xC4\0\0"s), true, {}, {"C:\\a", "C:\\\xC4"}},
      {"empty list", DropBlock(true, Wide16(u"\0\0"s)), true, {}, {}},
      {"last name not terminated", DropBlock(true, Wide16(u"C:\\a\0C:\\b"s)), true, {u"C:\\a"}, {}},
      {"8-bit not terminated", DropBlock(false, "C:\\a"s), true, {}, {}},
      {"odd byte at the end", DropBlock(true, Wide16(u"C:\\a\0"s) + "x"), true, {u"C:\\a"}, {}},
      {"list after the header's gap", DropBlock(true, "gap!"s + Wide16(u"x\0\0"s), 24), true, {u"x"}, {}},
      {"list beyond the block", DropBlock(true, Wide16(u"x\0\0"s), 4000), false, {}, {}},
      {"header cut short", std::vector<std::uint8_t>(19, 0), false, {}, {}},
  };
  for (const auto& c : cases) {
    // Both lists start as {"old"}, so each case also shows that ReadDropList replaces their
    // contents rather than appending, even when it fails.
    std::vector<TText> wide{u"old"};
    std::vector<std::string> ansi{"old"};
    EXPECT_EQ(ReadDropList(c.Block.data(), c.Block.size(), wide, ansi), c.Result) << c.Name;
    EXPECT_EQ(wide, c.Wide) << c.Name;
    EXPECT_EQ(ansi, c.Ansi) << c.Name;
  }
}

}  // namespace

TEST(MenuUtf8Reader, SplitsAtLineFeedsAndCutsCarriageReturns) {
  bool ok = false;
  // A CR LF pair and a lone LF both end a line. The empty line between two LFs is kept, and a
  // final CR with no LF after it is cut from ";x", which still forms a line.
  const auto lines = Lines("101=a\r\n102=b\n\n;x\r", &ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], u"101=a");
  EXPECT_EQ(lines[1], u"102=b");
  EXPECT_EQ(lines[2], u"");
  EXPECT_EQ(lines[3], u";x");
}

TEST(MenuUtf8Reader, DropsTheByteOrderMarkAndDecodes) {
  bool ok = false;
  // The EF BB BF mark is dropped, and the two bytes C3 BC decode to the single unit ü.
  const auto lines = Lines("\xEF\xBB\xBF" "101=&Pr\xC3\xBC" "fsumme berechnen\n", &ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], u"101=&Prüfsumme berechnen");
  // Four-byte sequences become surrogate pairs.
  EXPECT_EQ(Lines("\xF0\x9F\x98\x80")[0], u"\U0001F600");
}

TEST(MenuUtf8Reader, ContentEndsAtTheFirstZeroByte) {
  // The string is built with an explicit length of 7, so the zero byte stays inside it. Everything
  // from that byte on, "c" and "d" included, is ignored, which leaves "a" and "b".
  const auto lines = Lines(std::string("a\nb\0c\nd", 7));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], u"b");
}

TEST(MenuUtf8Reader, RejectsWhatIsNotUtf8) {
  bool ok = true;
  Lines("\xFF\xFE" "1\x00" "0\x00", &ok);  // UTF-16: the zero byte ends it, FF FE is not UTF-8
  EXPECT_FALSE(ok);
  // In order these are a lone continuation byte, a lead byte with nothing after it, two overlong
  // encodings, an encoded surrogate, a code point above U+10FFFF and a three-byte sequence cut off
  // at the end; each must fail.
  for (const char* bad : {"\x80", "\xC3", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "a\xE2\x82"}) {
    Lines(bad, &ok);
    EXPECT_FALSE(ok) << bad;
  }
}

TEST(MenuUtf8Reader, EmptyTextHasNoLines) {
  bool ok = false;
  // A text that is only the byte-order mark gives no lines and still counts as valid. A single LF,
  // by contrast, gives one empty line.
  EXPECT_TRUE(Lines("\xEF\xBB\xBF", &ok).empty());
  EXPECT_TRUE(ok);
  EXPECT_EQ(Lines("\n").size(), 1u);
}

TEST(MenuKeys, ReadLikeTheCLibraryWithAutomaticBase) {
  std::int32_t v = 0;
  // A "0x" or "0X" prefix selects hex, so 0x65 is 6·16+5 = 101. A leading 0 selects octal, so 010
  // is 8. Leading blanks and a sign are allowed, and text with no digit still succeeds with 0.
  ASSERT_TRUE(ReadAutoBaseInt(u"0x65", v));
  EXPECT_EQ(v, 101);
  ASSERT_TRUE(ReadAutoBaseInt(u"0X65", v));
  EXPECT_EQ(v, 101);
  ASSERT_TRUE(ReadAutoBaseInt(u"010", v));
  EXPECT_EQ(v, 8);
  ASSERT_TRUE(ReadAutoBaseInt(u"  \t+101", v));
  EXPECT_EQ(v, 101);
  ASSERT_TRUE(ReadAutoBaseInt(u"-7", v));
  EXPECT_EQ(v, -7);
  ASSERT_TRUE(ReadAutoBaseInt(u"101abc", v));  // stops at the first character not of the number
  EXPECT_EQ(v, 101);
  ASSERT_TRUE(ReadAutoBaseInt(u"09", v));  // octal: stops at 9
  EXPECT_EQ(v, 0);
  ASSERT_TRUE(ReadAutoBaseInt(u"0x", v));  // "0" and then an x
  EXPECT_EQ(v, 0);
  ASSERT_TRUE(ReadAutoBaseInt(u"abc", v));
  EXPECT_EQ(v, 0);
  ASSERT_TRUE(ReadAutoBaseInt(u"2147483647", v));
  EXPECT_EQ(v, 2147483647);
  ASSERT_TRUE(ReadAutoBaseInt(u"-2147483648", v));
  EXPECT_EQ(v, INT32_MIN);
}

TEST(MenuKeys, OverflowFails) {
  std::int32_t v = 0;
  // Out-of-range values fail rather than being clamped. "0x80000000" is 2147483648, one above the
  // maximum, and octal 040000000000 is 4·8^10 = 2^32.
  EXPECT_FALSE(ReadAutoBaseInt(u"2147483648", v));
  EXPECT_FALSE(ReadAutoBaseInt(u"-2147483649", v));
  EXPECT_FALSE(ReadAutoBaseInt(u"0x80000000", v));
  EXPECT_FALSE(ReadAutoBaseInt(u"99999999999999999999999", v));
  EXPECT_FALSE(ReadAutoBaseInt(u"040000000000", v));
}

TEST(MenuKeys, WholeNumbersOfFolderNames) {
  std::uint32_t v = 0;
  ASSERT_TRUE(ReadWholeNumber(u"1031", v));
  EXPECT_EQ(v, 1031u);
  ASSERT_TRUE(ReadWholeNumber(u"0x407", v));
  EXPECT_EQ(v, 0x407u);
  // ReadWholeNumber is stricter than ReadAutoBaseInt. Only decimal or 0x-hex digits may make up
  // the whole text, with no blank, sign or trailing letter, and the value must fit in 32 unsigned
  // bits; 4294967296 is 2^32.
  for (const char16_t* no : {u"de-DE", u"", u"0x", u"12a", u" 12", u"-1", u"4294967296"}) EXPECT_FALSE(ReadWholeNumber(no, v));
}

TEST(MenuPlaceholders, Convert) {
  // Each '%' becomes a positional placeholder. A following number n becomes "%(n+1)$s" and a bare
  // '%' becomes "%s". The number 2147483647 becomes 2147483648, so the increment does not wrap,
  // while an 11-digit number is not taken as an index and stays as text.
  EXPECT_EQ(ConvertPlaceholders(u"%"), u"%s");
  EXPECT_EQ(ConvertPlaceholders(u"%0"), u"%1$s");
  EXPECT_EQ(ConvertPlaceholders(u"%1 of %2"), u"%2$s of %3$s");
  EXPECT_EQ(ConvertPlaceholders(u"%%"), u"%s%s");
  EXPECT_EQ(ConvertPlaceholders(u"%1 Dateien"), u"%2$s Dateien");
  EXPECT_EQ(ConvertPlaceholders(u"100%"), u"100%s");
  EXPECT_EQ(ConvertPlaceholders(u"%2147483647"), u"%2147483648$s");
  EXPECT_EQ(ConvertPlaceholders(u"%99999999999x"), u"%s99999999999x");
  EXPECT_EQ(ConvertPlaceholders(u"no placeholders"), u"no placeholders");
}

TEST(MenuStringFile, SkipsWhatTheRulesSkip) {
  // Keys are read with automatic base, so "0x65" gives 101 and "010" gives 8, and the value keeps
  // any later '='. The count of four shows that the "101=second" line stays in the table, and
  // FindString returns the earlier line's value.
  const TStringTable table =
      ParseStringTable({u";101=x", u"101=", u"=x", u"0=x", u"abc=x", u"99999999999=x", u"", u"102 text",
                        u"0x65=Text", u"103=a=b", u"010=eight", u"101=second"});
  ASSERT_NE(FindString(table, 101), nullptr);
  EXPECT_EQ(*FindString(table, 101), u"Text");  // the first of two lines with one ID
  EXPECT_EQ(*FindString(table, 103), u"a=b");
  EXPECT_EQ(*FindString(table, 8), u"eight");
  EXPECT_EQ(FindString(table, 102), nullptr);
  EXPECT_EQ(FindString(table, 0), nullptr);
  EXPECT_EQ(table.size(), 4u);
  EXPECT_TRUE(std::is_sorted(table.begin(), table.end(),
                             [](const auto& A, const auto& B) { return A.first < B.first; }));
}

// Only the texts asked for, by the same rules and with the first of two lines kept.
TEST(MenuStringFile, KeepsOnlyTheIdsAskedFor) {
  // Only IDs 101 and 102 are kept, and "0x66" counts as 102. The four entries are the two 101
  // lines and the two 102 lines, and FindString returns the earlier of each.
  const TStringTable table = ParseStringTable(
      {u"100=before", u"101=%1 menu", u";102=comment", u"0x66=help", u"101=second", u"103=after", u"102=later"},
      {101, 102});
  ASSERT_EQ(table.size(), 4u);
  EXPECT_EQ(*FindString(table, 101), u"%2$s menu");
  EXPECT_EQ(*FindString(table, 102), u"help");
  EXPECT_EQ(FindString(table, 100), nullptr);
  EXPECT_EQ(FindString(table, 103), nullptr);
}

TEST(MenuStringFile, ConvertsPlaceholdersOfValues) {
  const TStringTable table = ParseStringTable({u"102=%1 Dateien"});
  EXPECT_EQ(*FindString(table, 102), u"%2$s Dateien");
}

TEST(MenuLanguageInfo, AdditionalLocaleItems) {
  // The key matches without regard to case. Values are split at commas, empty items are dropped,
  // and items are not trimmed, so " de-LU" keeps its blank.
  EXPECT_EQ(AdditionalLocaleItems({u"LanguageName=German", u"additionallocaleids=de-AT,,de-CH, de-LU,"}),
            (std::vector<TText>{u"de-AT", u"de-CH", u" de-LU"}));
  // Comment lines do not count, the first matching line wins, keys are not trimmed.
  EXPECT_EQ(AdditionalLocaleItems({u" \t;AdditionalLocaleIDs=xx", u"AdditionalLocaleIDs =yy",
                                   u"AdditionalLocaleIDs=1031", u"AdditionalLocaleIDs=zz"}),
            (std::vector<TText>{u"1031"}));
  // A line without '=' yields no items.
  EXPECT_TRUE(AdditionalLocaleItems({u"AdditionalLocaleIDs"}).empty());
  EXPECT_TRUE(AdditionalLocaleItems({}).empty());
}

TEST(MenuLanguageInfo, AdditionalLocalesAreASetByNameWithoutCase) {
  TLanguageFolder folder;
  // A later name that equals an earlier one without regard to case is dropped, and the first
  // spelling keeps its Id. The index lookup also ignores case, so "DE-de" with 7 loses to 1031,
  // and an unknown name gives 0.
  folder.SetAdditional({{u"de-CH", 2055}, {u"de-AT", 3079}, {u"DE-at", 1}, {u"DE-ch", 2}, {u"de-LU", 4103}});
  ASSERT_EQ(folder.Additional.size(), 3u);
  EXPECT_EQ(folder.Additional[0].Name, u"de-CH");
  EXPECT_EQ(folder.Additional[0].Id, 2055u);
  EXPECT_EQ(folder.Additional[1].Name, u"de-AT");
  EXPECT_EQ(folder.Additional[1].Id, 3079u);
  EXPECT_EQ(folder.Additional[2].Name, u"de-LU");
  const TLocaleNameIndex index({{u"fr-FR", 1036}, {u"de-DE", 1031}, {u"DE-de", 7}});
  EXPECT_EQ(index.Find(u"de-de"), 1031u);
  EXPECT_EQ(index.Find(u"FR-fr"), 1036u);
  EXPECT_EQ(index.Find(u"de"), 0u);
}

// Enough names that many share the table's slots: each one listed once, in its first
// spelling, in the order given.
TEST(MenuLanguageInfo, ManyAdditionalLocalesKeepTheirFirstSpellingInOrder) {
  // The 3000 lower-case names come first, then the same names in upper case in reverse order with
  // other Ids, then "loc-", which equals none of them. The expected result is 3001 entries: the
  // originals in order with Ids 0 to 2999, then "loc-".
  constexpr std::uint32_t Count = 3000;
  std::vector<TLocalePair> pairs;
  for (std::uint32_t i = 0; i < Count; ++i) pairs.push_back({AsciiText(("loc-" + std::to_string(i)).c_str()), i});
  for (std::uint32_t i = Count; i-- > 0;) pairs.push_back({AsciiText(("LOC-" + std::to_string(i)).c_str()), Count + i});
  pairs.push_back({u"loc-", 7});
  TLanguageFolder folder;
  folder.SetAdditional(std::move(pairs));
  ASSERT_EQ(folder.Additional.size(), Count + 1);
  for (std::uint32_t i = 0; i < Count; ++i) {
    ASSERT_EQ(folder.Additional[i].Name, AsciiText(("loc-" + std::to_string(i)).c_str()));
    ASSERT_EQ(folder.Additional[i].Id, i);
  }
  EXPECT_EQ(folder.Additional[Count].Name, u"loc-");
}

TEST(MenuFolderChoice, ByLocaleNameFirstThenAdditional) {
  const std::vector<TLanguageFolder> folders = {Folder("fr-FR", true, {"de-AT"}), Folder("de-DE", true, {"de-AT"}),
                                                Folder("DE-AT", false)};
  // "de-de" matches folder 1's locale name without regard to case.
  EXPECT_EQ(ChooseLanguageFolder(folders, {u"de-de"}), 1);
  // A folder without "language.info" is never chosen, even when its name matches; the
  // first folder listing the name among its additional locales is.
  EXPECT_EQ(ChooseLanguageFolder(folders, {u"de-AT"}), 0);
  // No folder has it or lists it, so the result is -1.
  EXPECT_EQ(ChooseLanguageFolder(folders, {u"it-IT"}), -1);
}

TEST(MenuFolderChoice, UserLanguageBeforeSystemLanguage) {
  const std::vector<TLanguageFolder> folders = {Folder("en-US"), Folder("de-DE", true, {"de-CH"})};
  // Names are tried in the order given, and the first name that matches anything decides. "de-CH",
  // listed as additional by folder 1, wins over "en-US", and an unmatched name passes on to the
  // next.
  EXPECT_EQ(ChooseLanguageFolder(folders, {u"de-CH", u"en-US"}), 1);
  EXPECT_EQ(ChooseLanguageFolder(folders, {u"it-IT", u"en-US"}), 0);
  EXPECT_EQ(ChooseLanguageFolder(folders, {u"", u"de-de"}), 1);
  EXPECT_EQ(ChooseLanguageFolder(folders, {}), -1);
  // An empty locale name matches nothing.
  EXPECT_EQ(ChooseLanguageFolder({Folder("")}, {u""}), -1);
}

TEST(MenuPaths, DirectoryAndFileName) {
  // DirectoryPart cuts at the last backslash, slash or colon and drops the separator, so
  // "C:QuorvexMenu.dll" gives "C". A name with no separator gives an empty result.
  EXPECT_EQ(DirectoryPart(u"C:\\Program Files\\Quorvex\\QuorvexMenu64.dll"), u"C:\\Program Files\\Quorvex");
  EXPECT_EQ(DirectoryPart(u"Z:/tmp/x/QuorvexMenu.dll"), u"Z:/tmp/x");
  EXPECT_EQ(DirectoryPart(u"C:QuorvexMenu.dll"), u"C");
  EXPECT_EQ(DirectoryPart(u"QuorvexMenu.dll"), u"");
  EXPECT_EQ(FileNamePart(u"C:\\a\\QuorvexMenu64.dll"), u"QuorvexMenu64.dll");
  EXPECT_EQ(FileNamePart(u"QuorvexMenu64.dll"), u"QuorvexMenu64.dll");
}

TEST(MenuBatchFile, MarkThenEachPathAndALineFeed) {
  // The output is the FF FE mark, then each path's UTF-16 units low byte first, each path followed
  // by an LF unit. So ü becomes FC 00, and U+1F600 becomes the pair D83D DE00, stored as 3D D8 00
  // DE.
  EXPECT_EQ(BatchFileBytes({}), (std::vector<std::uint8_t>{0xFF, 0xFE}));
  EXPECT_EQ(BatchFileBytes({u"C:\\", u"a\u00FC\U0001F600"}),
            (std::vector<std::uint8_t>{0xFF, 0xFE, 'C', 0, ':', 0, '\\', 0, '\n', 0, 'a', 0, 0xFC, 0, 0x3D, 0xD8, 0x00,
                                       0xDE, '\n', 0}));
}

TEST(MenuBoundedCopy, FollowsTheSafeStringRules) {
  char buffer[16];
  std::fill(std::begin(buffer), std::end(buffer), 'x');
  // A size of 0 is Invalid and leaves the buffer untouched. A size above MaxCopyChars is also
  // Invalid but writes a terminator at the start. A buffer that is too short is Truncated to size
  // - 1 characters plus the terminator; "quorvex" needs 8.
  EXPECT_EQ(BoundedCopy<char>(buffer, 0, "quorvex"), TCopyResult::Invalid);
  EXPECT_EQ(buffer[0], 'x');
  EXPECT_EQ(BoundedCopy<char>(buffer, MaxCopyChars + 1, "quorvex"), TCopyResult::Invalid);
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_EQ(BoundedCopy<char>(buffer, 5, "quorvex"), TCopyResult::Truncated);
  EXPECT_STREQ(buffer, "quor");
  EXPECT_EQ(BoundedCopy<char>(buffer, 8, "quorvex"), TCopyResult::Ok);
  EXPECT_STREQ(buffer, "quorvex");
  EXPECT_EQ(BoundedCopy<char>(buffer, 7, "quorvex"), TCopyResult::Truncated);
  EXPECT_STREQ(buffer, "quorve");
  EXPECT_EQ(BoundedCopy<char>(buffer, 1, "quorvex"), TCopyResult::Truncated);
  EXPECT_STREQ(buffer, "");
  char16_t wide[4];
  EXPECT_EQ(BoundedCopy<char16_t>(wide, 4, u"ab"), TCopyResult::Ok);
  EXPECT_EQ(TText(wide), u"ab");
}

TEST(MenuOnceFilled, FillsExactlyOnceUnderManyThreads) {
  for (int round = 0; round < 5; ++round) {
    TOnceFilled<std::vector<int>> cache;
    std::atomic<int> fills{0};
    const int threads = 16;
    std::vector<std::size_t> seen(threads);
    std::vector<std::thread> pool;
    // Every thread waits at the gate (blocked, not spinning), then all ask at once.
    std::shared_mutex gate;
    std::unique_lock<std::shared_mutex> closed(gate);
    for (int t = 0; t < threads; ++t)
      pool.emplace_back([&, t] {
        { std::shared_lock<std::shared_mutex> open(gate); }
        const std::vector<int>& value = cache.Get([&](std::vector<int>& AValue) {
          ++fills;
          for (int i = 0; i < 1000; ++i) {
            AValue.push_back(i);
            if (i % 250 == 0) std::this_thread::yield();  // widen the window another thread could use
          }
        });
        // Each thread records the size it got back. Only 1000 shows that no caller saw a fill
        // still in progress.
        seen[t] = value.size();
      });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    closed.unlock();
    for (auto& thread : pool) thread.join();
    EXPECT_EQ(fills.load(), 1);
    for (const std::size_t size : seen) EXPECT_EQ(size, 1000u);
    // Later calls do not fill again.
    cache.Get([&](std::vector<int>&) { ++fills; });
    EXPECT_EQ(fills.load(), 1);
  }
}
