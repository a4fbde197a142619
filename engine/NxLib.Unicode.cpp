/*
 * Converts text between UTF-8 and UTF-16, UTF-32 in either byte order, and the ANSI code page, and
 * finds byte-order marks and tests for UTF-8 in byte spans or streams. NextUtf8CodePoint is the
 * one UTF-8 decoder; the converters, the sanitizer, the well-formedness test and the UTF-16 length
 * all step through text with it, and AppendUtf8 writes code points back. The stream functions seek
 * to an offset first and leave the stream at a known position.
 */
#include "NxLib.Unicode.h"

#include <algorithm>
#include <istream>

namespace {

constexpr char32_t Replacement = 0xFFFD;

}  // namespace

char32_t NextUtf8CodePoint(std::string_view AText, std::size_t& APos) {
  // APos must be below AText.size(); the first byte is consumed before anything else, so each call
  // moves at least one byte.
  const auto b0 = static_cast<unsigned char>(AText[APos++]);
  if (b0 < 0x80) return b0;
  int extra;
  char32_t cp;
  char32_t minimum;
  // The lead byte gives the number of continuation bytes and the smallest value that length may
  // carry: E2 opens a three-byte sequence whose 4 low bits start cp.
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1, cp = b0 & 0x1F, minimum = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, cp = b0 & 0x0F, minimum = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, cp = b0 & 0x07, minimum = 0x10000;
  } else {
    // A stray continuation byte or a lead from F8 up costs exactly that one byte.
    return Replacement;
  }
  for (int i = 0; i < extra; ++i) {
    // A bad continuation byte is not consumed, so the next call starts a new sequence from it.
    if (APos >= AText.size() || (static_cast<unsigned char>(AText[APos]) & 0xC0) != 0x80) return Replacement;
    cp = (cp << 6) | (static_cast<unsigned char>(AText[APos++]) & 0x3F);
  }
  // C0 80 decodes to 0, below the two-byte minimum 0x80, and gives U+FFFD as an overlong form.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return Replacement;
  return cp;
}

