// The line rules of SFV and sum lists that decide between accepting a list and
// rejecting it whole, and the element rules of the two XML lists.

#include <gtest/gtest.h>

#include "ListTestSupport.h"
#include "uChecksumSFV.h"
#include "uChecksumSum.h"
#include "uChecksumXML.h"

namespace {

const std::string Md5 = "d41d8cd98f00b204e9800998ecf8427e";
const std::string Sha1 = "da39a3ee5e6b4b0d3255bfef95601890afd80709";
const std::string Sha256 = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
const std::string Rmd160 = "9c1185a5c5e9fc54612808977ee8f548b2258d31";

struct TExpected {
  std::string name;
  TNxHash hash;
  std::string digest;
};

struct TRow {
  std::string text;
  TChecksumFileResult result;
  std::vector<TExpected> entries;
};

void Check(const TRow& ARow, TChecksumFileResult AResult, const TChecksumFileEntries& AEntries) {
  SCOPED_TRACE(ARow.text);
  EXPECT_EQ(AResult, ARow.result);
  ASSERT_EQ(AEntries.size(), ARow.entries.size());
  for (std::size_t i = 0; i < AEntries.size(); ++i) {
    const TChecksumFileEntry& e = AEntries[i];
    EXPECT_EQ(e.Name, ARow.entries[i].name);
    EXPECT_EQ(e.RequestHashes, TNxHashes{ARow.entries[i].hash});
    ASSERT_EQ(e.Digests.size(), 1u);
    EXPECT_EQ(e.Digests[0]->Algorithm(), ARow.entries[i].hash);
    EXPECT_EQ(e.Digests[0]->AsString(dotHexLowerCase), ARow.entries[i].digest);
  }
}

TEST(SumListRules, LinesThatAreReadSkippedOrRejected) {
  const std::string upper = "D41D8CD98F00B204E9800998ECF8427E";
  const TRow rows[] = {
      // The three layouts of one line.
      {Md5 + " *empty.txt", csfrOK, {{"empty.txt", hshMd5, Md5}}},
      {Md5 + "  empty.txt", csfrOK, {{"empty.txt", hshMd5, Md5}}},
      {"MD5 (empty.txt) = " + Md5, csfrOK, {{"empty.txt", hshMd5, Md5}}},
      {upper + "\tempty.txt", csfrOK, {{"empty.txt", hshMd5, Md5}}},
      // Any white space ends the digest: ASCII controls and spaces beyond ASCII alike.
      {Md5 + "\va.txt", csfrOK, {{"a.txt", hshMd5, Md5}}},
      {Md5 + "\xE3\x80\x80*a.txt", csfrOK, {{"a.txt", hshMd5, Md5}}},                            // U+3000
      {Md5 + "\xC2\xA0 *caf\xC3\xA9.txt", csfrOK, {{"caf\xC3\xA9.txt", hshMd5, Md5}}},           // U+00A0
      {Md5 + "\xC3\xA9 *a.txt", csfrUnrecognizedFormat, {}},  // a letter beyond ASCII is no white space
      // Hash lengths are the line algorithm's; a neighbour marker names another one.
      {Sha1 + "  empty.txt", csfrUnrecognizedFormat, {}},
      {Sha1 + " ?SHA1*empty.txt", csfrOK, {{"empty.txt", hshSha1, Sha1}}},
      {Sha1 + " ?sha-1*empty.txt", csfrOK, {{"empty.txt", hshSha1, Sha1}}},
      {Md5 + " ?SHA1*empty.txt", csfrUnrecognizedFormat, {}},
      {Md5 + " ?NOPE*a.txt\n" + Md5 + " *b.txt", csfrOK, {{"b.txt", hshMd5, Md5}}},  // unknown marker: skipped
      {Md5 + " ?SHA1", csfrUnrecognizedFormat, {}},                                  // no name: skipped
      // Comments, blank lines and lines without white space are skipped.
      {"; header\r\n\r\n" + Md5 + " *a.txt\r\njunk\r\n", csfrOK, {{"a.txt", hshMd5, Md5}}},
      {"; header only\r\n", csfrUnrecognizedFormat, {}},
      // One bad line rejects what came before it too.
      {Md5 + " *a.txt\n" + "x" + Md5.substr(1) + " *b.txt", csfrUnrecognizedFormat, {}},
      // Names: slashes become backslashes on Windows, everything after the marker belongs to
      // the name; on POSIX a backslash is part of a name, as coreutils reads it.
      {Md5 + " *dir/sub/my file.txt",
       csfrOK,
       {{OnSystem("dir\\sub\\my file.txt", "dir/sub/my file.txt"), hshMd5, Md5}}},
      {Md5 + "  dir\\my file.txt", csfrOK, {{"dir\\my file.txt", hshMd5, Md5}}},
      {Md5 + "  a?.txt", csfrOK, {{"a?.txt", hshMd5, Md5}}},
      {Md5 + " **star?", csfrOK, {{"*star?", hshMd5, Md5}}},
      {Md5 + "  *star", csfrOK, {{"*star", hshMd5, Md5}}},  // coreutils' text mode
      // A leading backslash: the name's escapes stand for line breaks and backslashes.
      {"\\" + Md5 + "  a\\nb\\\\c\\rd", csfrOK, {{"a\nb\\c\rd", hshMd5, Md5}}},
      {"\\" + Md5 + " *x\\ny", csfrOK, {{"x\ny", hshMd5, Md5}}},
      {"\\" + Md5 + "  a\\tb", csfrUnrecognizedFormat, {}},
      {"\\" + Md5 + "  a\\", csfrUnrecognizedFormat, {}},
      {"\\MD5 (a\\nb) = " + Md5, csfrOK, {{"a\nb", hshMd5, Md5}}},
      {"\\" + Md5 + "  a\\nb\n" + Md5 + "  c", csfrOK, {{"a\nb", hshMd5, Md5}, {"c", hshMd5, Md5}}},
      // BSD lines name their algorithm, aliases included.
      {"SHA256 (a.txt) = " + Sha256, csfrOK, {{"a.txt", hshSha256, Sha256}}},
      {"RMD160 (a.txt) = " + Rmd160, csfrOK, {{"a.txt", hshRipeMd160, Rmd160}}},
      {"MD5   (a (1).txt)=" + Md5, csfrOK, {{"a (1).txt", hshMd5, Md5}}},
      {"SHA-1 (a/b.txt) = " + Sha1, csfrOK, {{OnSystem("a\\b.txt", "a/b.txt"), hshSha1, Sha1}}},
      {"MD5 (a?.txt) = " + Md5, csfrUnrecognizedFormat, {}},
      {"MD5 (a<b.txt) = " + Md5, csfrUnrecognizedFormat, {}},
      {"MD5 (a.txt) = " + Md5 + "0", csfrUnrecognizedFormat, {}},
      {"MD5 (a.txt) = x" + Md5.substr(1), csfrUnrecognizedFormat, {}},
      {"MD5 a.txt) = " + Md5, csfrUnrecognizedFormat, {}},
      {"MD5 )a.txt( = " + Md5, csfrUnrecognizedFormat, {}},
      {"FOO (a.txt) = " + Md5 + "\nMD5 (b.txt) = " + Md5, csfrOK, {{"b.txt", hshMd5, Md5}}},
      {"MD5 (a.txt)\nMD5 (b.txt) =\nMD5 (c.txt) = " + Md5, csfrOK, {{"c.txt", hshMd5, Md5}}},
      // The first line with white space decides the layout for all.
      {"MD5 (a.txt) = " + Md5 + "\n" + Md5 + "  b.txt", csfrOK, {{"a.txt", hshMd5, Md5}}},
      {"nospace\n" + Md5 + "  b.txt", csfrOK, {{"b.txt", hshMd5, Md5}}},
  };
  for (const TRow& r : rows) {
    TChecksumFileEntries entries;
    const TChecksumFileResult result = ParseSumList(Bytes(r.text), hshMd5, entries);
    Check(r, result, entries);
  }
}

TEST(SumListRules, EmptyInputs) {
  TChecksumFileEntries entries;
  EXPECT_EQ(ParseSumList({}, hshMd5, entries), csfrBadParameters);
  EXPECT_EQ(ParseSumList(TNxBytes{0xEF, 0xBB, 0xBF}, hshMd5, entries), csfrFileEmpty);
  EXPECT_EQ(ParseSumList(Bytes("\r\n"), hshMd5, entries), csfrUnrecognizedFormat);
  EXPECT_EQ(ParseSumList(Bytes(Md5), hshMd5, entries), csfrUnrecognizedFormat);
}

TEST(SumListRules, LineByLineReadingSkipsWhatIsNoChecksumLine) {
  // Without an algorithm the digest's length tells (40 digits are SHA-1, as sha1sum
  // writes them); BSD lines name theirs; anything else is counted, not fatal.
  const std::string text = "-----BEGIN PGP SIGNED MESSAGE-----\n# a comment\n; ours\n\n" + Md5 + "  a\n" + Sha1 +
                           "  b\nSHA256 (c) = " + Sha256 + "\ngarbage\n" + Sha256.substr(1) + "  d\nRMD160 (e) = " +
                           Rmd160 + "\n";
  TChecksumFileEntries entries;
  std::vector<int> improper;
  Check({text, csfrOK, {{"a", hshMd5, Md5}, {"b", hshSha1, Sha1}, {"c", hshSha256, Sha256}, {"e", hshRipeMd160, Rmd160}}},
        ParseSumListLines(Bytes(text), std::nullopt, entries, improper), entries);
  EXPECT_EQ(improper, (std::vector<int>{1, 8, 9}));

  // A list's own algorithm: lines of another length are improper, BSD lines still count.
  Check({text, csfrOK, {{"a", hshMd5, Md5}, {"c", hshSha256, Sha256}, {"e", hshRipeMd160, Rmd160}}},
        ParseSumListLines(Bytes(text), hshMd5, entries, improper), entries);
  EXPECT_EQ(improper, (std::vector<int>{1, 6, 8, 9}));

  EXPECT_EQ(ParseSumListLines(Bytes("one\ntwo\n"), std::nullopt, entries, improper), csfrUnrecognizedFormat);
  EXPECT_EQ(improper, (std::vector<int>{1, 2}));
  EXPECT_EQ(ParseSumListLines(Bytes("# only\n\n"), std::nullopt, entries, improper), csfrFileEmpty);
}

TEST(SumListRules, LineByLineReadingTakesNamesAsCoreutilsDoes) {
  // Each list read alone, as sha256sum -c reads it: the names it takes and the lines it
  // calls improper.
  struct TListRow {
    std::string text;
    std::vector<std::string> names;
    std::vector<int> improper;
  };
  const std::string& D = Sha256;
  const TListRow rows[] = {
      // A blank and a mode character, then every byte is the name's.
      {D + "  a\n" + D + " *b\n" + D + "   lead\n" + D + "  trail \n" + D + "\t c\n", {"a", "b", " lead", "trail ", "c"}, {}},
      // A single blank decides the reversed layout; a later blank then belongs to the name.
      {D + "  \n" + D + "   x\n", {" ", "  x"}, {}},
      {D + " a\n" + D + "  b\n" + D + " *c\n", {"a", " b", "*c"}, {}},
      {D + "  a\n" + D + " b\n", {"a"}, {2}},
      {D + " \n" + D + "\n", {}, {1, 2}},
      // Line ends: LF, with one CR before it; other CRs and tabs are the name's.
      {D + "  a\rb\r\n" + D + "  c\r\r\n" + D + "  d\te", {"a\rb", "c\r", "d\te"}, {}},
      // Blanks before a line; comments only in the first column.
      {" \t" + D + "  a\n# " + D + "  b\n #x\n; ours\n\n", {"a"}, {3}},
      // Escapes: \\, \n and \r behind a leading backslash; elsewhere a backslash is a character.
      {"\\" + D + "  a\\nb\\\\c\\r\n\\" + D + "  a\\tb\n" + D + "  a\\nb\n \\" + D + "  e\n\\ " + D + "  f\n",
       {"a\nb\\c\r", "a\\nb", "e"}, {2, 5}},
      // BSD lines: at most one blank before "(", the name up to the last ")", blanks around "=".
      {"SHA256(a)=" + D + "\nSHA256 ( b )\t=\t" + D + "\nSHA256 (c)) = " + D + "\nSHA256 () = " + D, {"a", " b ", "c)", ""}, {}},
      {"SHA256  (a) = " + D + "\nsha256 (b) = " + D + "\nSHA256 (c) = " + D + " \nSHA256 (d) " + D + "\n", {}, {1, 2, 3, 4}},
      {"\\SHA256 (a\\nb) = " + D + "\n\\SHA256 (a\\qb) = " + D + "\n", {"a\nb"}, {2}},
  };
  for (const TListRow& r : rows) {
    SCOPED_TRACE(r.text);
    TChecksumFileEntries entries;
    std::vector<int> improper;
    ParseSumListLines(Bytes(r.text), hshSha256, entries, improper);
    std::vector<std::string> names;
    for (const TChecksumFileEntry& e : entries) names.push_back(e.Name);
    EXPECT_EQ(names, r.names);
    EXPECT_EQ(improper, r.improper);
  }
  // The plain layout's line of another algorithm, which coreutils would call improper.
  TChecksumFileEntries entries;
  std::vector<int> improper;
  Check({Sha1 + " ?SHA1*x", csfrOK, {{"x", hshSha1, Sha1}}},
        ParseSumListLines(Bytes(Sha1 + " ?SHA1*x"), hshSha256, entries, improper), entries);
}

TEST(SfvRules, LinesThatAreReadSkippedOrRejected) {
  const std::string crc = "1234abcd";
  const TRow rows[] = {
      {"a.txt 1234abcd", csfrOK, {{"a.txt", hshCrc32, crc}}},
      {"a.txt\t1234ABCD", csfrOK, {{"a.txt", hshCrc32, crc}}},
      {"my file.txt 1234ABCD", csfrOK, {{"my file.txt", hshCrc32, crc}}},
      {"\"my file.txt\" 1234abcd", csfrOK, {{"my file.txt", hshCrc32, crc}}},
      {"a b\xC2\xA0" "c.txt 1234abcd", csfrOK, {{"a b\xC2\xA0" "c.txt", hshCrc32, crc}}},
      {"; comment\r\n\r\n  a.txt 1234abcd  \r\n", csfrOK, {{"a.txt", hshCrc32, crc}}},
      // "?" only matters in the file name.
      {"dir?\\a.txt 1234abcd", csfrOK, {{OnSystem("dir?\\a.txt", "dir?/a.txt"), hshCrc32, crc}}},
      {"sub/a.txt 1234abcd", csfrOK, {{OnSystem("sub\\a.txt", "sub/a.txt"), hshCrc32, crc}}},
      {"a?.txt 1234abcd", csfrUnrecognizedFormat, {}},
      {"a.txt 1234abcd\nb*.txt 1234abcd", csfrUnrecognizedFormat, {}},
      {"a|b\\c.txt 1234abcd", csfrUnrecognizedFormat, {}},
      {"a.txt 1234abc", csfrUnrecognizedFormat, {}},
      {"a.txt 1234abcde", csfrUnrecognizedFormat, {}},
      {"a.txt 1234\xC3\xA9" "bcd", csfrUnrecognizedFormat, {}},  // eight characters, but not hexadecimal
      {"a.txt 1234\xC3\xA9" "bcd\nb.txt 1234abcd", csfrOK, {{"b.txt", hshCrc32, crc}}},
      {"a.txt\n1234abcd", csfrUnrecognizedFormat, {}},
      {"; nothing", csfrUnrecognizedFormat, {}},
  };
  for (const TRow& r : rows) {
    TChecksumFileEntries entries;
    const TChecksumFileResult result = ParseSFVList(Bytes(r.text), entries);
    Check(r, result, entries);
  }
  TChecksumFileEntries entries;
  EXPECT_EQ(ParseSFVList({}, entries), csfrBadParameters);
  EXPECT_EQ(ParseSFVList(TNxBytes{0xEF, 0xBB, 0xBF}, entries), csfrUnrecognizedFormat);
}

// Encodings and line ends that other programs write lists in.
TEST(ListEncodings, AreReadByMarkOrContent) {
  const std::string name = "caf\xC3\xA9 \xE2\x82\xAC.txt";
  const std::string sum = "MD5 (" + name + ") = " + Md5 + "\r\n" + Md5 + " *" + name + "\n";
  const std::string sfv = "; x\r" + name + " 1234abcd\r\n" + name + " 1234abcd\n";
  using TEncode = std::string (*)(const std::string&);
  const std::pair<const char*, TEncode> encodings[] = {
      {"UTF-8", [](const std::string& s) { return s; }},
      {"UTF-8 with mark", [](const std::string& s) { return Text(TNxTextEncoding(teUTF8, true).GetBytes(s)); }},
      {"UTF-16LE", [](const std::string& s) { return Text(TNxTextEncoding(teUTF16LE, true).GetBytes(s)); }},
      {"UTF-16BE", [](const std::string& s) { return Text(TNxTextEncoding(teUTF16BE, true).GetBytes(s)); }},
      {"UTF-32LE", [](const std::string& s) { return Text(TNxTextEncoding(teUTF32LE, true).GetBytes(s)); }},
      {"ANSI", [](const std::string& s) { return Utf8ToAnsi(s); }},
  };
  for (const auto& [what, encode] : encodings) {
    SCOPED_TRACE(what);
    if (std::string_view(what) == "ANSI" && AnsiToUtf8(Utf8ToAnsi(name)) != name) {
      ADD_FAILURE() << "the ANSI code page cannot hold the test name";
      continue;
    }
    TChecksumFileEntries entries;
    // A mixed sum list is decided by its first line: BSD, so the plain line is skipped.
    ASSERT_EQ(ParseSumList(Bytes(encode(sum)), hshMd5, entries), csfrOK);
    EXPECT_EQ(Names(entries), std::vector<std::string>{name});
    ASSERT_EQ(ParseSumList(Bytes(encode(Md5 + " *" + name + "\r" + Md5 + "  x\r\n")), hshMd5, entries), csfrOK);
    EXPECT_EQ(Names(entries), (std::vector<std::string>{name, "x"}));
    ASSERT_EQ(ParseSFVList(Bytes(encode(sfv)), entries), csfrOK);
    EXPECT_EQ(Names(entries), (std::vector<std::string>{name, name}));
  }
}

TEST(QvdRules, ElementsAndAttributes) {
  const std::string head = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
  auto parse = [](const std::string& AText, TChecksumFileEntries& AEntries) {
    return ParseQVDList(Bytes(AText), AEntries);
  };
  TChecksumFileEntries entries;
  ASSERT_EQ(parse(head + "<QuorvexDB version=\"1.0\"><Group>"
                         "<File name=\"docs\\a.iso\" offset=\" 512 \" blocksize=\"256\" size=\"2048\">"
                         "<Digest hash=\"md5\">9E107D9D372BB6826BD81D3542A419D6</Digest>"
                         "<digest hash=\"SHA1\"> " + Sha1 + " </digest>"
                         "<Digest hash=\"sha-256\">" + Sha256 + "</Digest>"  // aliases are not keys
                         "<Digest hash=\"crc32\">not hex</Digest></File>"
                         "<file name=\"b\" offset=\"-5\" blocksize=\"x\">"
                         "<DIGEST hash=\"md5\">" + Md5 + "</DIGEST></file>"
                         "<File name=\"none\"><Digest hash=\"md5\">zz</Digest></File>"
                         "<File name=\"\"><Digest hash=\"md5\">" + Md5 + "</Digest></File>"
                         "<File name=\"childless\"/>"
                         "</Group><Group><File name=\"second group\"><Digest hash=\"md5\">" + Md5 +
                         "</Digest></File></Group></QuorvexDB>",
                  entries),
            csfrOK);
  // A list from Windows: its backslashes separate folders on POSIX too.
  ASSERT_EQ(Names(entries), (std::vector<std::string>{OnSystem("docs\\a.iso", "docs/a.iso"), "b"}));
  EXPECT_EQ(entries[0].Offset, 512);
  EXPECT_EQ(entries[0].BlockSize, 256);
  EXPECT_EQ(entries[0].RequestHashes, (TNxHashes{hshCrc32, hshMd5, hshSha1}));
  ASSERT_EQ(entries[0].Digests.size(), 2u);
  EXPECT_EQ(entries[0].Digests[1]->AsString(dotHexLowerCase), Sha1);
  EXPECT_EQ(entries[1].Offset, 0);  // negative and unreadable counts are no block
  EXPECT_EQ(entries[1].BlockSize, 0);

  struct Row {
    std::string text;
    TChecksumFileResult result;
  };
  const Row rows[] = {
      {"", csfrBadParameters},
      {"not xml", csfrUnrecognizedFormat},
      {head + "<QuorvexDB><Group>", csfrUnrecognizedFormat},
      {head + "<quorvexdb><Group><File name=\"a\"><Digest hash=\"md5\">" + Md5 + "</Digest></File></Group></quorvexdb>",
       csfrUnrecognizedFormat},
      {head + "<QuorvexDB version=\"1.0\"/>", csfrFileEmpty},
      {head + "<QuorvexDB><group><File name=\"a\"><Digest hash=\"md5\">" + Md5 + "</Digest></File></group></QuorvexDB>",
       csfrFileEmpty},
      {head + "<QuorvexDB><Group><File name=\"a\"><Digest hash=\"md5\"/></File></Group></QuorvexDB>", csfrFileEmpty},
  };
  for (const Row& r : rows) EXPECT_EQ(parse(r.text, entries), r.result) << r.text;
  EXPECT_TRUE(entries.empty());
}

TEST(FcivRules, ElementsAndTheRootsCase) {
  const std::string md5 = "1B2M2Y8AsgTpgAmY7PhCfg==";  // the empty input's MD5
  const std::string sha1 = "2jmj7l5rSw0yVb/vlWAYkK/YBwk=";
  TChecksumFileEntries entries;
  const std::string list = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<FCIV>"
                           "<FILE_ENTRY><name>c:\\dir\\a.txt</name>"
                           "<MD5>" + md5 + "</MD5><SHA1>" + sha1 + "</SHA1></FILE_ENTRY>"
                           "<file_entry><name>b.txt</name><SHA1>" + sha1 + "</SHA1></file_entry>"
                           "<FILE_ENTRY><name>no digest.txt</name></FILE_ENTRY>"
                           "<FILE_ENTRY><MD5>" + md5 + "</MD5></FILE_ENTRY>"
                           "<FILE_ENTRY><name><b>markup</b></name><MD5>" + md5 + "</MD5></FILE_ENTRY>"
                           "</FCIV>";
  ASSERT_EQ(ParseFCIVList(Bytes(list), entries), csfrOK);
  ASSERT_EQ(Names(entries), (std::vector<std::string>{OnSystem("c:\\dir\\a.txt", "c:/dir/a.txt"), "b.txt"}));
  EXPECT_EQ(entries[0].RequestHashes, (TNxHashes{hshMd5, hshSha1}));
  EXPECT_EQ(entries[0].Digests[0]->AsString(dotHexLowerCase), Md5);
  EXPECT_EQ(entries[0].Digests[1]->AsString(dotHexLowerCase), Sha1);
  EXPECT_EQ(entries[1].RequestHashes, TNxHashes{hshSha1});

  // Detection ignores the root's case; reading does not.
  std::string lower = list;
  lower.replace(lower.find("<FCIV>"), 6, "<fciv>");
  lower.replace(lower.rfind("</FCIV>"), 7, "</fciv>");
  EXPECT_TRUE(IsFCIVDocument(Bytes(lower)));
  EXPECT_EQ(ParseFCIVList(Bytes(lower), entries), csfrUnrecognizedFormat);
  EXPECT_TRUE(IsFCIVDocument(Bytes("<!-- c --><x:Fciv xmlns:x=\"u\"><FILE_ENTRY>")));  // broken after the start
  EXPECT_FALSE(IsFCIVDocument(Bytes("<QuorvexDB/>")));
  EXPECT_FALSE(IsFCIVDocument(Bytes("FCIV")));
  // Bytes that stop inside the first name (the start of a longer file) cannot tell.
  EXPECT_FALSE(IsFCIVDocument(Bytes("<?xml version=\"1.0\"?><FCIV")));
  EXPECT_TRUE(IsFCIVDocument(Bytes("<?xml version=\"1.0\"?><FCIV ")));
  EXPECT_TRUE(IsFCIVDocument(Bytes("<FCIV><FILE_ENTRY><na")));
  EXPECT_TRUE(IsFCIVDocument(Bytes(std::string("\xFF\xFE<\0F\0C\0I\0V\0>\0<\0", 16))));  // UTF-16
  EXPECT_FALSE(IsFCIVDocument(Bytes(std::string("\xFF\xFE<\0F\0C\0I\0V\0", 12))));
  EXPECT_EQ(ParseFCIVList(Bytes("<FCIV/>"), entries), csfrFileEmpty);
  EXPECT_EQ(ParseFCIVList({}, entries), csfrBadParameters);
}

}  // namespace
