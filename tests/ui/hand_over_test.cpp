/*
 * Checks the hand-over record: EncodeHandOverData turns a UTF-8 line into little-endian UTF-16
 * units ending in a NUL unit, and DecodeHandOverData reads such a record back as text, empty or
 * refused. Decoding goes through DecodeExact, so a read past the given size would show.
 * MakeHandOverCommandLine rewrites a line against a working directory and an expand function,
 * checked token by token with SplitCommandLine.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "NxLib.CommandLine.h"
#include "NxLib.Unicode.h"
#include "uHandOver.h"

namespace {

// The bytes on the heap in a block of exactly their size, so AddressSanitizer catches a
// read past cbData.
THandOverResult DecodeExact(const std::vector<std::uint8_t>& ABytes, std::string& AText) {
  const std::unique_ptr<std::uint8_t[]> block(new std::uint8_t[ABytes.size()]);
  // memcpy needs valid pointers even for zero bytes, and an empty vector's data() may be null, so
  // the copy is skipped.
  if (!ABytes.empty()) std::memcpy(block.get(), ABytes.data(), ABytes.size());
  return DecodeHandOverData(block.get(), ABytes.size(), AText);
}

}  // namespace

TEST(HandOver, EncodedLinesDecodeBack) {
  for (std::string line : {"p", R"("C:\P F\q.exe" /BATCH "C:\T\x.tmp")", "p \xE2\x82\xAC \xF0\x9F\x98\x80"}) {
    const std::vector<std::uint8_t> data = EncodeHandOverData(line);
    // Two bytes per UTF-16 unit plus the NUL unit: "p" gives (1 + 1) * 2 = 4 bytes.
    EXPECT_EQ(data.size(), (Utf16Length(line) + 1) * 2);
    std::string text;
    EXPECT_EQ(DecodeExact(data, text), horText);
    EXPECT_EQ(text, line);
  }
}

TEST(HandOver, ReceiverReadsNoFurtherThanTheRecordAllows) {
  struct Case {
    std::vector<std::uint8_t> Bytes;
    THandOverResult Result;
    std::string Text;
  };
  // A record needs an even size and a NUL unit within it; whatever follows the first NUL unit is
  // ignored.
  const Case cases[] = {
      {{'a', 0, 'b', 0, 0, 0}, horText, "ab"},
      {{'a', 0, 0, 0, 'b', 0}, horText, "a"},  // text ends at the first NUL
      {{'a', 0, 0, 0}, horText, "a"},
      {{'a', 0, 'b', 0}, horRefused, ""},     // no NUL within cbData
      {{'a', 0, 'b', 0, 0}, horRefused, ""},  // odd size
      {{'a', 0, 0}, horRefused, ""},
      {{0}, horRefused, ""},
      {{}, horRefused, ""},
      {{0, 0}, horEmpty, ""},  // empty: would re-run the receiver's own line
      {{0, 0, 'a', 0}, horEmpty, ""},
      {{0, 'a', 0, 0}, horText, "\xE6\x84\x80"},      // U+6100: a NUL byte is not a NUL unit
      {{0x00, 0xD8, 0, 0}, horText, "\xEF\xBF\xBD"},  // a lone surrogate becomes U+FFFD
  };
  for (const Case& c : cases) {
    std::string text;
    EXPECT_EQ(DecodeExact(c.Bytes, text), c.Result) << c.Bytes.size();
    EXPECT_EQ(text, c.Text);
  }
  std::string text;
  EXPECT_EQ(DecodeHandOverData(nullptr, 4, text), horRefused);
}

TEST(HandOver, SenderMakesRelativePathsAbsolute) {
  const TNxExpandFunction expand = [](const std::string& AText) {
    return AText == "%DOCS%\\f.md5" ? std::string(R"(C:\Docs\f.md5)") : AText;
  };
  struct Case {
    std::string Line;
    std::vector<std::string> Tokens;
  };
  const Case cases[] = {
      {R"(q.exe a.txt "sub dir\b" C:\abs \\srv\s\f /RECURSION "" /BATCH:x)",
       {"q.exe", R"(C:\Work\a.txt)", R"(C:\Work\sub dir\b)", R"(C:\abs)", R"(\\srv\s\f)", "/RECURSION", "",
        "/BATCH:x"}},
      {R"("C:\P F\q.exe" %DOCS%\f.md5 -hash ..\up)",
       {R"(C:\P F\q.exe)", R"(C:\Docs\f.md5)", R"(C:\Work\-hash)", R"(C:\Work\..\up)"}},
      {R"(/FCME /BATCH "rel\x.tmp")", {"/FCME", "/BATCH", R"(C:\Work\rel\x.tmp)"}},
      {R"(q.exe tail\\ "a\"b")", {"q.exe", R"(C:\Work\tail\\)", R"(C:\Work\a"b)"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SplitCommandLine(MakeHandOverCommandLine(c.Line, R"(C:\Work)", expand, psWindows)), c.Tokens) << c.Line;
}
