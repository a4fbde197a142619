#pragma once
// The text hashing dialog without its window: the text as the edit holds it (UTF-16
// code units), one of seven byte forms, a set of algorithms, and the digests of the
// last calculation. Any change of text, encoding or algorithms drops the results, so
// that digests handed on always belong to what the dialog shows.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "uBytes.h"
#include "uDigest.h"

enum class TStringEncoding : std::uint8_t {
  seASCII,
  seUTF7,
  seUTF8,
  seUTF16BE,
  seUTF16LE,
  seUTF32BE,
  seUTF32LE,
};
using enum TStringEncoding;
inline constexpr int StringEncodingCount = 7;

// The names the encoding list shows, in its order.
extern const std::array<std::string_view, StringEncodingCount> StringEncodingNames;

// The bytes of AText (UTF-16 code units) in AEncoding, without a byte-order mark or a
// terminator. The UTF-32 forms take a surrogate pair as one code point (a lone
// surrogate becomes U+FFFD); ASCII and UTF-7 are the platform's converters.
TNxBytes StringEncodingBytes(std::u16string_view AText, TStringEncoding AEncoding);

// The platform's conversion of UTF-16 text into the code page ACodePage: 20127 (ASCII)
// and 65000 (UTF-7) are the ones asked for.
TNxBytes CodePageBytes(std::u16string_view AText, unsigned ACodePage);
inline constexpr unsigned CodePageAscii = 20127, CodePageUtf7 = 65000;

class THashStringModel {
 public:
  THashStringModel();

  const std::u16string& Text() const { return FText; }
  TStringEncoding Encoding() const { return FEncoding; }
  TNxHashes Hashes() const { return FHashes; }
  // Each drops the results when it changes anything; true then.
  bool SetText(std::u16string AText);
  bool SetEncoding(TStringEncoding AEncoding);
  bool SetHashes(TNxHashes AHashes);

  // Digests the text's bytes with every chosen algorithm; with none, only clears.
  void Calculate();
  // The last results: empty before a calculation and after any change.
  const INxDigestList& Digests() const { return FDigests; }
  bool CanCompare() const { return FDigests->Count() > 0; }
  // One line per digest: "<algorithm>: <digest in AForm>".
  std::vector<std::string> OutputLines(TNxDigestOutputType AForm) const;

 private:
  void ClearResults() { FDigests->Clear(); }

  std::u16string FText;
  TStringEncoding FEncoding = seUTF8;
  TNxHashes FHashes;
  INxDigestList FDigests;
};
