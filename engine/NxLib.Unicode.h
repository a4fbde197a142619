#pragma once
// Text encodings, and conversions between the UTF-8 text used inside the program and
// the byte forms that files and digests of text are made of.

#include <cstdint>
#include <string>
#include <string_view>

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
