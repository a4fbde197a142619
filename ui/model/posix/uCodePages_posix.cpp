#include "uHashString.h"

namespace {

bool DirectUtf7(char16_t AUnit) {
  // The characters that stand for themselves; everything else goes in base64 runs.
  if ((AUnit >= u'A' && AUnit <= u'Z') || (AUnit >= u'a' && AUnit <= u'z') || (AUnit >= u'0' && AUnit <= u'9'))
    return true;
  return std::u16string_view(u"'(),-./:? \t\r\n").find(AUnit) != std::u16string_view::npos;
}

TNxBytes Utf7Bytes(std::u16string_view AText) {
  static constexpr char Base64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  TNxBytes bytes;
  std::size_t i = 0;
  while (i < AText.size()) {
    const char16_t u = AText[i];
    if (DirectUtf7(u)) {
      bytes.push_back(static_cast<std::uint8_t>(u));
      ++i;
      continue;
    }
    if (u == u'+') {
      bytes.push_back('+');
      bytes.push_back('-');
      ++i;
      continue;
    }
    bytes.push_back('+');
    std::uint32_t buffer = 0;
    int bits = 0;
    for (; i < AText.size() && !DirectUtf7(AText[i]) && AText[i] != u'+'; ++i) {
      buffer = (buffer << 16) | AText[i];
      bits += 16;
      while (bits >= 6) {
        bits -= 6;
        bytes.push_back(static_cast<std::uint8_t>(Base64[(buffer >> bits) & 0x3F]));
      }
    }
    if (bits > 0) bytes.push_back(static_cast<std::uint8_t>(Base64[(buffer << (6 - bits)) & 0x3F]));
    bytes.push_back('-');
  }
  return bytes;
}

}  // namespace

// Without Windows' converters: ASCII keeps the first 128 characters and puts '?' for
// each other code unit; UTF-7 encodes every character outside the plain set in base64.
TNxBytes CodePageBytes(std::u16string_view AText, unsigned ACodePage) {
  if (ACodePage == CodePageUtf7) return Utf7Bytes(AText);
  TNxBytes bytes;
  bytes.reserve(AText.size());
  for (char16_t u : AText) bytes.push_back(u < 0x80 ? static_cast<std::uint8_t>(u) : std::uint8_t{'?'});
  return bytes;
}