namespace {

// Callers here pass at most U+10FFFF, which is all the four-byte branch can hold.
void AppendUtf8(std::string& AOut, char32_t ACp) {
  if (ACp < 0x80) {
    AOut += static_cast<char>(ACp);
  } else if (ACp < 0x800) {
    AOut += static_cast<char>(0xC0 | (ACp >> 6));
    AOut += static_cast<char>(0x80 | (ACp & 0x3F));
  } else if (ACp < 0x10000) {
    AOut += static_cast<char>(0xE0 | (ACp >> 12));
    AOut += static_cast<char>(0x80 | ((ACp >> 6) & 0x3F));
    AOut += static_cast<char>(0x80 | (ACp & 0x3F));
  } else {
    AOut += static_cast<char>(0xF0 | (ACp >> 18));
    AOut += static_cast<char>(0x80 | ((ACp >> 12) & 0x3F));
    AOut += static_cast<char>(0x80 | ((ACp >> 6) & 0x3F));
    AOut += static_cast<char>(0x80 | (ACp & 0x3F));
  }
}

template <std::endian Order, typename TUnit>
void AppendUnit(TNxBytes& AOut, TUnit AUnit) {
  std::uint8_t b[sizeof(TUnit)];
  Store<Order>(b, AUnit);
  AOut.insert(AOut.end(), b, b + sizeof b);
}

template <std::endian Order>
TNxBytes EncodeUtf16(std::string_view AText) {
  TNxBytes out;
  // Utf8ToUtf16 has already split code points above U+FFFF into surrogate pairs, so each unit is
  // stored as it is.
  for (char16_t u : Utf8ToUtf16(AText)) AppendUnit<Order>(out, static_cast<std::uint16_t>(u));
  return out;
}

template <std::endian Order>
TNxBytes EncodeUtf32(std::string_view AText) {
  TNxBytes out;
  for (char32_t c : Utf8ToUtf32(AText)) AppendUnit<Order>(out, static_cast<std::uint32_t>(c));
  return out;
}

// Well-formed UTF-8 of any text: ASCII runs are copied as they are.
std::string SanitizeUtf8(std::string_view AText) {
  std::string out;
  out.reserve(AText.size());
  std::size_t pos = 0;
  while (pos < AText.size()) {
    std::size_t ascii = pos;
    while (ascii < AText.size() && static_cast<unsigned char>(AText[ascii]) < 0x80) ++ascii;
    out.append(AText, pos, ascii - pos);
    pos = ascii;
    // pos sits on a non-ASCII byte here; a malformed sequence is written as U+FFFD in three bytes.
    if (pos < AText.size()) AppendUtf8(out, NextUtf8CodePoint(AText, pos));
  }
  return out;
}

template <std::endian Order>
std::string DecodeUtf16(std::span<const std::uint8_t> ABytes) {
  std::u16string units(ABytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<char16_t>(Order == std::endian::little ? LoadLE<std::uint16_t>(&ABytes[2 * i])
                                                                  : LoadBE<std::uint16_t>(&ABytes[2 * i]));
  return Utf16ToUtf8(units);
}

template <std::endian Order>
std::string DecodeUtf32(std::span<const std::uint8_t> ABytes) {
  std::u32string units(ABytes.size() / 4, U'\0');
  for (std::size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<char32_t>(Order == std::endian::little ? LoadLE<std::uint32_t>(&ABytes[4 * i])
                                                                  : LoadBE<std::uint32_t>(&ABytes[4 * i]));
  return Utf32ToUtf8(units);
}

// A stream's position moved to AOffset, with any end-of-data state of an earlier read cleared.
bool SeekTo(std::istream& AStream, std::int64_t AOffset) {
  // The stream is cleared first because a short earlier read sets failbit, and seekg does nothing
  // on a failed stream.
  AStream.clear();
  AStream.seekg(static_cast<std::streamoff>(AOffset), std::ios::beg);
  return static_cast<bool>(AStream);
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view AText) {
  std::u16string out;
  out.reserve(AText.size());
  for (std::size_t pos = 0; pos < AText.size();) {
    const char32_t cp = NextUtf8CodePoint(AText, pos);
    if (cp >= 0x10000) {
      // U+1F600: 0xF600 >> 10 is 0x3D and its low ten bits are 0x200, giving D83D DE00.
      out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::u32string Utf8ToUtf32(std::string_view AText) {
  std::u32string out;
  out.reserve(AText.size());
  for (std::size_t pos = 0; pos < AText.size();) out += NextUtf8CodePoint(AText, pos);
  return out;
}

std::string Utf16ToUtf8(std::u16string_view AText) {
  std::string out;
  out.reserve(AText.size());
  for (std::size_t i = 0; i < AText.size(); ++i) {
    char32_t cp = AText[i];
    // Only a high surrogate followed by a low one combines; D83D DE00 gives back 0x10000 + (0x3D
    // << 10) + 0x200 = U+1F600.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < AText.size() && AText[i + 1] >= 0xDC00 && AText[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (AText[++i] - 0xDC00);
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = Replacement;  // a lone surrogate
    }
    AppendUtf8(out, cp);
  }
  return out;
}

std::string Utf32ToUtf8(std::u32string_view AText) {
  std::string out;
  out.reserve(AText.size());
  for (char32_t cp : AText) AppendUtf8(out, (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) ? Replacement : cp);
  return out;
}

TNxBytes EncodeText(std::string_view AText, TTextEncoding AEncoding) {
  switch (AEncoding) {
    case teANSI: {
      const std::string ansi = Utf8ToAnsi(AText);
      return TNxBytes(ansi.begin(), ansi.end());
    }
    case teUTF16LE: return EncodeUtf16<std::endian::little>(AText);
    case teUTF16BE: return EncodeUtf16<std::endian::big>(AText);
    case teUTF32LE: return EncodeUtf32<std::endian::little>(AText);
    case teUTF32BE: return EncodeUtf32<std::endian::big>(AText);
    case teUnknown:
    case teUTF8: break;
  }
  // UTF-8 input is copied unchanged when encoding; only decoding repairs it.
  return TNxBytes(AText.begin(), AText.end());
}

std::string DecodeText(std::span<const std::uint8_t> ABytes, TTextEncoding AEncoding) {
  const std::string_view raw(reinterpret_cast<const char*>(ABytes.data()), ABytes.size());
  switch (AEncoding) {
    case teANSI: return AnsiToUtf8(raw);
    case teUTF16LE: return DecodeUtf16<std::endian::little>(ABytes);
    case teUTF16BE: return DecodeUtf16<std::endian::big>(ABytes);
    case teUTF32LE: return DecodeUtf32<std::endian::little>(ABytes);
    case teUTF32BE: return DecodeUtf32<std::endian::big>(ABytes);
    case teUnknown:
    case teUTF8: break;
  }
  // teUnknown and teUTF8 bytes are decoded through SanitizeUtf8, so the result is always
  // well-formed UTF-8.
  return SanitizeUtf8(raw);
}

TNxBytes TextPreamble(TTextEncoding AEncoding) {
  switch (AEncoding) {
    case teUTF8: return {0xEF, 0xBB, 0xBF};
    case teUTF16LE: return {0xFF, 0xFE};
    case teUTF16BE: return {0xFE, 0xFF};
    case teUTF32LE: return {0xFF, 0xFE, 0x00, 0x00};
    case teUTF32BE: return {0x00, 0x00, 0xFE, 0xFF};
    case teUnknown:
    case teANSI: break;
  }
  return {};
}

TNxBytes TNxTextEncoding::GetBytes(std::string_view AText) const {
  TNxBytes out = GetPreamble();
  const TNxBytes text = EncodeText(AText, FEncoding);
  out.insert(out.end(), text.begin(), text.end());
  return out;
}

TTextEncoding GetBytesBOMEncoding(std::span<const std::uint8_t> ABytes, std::size_t& AMarkSize) {
  auto starts = [&](std::initializer_list<std::uint8_t> AMark) {
    return ABytes.size() >= AMark.size() && std::equal(AMark.begin(), AMark.end(), ABytes.begin());
  };
  AMarkSize = 0;
  TTextEncoding found = teUnknown;
  // The UTF-32 marks are tested before the shorter ones they begin with: FF FE 00 00 is taken as
  // UTF-32LE, never as UTF-16LE followed by a NUL.
  if (starts({0x00, 0x00, 0xFE, 0xFF}))
    found = teUTF32BE, AMarkSize = 4;
  else if (starts({0xEF, 0xBB, 0xBF}))
    found = teUTF8, AMarkSize = 3;
  else if (starts({0xFF, 0xFE, 0x00, 0x00}))
    found = teUTF32LE, AMarkSize = 4;
  else if (starts({0xFF, 0xFE}))
    found = teUTF16LE, AMarkSize = 2;
  else if (starts({0xFE, 0xFF}))
    found = teUTF16BE, AMarkSize = 2;
  return found;
}

TTextEncoding GetStreamBOMEncoding(std::istream* AStream, std::int64_t ACount, std::int64_t AOffset) {
  // ACount is checked after the seek, so a count under 2 still leaves the stream at AOffset.
  if (!AStream || AOffset < 0 || !SeekTo(*AStream, AOffset) || ACount < 2) return teUnknown;
  std::uint8_t head[4];
  AStream->read(reinterpret_cast<char*>(head), ACount < 4 ? static_cast<std::streamsize>(ACount) : 4);
  const auto got = static_cast<std::size_t>(AStream->gcount());
  std::size_t mark = 0;
  const TTextEncoding found = got < 2 ? teUnknown : GetBytesBOMEncoding(std::span(head, got), mark);
  // With no mark, mark is 0 and this seeks back to AOffset.
  SeekTo(*AStream, AOffset + static_cast<std::int64_t>(mark));
  return found;
}

bool IsValidUtf8Bytes(std::span<const std::uint8_t> ABytes) {
  if (ABytes.empty()) return false;
  TNxUtf8Test test;
  for (const std::uint8_t b : ABytes)
    if (!test.Feed(b)) return false;
  return true;
}

bool IsValidUtf8Stream(std::istream* AStream, std::int64_t ACount, std::int64_t AOffset) {
  if (!AStream || AOffset < 0 || !SeekTo(*AStream, AOffset) || ACount <= 0) return false;
  TNxUtf8Test test;
  std::int64_t seen = 0;
  char buffer[4096];
  // Reading stops at ACount, at the end of the stream or once a byte has failed.
  while (seen < ACount && test.Valid()) {
    const std::int64_t want = ACount - seen < 4096 ? ACount - seen : 4096;
    AStream->read(buffer, static_cast<std::streamsize>(want));
    const std::streamsize got = AStream->gcount();
    if (got <= 0) break;
    // The loop body is empty: the condition feeds bytes and stops at the first failure.
    for (std::streamsize i = 0; i < got && test.Feed(static_cast<std::uint8_t>(buffer[i])); ++i) {
    }
    seen += got;
  }
  SeekTo(*AStream, AOffset);
  return seen > 0 && test.Valid();
}

bool IsWellFormedUtf8(std::string_view AText) {
  for (std::size_t pos = 0; pos < AText.size();) {
    if (static_cast<unsigned char>(AText[pos]) < 0x80) {
      ++pos;
      continue;
    }
    // A bare U+FFFD from a malformed sequence fails, while the encoded character EF BF BD itself
    // passes.
    const std::size_t start = pos;
    // U+FFFD is what a malformed sequence gives, and also a character of its own.
    if (NextUtf8CodePoint(AText, pos) == Replacement && AText.substr(start, pos - start) != "\xEF\xBF\xBD")
      return false;
  }
  return true;
}

std::size_t Utf16Length(std::string_view AText) {
  std::size_t units = 0;
  // "a" followed by U+1F600 counts 1 + 2 = 3 units.
  for (std::size_t pos = 0; pos < AText.size();) units += NextUtf8CodePoint(AText, pos) >= 0x10000 ? 2 : 1;
  return units;
}

bool IsUnicodeWhiteSpace(char32_t ACp) {
  // Below 0x21 only the space and the controls 0x09 to 0x0D count.
  if (ACp <= 0x20) return ACp == 0x20 || (ACp >= 0x09 && ACp <= 0x0D);
  return ACp == 0x85 || ACp == 0xA0 || ACp == 0x1680 || (ACp >= 0x2000 && ACp <= 0x200A) || ACp == 0x202F ||
         ACp == 0x205F || ACp == 0x3000;
}

std::vector<std::string_view> SplitTextLines(std::string_view AText) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < AText.size(); ++i) {
    if (AText[i] != '\r' && AText[i] != '\n') continue;
    lines.push_back(AText.substr(start, i - start));
    // CR LF is one break: "a\r\nb\n" gives "a" and "b", while "a\n\n" gives "a" and an empty line.
    if (AText[i] == '\r' && i + 1 < AText.size() && AText[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // Text after the last break becomes the final line; empty text gives no lines.
  if (start < AText.size()) lines.push_back(AText.substr(start));
  return lines;
}
