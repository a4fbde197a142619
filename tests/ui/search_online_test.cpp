// Search online and Show in Explorer with hostile names: the text is always exactly one
// argument (checked by splitting the command line the way the browser will), or a
// percent-encoded URL, or refused.

#include <gtest/gtest.h>

#include "NxLib.CommandLine.h"
#include "uHash.h"
#include "uSearchOnline.h"

namespace {

// Three browser command templates: the first quotes %1 as its own argument, the second leaves %1
// bare, and the third puts %1 after a single-argument switch.
const char* const Firefox = "\"C:\\Program Files\\Mozilla Firefox\\firefox.exe\" -osint -url \"%1\"";
const char* const Explorer = "\"C:\\Program Files\\Internet Explorer\\iexplore.exe\" %1";
const char* const Chrome = "\"C:\\Program Files\\Google\\Chrome\\Application\\chrome.exe\" --single-argument %1";

// Names a list may hold, and what the search must come out as.
struct Hostile {
  // A name as a list may hold it, with quotes, controls, percent signs, switches or broken UTF-8.
  std::string Text;
  // What CleanSearchText must return. Quotes are dropped; CR, LF, tab, DEL, other controls and C1
  // controls are removed; trailing blanks are trimmed; backslashes and percent signs stay; an
  // invalid byte becomes the UTF-8 replacement character.
  std::string Clean;
};
// Built once on first use and shared by several tests below.
const std::vector<Hostile>& HostileNames() {
  static const std::vector<Hostile> names = {
      {"plain.iso", "plain.iso"},
      {"two words.txt", "two words.txt"},
      {"a\" --remote-debugging-port=9222 \"b.exe", "a --remote-debugging-port=9222 b.exe"},
      {"\" & calc.exe & \"", " & calc.exe &"},
      {"trailing\\", "trailing\\"},
      {"back\\\\\"slash", "back\\\\slash"},
      {"new\r\nline\tand\x01" "controls\x7f", "newlineandcontrols"},
      {"x%1y%2 %*", "x%1y%2 %*"},
      {"-switch", "-switch"},
      {"/c start evil", "/c start evil"},
      {"name with spaces   \t", "name with spaces"},
      {"Ärger \xC2\x85next", "Ärger next"},  // U+0085 is a C1 control
      {"bad\xff", "bad\xEF\xBF\xBD"},
  };
  return names;
}

TEST(SearchOnline, CleanText) {
  for (const Hostile& h : HostileNames()) EXPECT_EQ(CleanSearchText(h.Text), h.Clean) << h.Text;
  // Input made only of quotes, CR, LF and a space cleans to an empty string.
  EXPECT_EQ(CleanSearchText("\"\"\r\n "), "");
}

// The built line is split the same way the command line will be. It must have as many tokens as
// the template, with all but the last unchanged and the last equal to "? " followed by the cleaned
// text, so nothing in a name can add or split an argument.
TEST(SearchOnline, OneQuotedArgumentInEveryTemplate) {
  for (const char* browser : {Firefox, Explorer}) {
    const std::vector<std::string> templateTokens = SplitCommandLine(browser);
    for (const Hostile& h : HostileNames()) {
      const std::optional<std::string> line = BuildSearchOnlineCommand(browser, h.Text);
      ASSERT_TRUE(line) << h.Text;
      const std::vector<std::string> tokens = SplitCommandLine(*line);
      ASSERT_EQ(tokens.size(), templateTokens.size()) << *line;
      for (std::size_t i = 0; i + 1 < tokens.size(); ++i) EXPECT_EQ(tokens[i], templateTokens[i]) << *line;
      EXPECT_EQ(tokens.back(), "? " + h.Clean) << *line;
      EXPECT_EQ(line->find_first_of("\r\n"), std::string::npos);
    }
  }
}

// Here the text is not quoted at all: quotes are dropped and the rest follows the switch. 18 is
// the length of "--single-argument " including its trailing space.
TEST(SearchOnline, SingleArgumentBrowsersTakeTheRestLiterally) {
  const std::optional<std::string> line = BuildSearchOnlineCommand(Chrome, "a\" --incognito \"b");
  ASSERT_TRUE(line);
  EXPECT_EQ(*line,
            "\"C:\\Program Files\\Google\\Chrome\\Application\\chrome.exe\" --single-argument ? a --incognito b");
  // Whatever follows the switch is one argument to the browser, and holds no quote.
  const std::string rest = line->substr(line->find("--single-argument ") + 18);
  EXPECT_EQ(rest, "? a --incognito b");
  EXPECT_EQ(rest.find('"'), std::string::npos);
}

// %1 inside --url= is quoted as a whole token and %* is removed; with no %1 the quoted search is
// appended; only the first %1 is used; leading blanks before an unquoted program path are trimmed.
TEST(SearchOnline, TemplatesOfOtherShapes) {
  // %1 inside a longer argument, other arguments kept, a %* dropped.
  EXPECT_EQ(BuildSearchOnlineCommand("\"C:\\b\\b.exe\" --new-tab --url=%1 %*", "x y"),
            "\"C:\\b\\b.exe\" --new-tab \"--url=? x y\"");
  // No %1: the search goes last.
  EXPECT_EQ(BuildSearchOnlineCommand("\"C:\\b\\b.exe\" -nohome", "q"), "\"C:\\b\\b.exe\" -nohome \"? q\"");
  // Only the first %1 takes the text.
  EXPECT_EQ(BuildSearchOnlineCommand("b.exe %1 %1", "q"), "b.exe \"? q\" %1");
  // An unquoted program path stays as registered (the system resolves it as before).
  EXPECT_EQ(BuildSearchOnlineCommand("  C:\\Progra~1\\b.exe %1", "q"), "C:\\Progra~1\\b.exe \"? q\"");
  // Nothing to search, or no browser: nothing.
  EXPECT_FALSE(BuildSearchOnlineCommand(Firefox, ""));
  // Text that cleans to nothing, here a pair of quotes among blanks, gives no command, and so does
  // an empty or blank template.
  EXPECT_FALSE(BuildSearchOnlineCommand(Firefox, " \"\" \t"));
  EXPECT_FALSE(BuildSearchOnlineCommand("", "q"));
  EXPECT_FALSE(BuildSearchOnlineCommand("  ", "q"));
}

// Letters, digits, '-', '_', '.' and '~' pass unchanged. Every other byte, each UTF-8 byte of a
// non-ASCII letter included, becomes '%' with two uppercase hex digits. SearchOnlineUrl cleans the
// text first, so the quote and CR LF vanish and the trailing space is trimmed; text that cleans to
// nothing gives no URL.
TEST(SearchOnline, PercentEncodedUrl) {
  EXPECT_EQ(PercentEncode("a-b_c.d~e"), "a-b_c.d~e");
  EXPECT_EQ(PercentEncode("a b&c=d/e?f#g%h+\"'"), "a%20b%26c%3Dd%2Fe%3Ff%23g%25h%2B%22%27");
  EXPECT_EQ(PercentEncode("Ä"), "%C3%84");
  EXPECT_EQ(SearchOnlineUrl("https://duckduckgo.com/?q=", "a\" & b\r\n"), "https://duckduckgo.com/?q=a%20%26%20b");
  EXPECT_FALSE(SearchOnlineUrl("https://duckduckgo.com/?q=", "\r\n"));
  // After encoding, no URL holds a space, quote, '&', '#', CR, LF, tab or any of < > | ^.
  for (const Hostile& h : HostileNames()) {
    const std::optional<std::string> url = SearchOnlineUrl("https://x.test/?q=", h.Text);
    ASSERT_TRUE(url);
    EXPECT_EQ(url->find_first_of(" \"&#\r\n\t<>|^"), std::string::npos) << *url;
  }
}

// The file name text keeps its quote, since cleaning happens only when the command or URL is
// built. The digest text is empty until that algorithm's digest is set, and its case follows the
// display option.
TEST(SearchOnline, TextsOfTheItems) {
  TNxFileHashInfo info("C:\\dir\\a\" b.iso", "C:\\dir\\a\" b.iso", pthDos, 3, 0, 0);
  EXPECT_EQ(SearchOnlineFileNameText(info), "a\" b.iso");
  EXPECT_EQ(SearchOnlineDigestText(info, hshMd5, dotHexLowerCase), "");
  const INxDigest md5 = CreateHashAlgorithm(hshMd5)->HashFull("abc", 3);
  info.SetDigest(md5);
  EXPECT_EQ(SearchOnlineDigestText(info, hshMd5, dotHexLowerCase), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(SearchOnlineDigestText(info, hshMd5, dotHexUpperCase), "900150983CD24FB0D6963F7D28E17F72");
}

// With one digest the text is the bare hex. With two, each line is "Name: hex" ending in CR LF,
// and CRC-32 comes before MD5 even though it was set later.
TEST(SearchOnline, CopyDigestTextForOneAndForSeveral) {
  TNxFileHashInfo info("C:\\a.bin", "C:\\a.bin", pthDos, 3, 0, 0);
  EXPECT_EQ(CopyDigestText(info, dotHexLowerCase), "");
  info.SetDigest(CreateHashAlgorithm(hshMd5)->HashFull("abc", 3));
  EXPECT_EQ(CopyDigestText(info, dotHexUpperCase), "900150983CD24FB0D6963F7D28E17F72") << "one: the digest alone";
  info.SetDigest(CreateHashAlgorithm(hshCrc32)->HashFull("abc", 3));
  EXPECT_EQ(CopyDigestText(info, dotHexLowerCase),
            "CRC-32: 352441c2\r\nMD5: 900150983cd24fb0d6963f7d28e17f72\r\n") << "several: algorithm order, named";
}

TEST(ShowInExplorer, SelectParameters) {
  EXPECT_EQ(ExplorerSelectParameters("C:\\dir\\a b.txt"), "/select,\"C:\\dir\\a b.txt\"");
  EXPECT_EQ(ExplorerSelectParameters("\\\\?\\C:\\long\\x.bin"), "/select,\"C:\\long\\x.bin\"");
  EXPECT_EQ(ExplorerSelectParameters("\\\\?\\UNC\\srv\\share\\x.bin"), "/select,\"\\\\srv\\share\\x.bin\"");
  EXPECT_EQ(ExplorerPathName("\\??\\C:\\dir\\x.bin"), "C:\\dir\\x.bin");
  EXPECT_EQ(ExplorerPathName("\\??\\UNC\\srv\\share\\x.bin"), "\\\\srv\\share\\x.bin");
  EXPECT_FALSE(ExplorerSelectParameters("C:\\dir\\a\" /root,C:\\Windows"));
  EXPECT_FALSE(ExplorerSelectParameters("C:\\dir\\a\r\nb"));
  EXPECT_FALSE(ExplorerSelectParameters("C:\\dir\\"));
  EXPECT_FALSE(ExplorerSelectParameters(""));
  EXPECT_EQ(ExplorerPathName("\\\\.\\PhysicalDrive0"), "\\\\.\\PhysicalDrive0");
}

}  // namespace
