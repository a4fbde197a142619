// Without a system ANSI code page, Windows-1252 stands in: it is what lists written
// by Windows programs in Western Europe and America use.

#include "NxLib.Unicode.h"

namespace {

// 0x80..0x9F; the five bytes Windows leaves undefined map to the C1 controls of the same value.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char ToCp1252(char32_t ACp) {
  if (ACp < 0x80 || (ACp >= 0xA0 && ACp <= 0xFF)) return static_cast<char>(ACp);
  for (int i = 0; i < 32; ++i)
    if (Cp1252High[i] == ACp) return static_cast<char>(0x80 + i);
  return '?';
}

}  // namespace

std::string Utf8ToAnsi(std::string_view AText) {
  std::string out;
  for (char32_t cp : Utf8ToUtf32(AText)) out += ToCp1252(cp);
  return out;
}

std::string AnsiToUtf8(std::string_view AText) {
  std::u32string wide;
  for (char c : AText) {
    const auto b = static_cast<unsigned char>(c);
    wide += (b >= 0x80 && b < 0xA0) ? static_cast<char32_t>(Cp1252High[b - 0x80]) : static_cast<char32_t>(b);
  }
  return Utf32ToUtf8(wide);
}
