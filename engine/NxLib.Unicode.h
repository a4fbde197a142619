#pragma once
// Text encodings, and conversions between the UTF-8 text used inside the program and
// the byte forms that files and digests of text are made of.

#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "uBytes.h"

enum class TTextEncoding : std::uint8_t {
  teUnknown,
  teANSI,
  teUTF8,
  teUTF16LE,
  teUTF16BE,
  teUTF32LE,
  teUTF32BE,
};
using enum TTextEncoding;

// A set of encodings; bit n stands for ordinal n, so the six real ones make the mask 126.
class TTextEncodings {
 public:
  constexpr TTextEncodings() = default;
  constexpr TTextEncodings(std::initializer_list<TTextEncoding> AEncodings) {
    for (TTextEncoding e : AEncodings) Include(e);
  }
  static constexpr TTextEncodings FromMask(std::uint8_t AMask) {
    TTextEncodings s;
    s.FMask = AMask & 0x7F;
    return s;
  }
  // Every encoding but teUnknown.
  static constexpr TTextEncodings AllReal() { return FromMask(126); }

  constexpr std::uint8_t Mask() const { return FMask; }
  constexpr bool Contains(TTextEncoding AEncoding) const { return (FMask >> static_cast<unsigned>(AEncoding)) & 1u; }
  constexpr bool Empty() const { return FMask == 0; }
  constexpr TTextEncodings& Include(TTextEncoding AEncoding) {
    FMask |= static_cast<std::uint8_t>(1u << static_cast<unsigned>(AEncoding));
    return *this;
  }
  constexpr TTextEncodings& Exclude(TTextEncoding AEncoding) {
    FMask &= static_cast<std::uint8_t>(~(1u << static_cast<unsigned>(AEncoding)));
    return *this;
  }
  friend constexpr bool operator==(TTextEncodings, TTextEncodings) = default;

 private:
  std::uint8_t FMask = 0;
};

// Malformed UTF-8 becomes U+FFFD, one per bad sequence.
std::u16string Utf8ToUtf16(std::string_view AText);
std::u32string Utf8ToUtf32(std::string_view AText);
std::string Utf16ToUtf8(std::u16string_view AText);
std::string Utf32ToUtf8(std::u32string_view AText);

// The system's ANSI code page (Windows-1252 where there is no such thing); characters
// it cannot hold become '?'.
std::string Utf8ToAnsi(std::string_view AText);
std::string AnsiToUtf8(std::string_view AText);

// The bytes of AText in AEncoding, without a byte-order mark. teUnknown gives UTF-8.
TNxBytes EncodeText(std::string_view AText, TTextEncoding AEncoding);
// The opposite: bytes in AEncoding as UTF-8 text. Malformed sequences, lone surrogates
// and code points beyond U+10FFFF become U+FFFD; a trailing partial unit is dropped.
// teUnknown reads UTF-8.
std::string DecodeText(std::span<const std::uint8_t> ABytes, TTextEncoding AEncoding);

// The byte-order mark of AEncoding; none for teANSI and teUnknown.
TNxBytes TextPreamble(TTextEncoding AEncoding);

// How a text goes into a file: its encoding and whether a byte-order mark leads it.
class TNxTextEncoding {
 public:
  constexpr TNxTextEncoding(TTextEncoding AEncoding, bool AWithPreamble)
      : FEncoding(AEncoding), FWithPreamble(AWithPreamble) {}
  TTextEncoding Encoding() const { return FEncoding; }
  TNxBytes GetPreamble() const { return FWithPreamble ? TextPreamble(FEncoding) : TNxBytes{}; }
  // The preamble followed by the encoded text.
  TNxBytes GetBytes(std::string_view AText) const;

 private:
  TTextEncoding FEncoding;
  bool FWithPreamble;
};

// UTF-8 whose files start directly with the first character: tools that read lists on
// other systems take a mark for part of the first name.
class TUTF8WithoutPreambleEncoding final : public TNxTextEncoding {
 public:
  constexpr TUTF8WithoutPreambleEncoding() : TNxTextEncoding(teUTF8, false) {}
};

// The encoding announced by a byte-order mark at the start of ABytes, tested in the order
// UTF-32BE, UTF-8, UTF-32LE, UTF-16LE, UTF-16BE; teUnknown without one. AMarkSize gets
// the mark's length (0 without one). FF FE with fewer than four bytes is UTF-16LE.
TTextEncoding GetBytesBOMEncoding(std::span<const std::uint8_t> ABytes, std::size_t& AMarkSize);
// The same test on ACount bytes of a stream from AOffset. A null stream, a negative
// offset or fewer than 2 bytes give teUnknown. The stream is left just behind a mark
// that was found, otherwise at AOffset.
TTextEncoding GetStreamBOMEncoding(std::istream* AStream, std::int64_t ACount, std::int64_t AOffset);

// The lenient UTF-8 test of text without a mark, one byte at a time: a NUL byte, a byte
// that cannot start a sequence and a missing continuation byte fail; overlong forms,
// code points beyond U+10FFFF and a sequence cut off by the end of the data pass.
class TNxUtf8Test {
 public:
  // False once any byte failed.
  bool Feed(std::uint8_t AByte) {
    if (FPending > 0) {
      if ((AByte & 0xC0) != 0x80) return FValid = false;
      --FPending;
    } else if (AByte == 0) {
      return FValid = false;
    } else if (AByte >= 0x80) {
      if (AByte >= 0xC0 && AByte <= 0xDF)
        FPending = 1;
      else if (AByte >= 0xE0 && AByte <= 0xEF)
        FPending = 2;
      else if (AByte >= 0xF0 && AByte <= 0xF7)
        FPending = 3;
      else
        return FValid = false;
    }
    return FValid;
  }
  bool Valid() const { return FValid; }

 private:
  int FPending = 0;
  bool FValid = true;
};
// Empty data is not UTF-8.
bool IsValidUtf8Bytes(std::span<const std::uint8_t> ABytes);
// The test on ACount bytes of a stream from AOffset; the stream is set back to AOffset.
bool IsValidUtf8Stream(std::istream* AStream, std::int64_t ACount, std::int64_t AOffset);

// UTF-8 as the standard defines it: no overlong form, surrogate or code point beyond
// U+10FFFF, no sequence cut short. NUL bytes are characters like any other.
bool IsWellFormedUtf8(std::string_view AText);

// The code point at APos of UTF-8 text, APos moved behind it; malformed input gives
// U+FFFD and moves at least one byte.
char32_t NextUtf8CodePoint(std::string_view AText, std::size_t& APos);
// The number of UTF-16 code units AText takes: what Windows programs count as its length.
std::size_t Utf16Length(std::string_view AText);
// Tab, LF, VT, FF, CR, U+0085 and the space separators (space, U+00A0, U+1680,
// U+2000-U+200A, U+202F, U+205F, U+3000).
bool IsUnicodeWhiteSpace(char32_t ACp);

// Lines as a string list splits them: at CR LF, LF or a lone CR; a break at the very end
// opens no further line. The views point into AText.
std::vector<std::string_view> SplitTextLines(std::string_view AText);
