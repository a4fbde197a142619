#pragma once
// The two passes of the text reader that look at bytes only: finding where lines start
// and end, and narrowing down which encodings a file can be in. Both take a file's
// bytes in consecutive pieces (one mapped view after another), so no file needs to be
// in memory whole, and both are tested and fuzzed without files.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "NxLib.Unicode.h"
#include "uEnumSet.h"

enum class TNxTextFileReaderOption : std::uint8_t {
  tfoIgnoreEmptyLines,
  tfoIgnoreLastLineIfEmpty,
  tfoDefaultToAscii,
  tfoDisableUtf8WithoutBomSupport,
  tfoTreatNullCharsAsNewLines,
};
using enum TNxTextFileReaderOption;
using TNxTextFileReaderOptions = TNxEnumSet<TNxTextFileReaderOption>;

// One line of a file: the byte offset of its first code unit and its length in bytes,
// line break excluded. 32-bit, so files of 2 GiB or more are not read.
struct TLineInfo {
  std::int32_t Offset = 0;
  std::int32_t Length = 0;
  friend bool operator==(const TLineInfo&, const TLineInfo&) = default;
};

// Bytes per code unit: 1 for ANSI and UTF-8, 2 for UTF-16, 4 for UTF-32.
int TextUnitSize(TTextEncoding AEncoding);

// Splits text into lines at CR LF, LF and a lone CR (so LF CR ends two lines), reading
// code units in the encoding's size and byte order from a start offset (behind a mark).
// A NUL unit ends the text, or with tfoTreatNullCharsAsNewLines ends a line.
class TNxLineScanner {
 public:
  TNxLineScanner(TTextEncoding AEncoding, std::int64_t AStart, TNxTextFileReaderOptions AOptions);

  // The next bytes of the file, which begin at file offset AOffset (pieces come in
  // order; bytes before the start are ignored). False once a NUL has ended the scan.
  bool Feed(const std::uint8_t* AData, std::size_t ASize, std::int64_t AOffset);
  // The data ended (or could not be read further): records the last line, unless a NUL
  // ended the scan. A trailing partial unit belongs to no line.
  void Finish();

  const std::vector<TLineInfo>& Lines() const { return FLines; }
  std::vector<TLineInfo>& Lines() { return FLines; }
  // The longest line in bytes: what the read buffer needs.
  std::int32_t MaxLineLength() const { return FMaxLength; }

 private:
  void Unit(std::uint32_t AUnit, std::int64_t AOffset);
  void Record(std::int64_t AEnd, bool AKeepEmpty);

  std::vector<TLineInfo> FLines;
  std::int64_t FStart;
  std::int64_t FLineStart;
  std::int64_t FNext;  // just behind the last complete unit
  TNxTextFileReaderOptions FOptions;
  int FUnitSize;
  bool FBigEndian;
  bool FPreviousCR = false;
  bool FEnded = false;
  std::uint8_t FPartial[4] = {};
  int FPartialSize = 0;
  std::int32_t FMaxLength = 0;
};

// Narrows a set of candidate encodings in one pass over a file of ASize bytes:
// ANSI cannot hold a NUL byte, UTF-8 must pass the lenient UTF-8 test, UTF-16 and
// UTF-32 must have no zero unit and no broken surrogates (UTF-32 no unit beyond
// U+10FFFF), each byte order on its own.
//
// AWholeText examines every full unit from AStart (the text behind a byte-order mark).
// Without it, as when guessing a file without a mark, UTF-16 leaves its last full unit
// unexamined (units at offsets below ASize - 2) and UTF-32 its last one (below
// ASize - 4): a file cut short in its last character still counts.
class TNxEncodingGuess {
 public:
  TNxEncodingGuess(TTextEncodings ACandidates, std::int64_t AStart, std::int64_t ASize, bool AWholeText);
  // False once no candidate is left.
  bool Feed(const std::uint8_t* AData, std::size_t ASize, std::int64_t AOffset);
  TTextEncodings Remaining() const { return FCandidates; }

 private:
  struct TSurrogates {
    bool PendingHigh = false;
    // False when AUnit breaks the pairing rule.
    bool Next(std::uint16_t AUnit);
  };
  void Utf16Unit(std::int64_t AOffset);
  void Utf32Unit(std::int64_t AOffset);

  TTextEncodings FCandidates;
  std::int64_t FStart;
  std::int64_t FLimit16;  // units at offsets below these are examined
  std::int64_t FLimit32;
  TNxUtf8Test FUtf8;
  TSurrogates FSurrogatesLE;
  TSurrogates FSurrogatesBE;
  std::uint8_t FUnit[4] = {};
};
