#include "NxLib.Unicode.h"

namespace {

constexpr char32_t Replacement = 0xFFFD;

// Decodes one code point at APos and advances it; malformed input gives U+FFFD.
char32_t NextCodePoint(std::string_view AText, std::size_t& APos) {
  const auto b0 = static_cast<unsigned char>(AText[APos++]);
  if (b0 < 0x80) return b0;
  int extra;
  char32_t cp;
  char32_t minimum;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1, cp = b0 & 0x1F, minimum = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, cp = b0 & 0x0F, minimum = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, cp = b0 & 0x07, minimum = 0x10000;
  } else {
    return Replacement;
  }
  for (int i = 0; i < extra; ++i) {
    if (APos >= AText.size() || (static_cast<unsigned char>(AText[APos]) & 0xC0) != 0x80) return Replacement;
    cp = (cp << 6) | (static_cast<unsigned char>(AText[APos++]) & 0x3F);
  }
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return Replacement;
  return cp;
}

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
  for (char16_t u : Utf8ToUtf16(AText)) AppendUnit<Order>(out, static_cast<std::uint16_t>(u));
  return out;
}

template <std::endian Order>
TNxBytes EncodeUtf32(std::string_view AText) {
  TNxBytes out;
  for (char32_t c : Utf8ToUtf32(AText)) AppendUnit<Order>(out, static_cast<std::uint32_t>(c));
  return out;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view AText) {
  std::u16string out;
  out.reserve(AText.size());
  for (std::size_t pos = 0; pos < AText.size();) {
    const char32_t cp = NextCodePoint(AText, pos);
    if (cp >= 0x10000) {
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
  for (std::size_t pos = 0; pos < AText.size();) out += NextCodePoint(AText, pos);
  return out;
}

std::string Utf16ToUtf8(std::u16string_view AText) {
  std::string out;
  out.reserve(AText.size());
  for (std::size_t i = 0; i < AText.size(); ++i) {
    char32_t cp = AText[i];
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
  return TNxBytes(AText.begin(), AText.end());
}
