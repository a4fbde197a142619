// The text reader on files: the encoding decision, lines across mapped views, the
// options, callbacks that stop the reading, and what GetFileInformation guesses.

#include <gtest/gtest.h>

#include "ListTestSupport.h"
#include "NxLib.FileMapping.h"
#include "NxLib.FileUtils.TextFiles.h"
#include "TempFiles.h"

namespace {

// Count and InformationEvents keep -1 and 0 when their callback never fires. This lets a test tell
// a skipped count callback apart from one called with zero.
struct TReading {
  bool Ok = false;
  std::vector<std::string> Lines;
  int Count = -1;
  int InformationEvents = 0;
  INxTextFileInformation Information;
};

// Uses a fresh reader whose view size is AViewSize, where 0 means one granule. It records every
// line, the last count and each information event, and no callback clears its continue flag.
TReading Read(const std::string& AFile, TNxTextFileReaderOptions AOptions = {}, std::int64_t AViewSize = 0) {
  TReading r;
  TNxTextFileReader reader(AViewSize);
  r.Ok = reader.ReadFile(
      AFile, [&](const std::string& ALine, bool&) { r.Lines.push_back(ALine); }, AOptions,
      [&](int ACount, bool&) { r.Count = ACount; },
      [&](const INxTextFileInformation& AInfo, bool&) {
        ++r.InformationEvents;
        r.Information = AInfo;
      });
  return r;
}

class TextFileReader : public testing::Test {
 protected:
  TTempFiles Files;
};

// Each row writes the same three lines and expects them back in UTF-8, along with the count,
// exactly one information event and the preferred encoding. The expected mark flag comes from
// GetBytesBOMEncoding on the written bytes, so five rows expect a mark: UTF-8 with mark and the
// four wide ones.
TEST_F(TextFileReader, TheEncodingComesFromTheMarkOrTheContent) {
  const std::string text = "caf\xC3\xA9\r\n\xE2\x82\xAC 5\nlast";
  const std::vector<std::string> lines = {"caf\xC3\xA9", "\xE2\x82\xAC 5", "last"};
  struct Row {
    const char* what;
    TNxBytes bytes;
    TNxTextFileReaderOptions options;
    TTextEncoding encoding;
    std::vector<std::string> lines;
  };
  // This is the single-byte text for the ANSI rows. With tfoDefaultToAscii every byte outside
  // 7-bit ASCII decodes as '?'. With tfoDisableUtf8WithoutBomSupport, the UTF-8 text itself is
  // decoded byte by byte as ANSI.
  const TNxBytes latin1 = Bytes("caf\xE9\r\n\x80 5\nlast");
  const Row rows[] = {
      {"UTF-8 with mark", TNxTextEncoding(teUTF8, true).GetBytes(text), {}, teUTF8, lines},
      {"UTF-8 without mark", Bytes(text), {}, teUTF8, lines},
      {"UTF-16LE", TNxTextEncoding(teUTF16LE, true).GetBytes(text), {}, teUTF16LE, lines},
      {"UTF-16BE", TNxTextEncoding(teUTF16BE, true).GetBytes(text), {}, teUTF16BE, lines},
      {"UTF-32LE", TNxTextEncoding(teUTF32LE, true).GetBytes(text), {}, teUTF32LE, lines},
      {"UTF-32BE", TNxTextEncoding(teUTF32BE, true).GetBytes(text), {}, teUTF32BE, lines},
      {"ANSI", latin1, {}, teANSI, {AnsiToUtf8("caf\xE9"), AnsiToUtf8("\x80 5"), "last"}},
      {"ANSI as 7-bit ASCII", latin1, {tfoDefaultToAscii}, teANSI, {"caf?", "? 5", "last"}},
      {"UTF-8 taken for ANSI", Bytes(text), {tfoDisableUtf8WithoutBomSupport}, teANSI,
       {AnsiToUtf8("caf\xC3\xA9"), AnsiToUtf8("\xE2\x82\xAC 5"), "last"}},
  };
  for (const Row& r : rows) {
    const TReading reading = Read(Files.Write("t.txt", r.bytes), r.options);
    EXPECT_TRUE(reading.Ok) << r.what;
    EXPECT_EQ(reading.Lines, r.lines) << r.what;
    EXPECT_EQ(reading.Count, static_cast<int>(r.lines.size())) << r.what;
    ASSERT_EQ(reading.InformationEvents, 1) << r.what;
    EXPECT_EQ(reading.Information->GetPreferredTextEncoding(), r.encoding) << r.what;
    std::size_t mark;
    EXPECT_EQ(reading.Information->GetContainsBOM(), GetBytesBOMEncoding(r.bytes, mark) != teUnknown) << r.what;
  }
}

// A mark with nothing behind it still raises one information event, but passes no line and no
// count. When bytes follow the mark yet fill less than one unit of its encoding, no event fires at
// all.
TEST_F(TextFileReader, AFileOfAMarkAloneTellsItsEncodingAndHasNoLine) {
  struct Row {
    TNxBytes bytes;
    int events;
  };
  const Row rows[] = {
      {{0xEF, 0xBB, 0xBF}, 1},
      {{0xFF, 0xFE}, 1},
      {{0xFF, 0xFE, 0x00, 0x00}, 1},
      {{0xFF, 0xFE, 0x41}, 0},  // less than a unit behind the mark: nothing at all
      {{0x00, 0x00, 0xFE, 0xFF, 0x41, 0x00, 0x00}, 0},
  };
  for (const Row& r : rows) {
    const TReading reading = Read(Files.Write("mark.txt", r.bytes));
    EXPECT_TRUE(reading.Ok);
    EXPECT_EQ(reading.InformationEvents, r.events) << ::testing::PrintToString(r.bytes);
    EXPECT_TRUE(reading.Lines.empty());
    EXPECT_EQ(reading.Count, -1);
  }
}

TEST_F(TextFileReader, LinesCrossMappedViews) {
  // Lines around and longer than a granule, so lines start, end and span view edges.
  std::string text;
  std::vector<std::string> lines;
  const std::size_t granule = TNxFileMapView::Granularity();
  // Lengths count characters, not bytes. Every fiftieth character is a two-byte sequence, so
  // multi-byte characters fall at various distances from view edges.
  for (std::size_t length : {std::size_t{10}, granule - 7, std::size_t{3}, granule + 5, std::size_t{1}, 2 * granule}) {
    std::string line;
    for (std::size_t i = 0; i < length; ++i)
      line += i % 50 == 0 ? std::string("\xC3\xA9") : std::string(1, static_cast<char>('a' + i % 26));
    lines.push_back(line);
    text += line + "\r\n";
  }
  // The text ends with CR LF, so the reader reports one more line, which is empty.
  lines.push_back("");
  for (TTextEncoding e : {teUTF8, teUTF16BE, teUTF32LE}) {
    // UTF-8 is written without a mark, so its encoding is guessed. The wide encodings get a mark,
    // so their lines start behind it.
    const std::string file = Files.Write("long.txt", TNxTextEncoding(e, e != teUTF8).GetBytes(text));
    // View 0 becomes one granule, smaller than the longest line. Three granules hold more, but
    // wide encodings still push lines across view edges.
    for (std::int64_t view : {std::int64_t{0}, std::int64_t{3} * static_cast<std::int64_t>(granule)}) {
      const TReading reading = Read(file, {}, view);
      EXPECT_TRUE(reading.Ok);
      EXPECT_TRUE(reading.Lines == lines) << static_cast<int>(e) << " view " << view;
    }
  }
}

TEST_F(TextFileReader, ViewsAreWholeGranules) {
  const std::int64_t granule = TNxFileMapView::Granularity();
  // View sizes round up to whole granules: 0 and 1 both give one granule, and granule + 1 gives
  // two.
  EXPECT_EQ(TNxTextFileReader(0).ViewSize(), granule);
  EXPECT_EQ(TNxTextFileReader(1).ViewSize(), granule);
  EXPECT_EQ(TNxTextFileReader(granule + 1).ViewSize(), 2 * granule);
}

TEST_F(TextFileReader, ACallbackStopsTheReading) {
  const std::string file = Files.Write("abc.txt", "a\nb\nc");
  TNxTextFileReader reader;
  std::vector<std::string> lines;
  auto collect = [&](const std::string& ALine, bool& AContinue) {
    lines.push_back(ALine);
    // Clearing the flag after the second line stops the reading before "c", yet ReadFile still
    // returns true.
    AContinue = lines.size() < 2;
  };
  EXPECT_TRUE(reader.ReadFile(file, collect, {}));
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b"}));

  lines.clear();
  // Stopping in the count callback leaves no line, so the count arrives before any line.
  EXPECT_TRUE(reader.ReadFile(file, collect, {}, [](int, bool& AContinue) { AContinue = false; }));
  EXPECT_TRUE(lines.empty());
  int counted = 0;
  // Stopping in the information callback also skips the count callback, so the order is
  // information, then count, then lines.
  EXPECT_TRUE(reader.ReadFile(
      file, collect, {}, [&](int, bool&) { ++counted; },
      [](const INxTextFileInformation&, bool& AContinue) { AContinue = false; }));
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(counted, 0);
}

// In this overload each callback first receives the reader that ReadFile was called on. "x\ny" has
// no final break, so two lines arrive and the count is 2.
TEST_F(TextFileReader, TheEventFormNamesItsSender) {
  TNxTextFileReader reader;
  std::vector<std::string> lines;
  int count = 0;
  const bool ok = reader.ReadFile(
      Files.Write("e.txt", "x\ny"),
      [&](TNxTextFileReader& ASender, const std::string& ALine, bool&) {
        EXPECT_EQ(&ASender, &reader);
        lines.push_back(ALine);
      },
      {tfoIgnoreLastLineIfEmpty}, [&](TNxTextFileReader&, int ACount, bool&) { count = ACount; });
  EXPECT_TRUE(ok);
  EXPECT_EQ(lines, (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(count, 2);
}

// Files whose every line is empty: each line still reaches the callback, in the file's
// own view and when a mark starts it.
TEST_F(TextFileReader, EveryEmptyLineIsPassedOn) {
  // "\n\n\n" has three breaks and so four lines, the last one after the final break. CR LF counts
  // as one break, and a leading mark is not part of the first line.
  const struct {
    const char* Name;
    TNxBytes Bytes;
    std::vector<std::string> Lines;
  } cases[] = {
      {"line feeds", Bytes("\n\n\n"), {"", "", "", ""}},
      {"CR LF", Bytes("\r\n\r\n"), {"", "", ""}},
      {"a mark and a line feed", {0xEF, 0xBB, 0xBF, '\n'}, {"", ""}},
  };
  for (const auto& c : cases) {
    const TReading r = Read(Files.Write(c.Name, c.Bytes));
    EXPECT_TRUE(r.Ok) << c.Name;
    EXPECT_EQ(r.Lines, c.Lines) << c.Name;
    EXPECT_EQ(r.Count, static_cast<int>(c.Lines.size())) << c.Name;
  }
}

// A missing file fails. An empty file succeeds without an information event or a count.
TEST_F(TextFileReader, MissingAndEmptyFiles) {
  const TReading missing = Read(Files.Path("missing.txt"));
  EXPECT_FALSE(missing.Ok);
  const TReading empty = Read(Files.Write("empty.txt", ""));
  EXPECT_TRUE(empty.Ok);
  EXPECT_EQ(empty.InformationEvents, 0);
  EXPECT_EQ(empty.Count, -1);

  INxTextFileInformation info;
  EXPECT_FALSE(TNxTextFileReader().GetFileInformation(Files.Path("missing.txt"), info, TTextEncodings::AllReal()));
  // Even with an empty candidate set, an empty file reports every real encoding and no mark.
  ASSERT_TRUE(TNxTextFileReader().GetFileInformation(Files.Path("empty.txt"), info, {}));
  EXPECT_EQ(info->GetTextEncodings(), TTextEncodings::AllReal());
  EXPECT_FALSE(info->GetContainsBOM());
}

// When the text behind a mark decodes, the result is that encoding alone with the mark reported,
// even with no candidates given. When the text breaks the mark's encoding, the candidates are
// narrowed as if there were no mark, which can leave none.
TEST_F(TextFileReader, FileInformationValidatesAMarkAndGuessesWithoutOne) {
  const TTextEncodings all = TTextEncodings::AllReal();
  struct Row {
    const char* what;
    TNxBytes bytes;
    TTextEncodings candidates;
    TTextEncodings expected;
    bool bom;
  };
  const Row rows[] = {
      {"UTF-8 mark", TNxTextEncoding(teUTF8, true).GetBytes("caf\xC3\xA9"), {}, {teUTF8}, true},
      {"UTF-16BE mark", TNxTextEncoding(teUTF16BE, true).GetBytes("ab"), {}, {teUTF16BE}, true},
      {"UTF-32LE mark", TNxTextEncoding(teUTF32LE, true).GetBytes("ab"), {}, {teUTF32LE}, true},
      // Text that breaks the mark's encoding: the mark was none, the content decides.
      // Bytes without zeros pair up as well-formed UTF-16 unless they make a broken surrogate.
      {"broken UTF-8 mark", {0xEF, 0xBB, 0xBF, 0xE9, 0x41}, all, {teANSI, teUTF16LE, teUTF16BE}, false},
      {"broken UTF-16LE mark", {0xFF, 0xFE, 0x41, 0x00, 0x00, 0x00, 0x41, 0x00}, all, {}, false},
      {"broken UTF-32BE mark",
       {0x00, 0x00, 0xFE, 0xFF, 0x00, 0x00, 0xD8, 0x00, 0x00, 0x00, 0x00, 0x41},
       all,
       {},
       false},
      {"Latin-1 text", Bytes("caf\xE9 au lait\r\n"), all, {teANSI, teUTF16LE, teUTF16BE}, false},
      {"UTF-8 text", Bytes("caf\xC3\xA9 au lait\r\n"), all, {teANSI, teUTF8, teUTF16LE, teUTF16BE}, false},
      {"UTF-16LE text", EncodeText("caf\xC3\xA9", teUTF16LE), all, {teUTF16LE, teUTF16BE}, false},
      {"UTF-8 text, fewer candidates", Bytes("caf\xC3\xA9 au lait\r\n"), {teUTF8, teUTF32LE}, {teUTF8}, false},
      {"no candidates", Bytes("abc"), {}, {}, false},
  };
  for (const Row& r : rows) {
    INxTextFileInformation info;
    ASSERT_TRUE(TNxTextFileReader().GetFileInformation(Files.Write("i.txt", r.bytes), info, r.candidates)) << r.what;
    ASSERT_TRUE(info) << r.what;
    EXPECT_EQ(info->GetTextEncodings(), r.expected) << r.what;
    EXPECT_EQ(info->GetContainsBOM(), r.bom) << r.what;
  }
}

// UTF-8 is preferred over UTF-16BE and ANSI, and UTF-16BE over UTF-32BE and ANSI. ANSI is the
// answer only when it is the sole member, and an empty set gives teUnknown.
TEST(TextFileInformation, PrefersUnicodeOverAnsi) {
  EXPECT_EQ(TNxTextFileInformation({teANSI, teUTF16BE, teUTF8}, false).GetPreferredTextEncoding(), teUTF8);
  EXPECT_EQ(TNxTextFileInformation({teANSI, teUTF32BE, teUTF16BE}, false).GetPreferredTextEncoding(), teUTF16BE);
  EXPECT_EQ(TNxTextFileInformation({teANSI}, false).GetPreferredTextEncoding(), teANSI);
  EXPECT_EQ(TNxTextFileInformation({}, false).GetPreferredTextEncoding(), teUnknown);
}

}  // namespace
