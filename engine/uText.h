#pragma once
// ASCII-only text helpers: the formats we read compare names and digits without
// regard to the case of the letters a-z, and nothing else is folded.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The value of each byte as a hex digit of either case, -1 for any other byte: a table,
// as lists of a million digests are read through it.
inline constexpr std::array<std::int8_t, 256> HexDigitValues = [] {
  std::array<std::int8_t, 256> values{};
  values.fill(-1);
  for (int i = 0; i < 10; ++i) values['0' + i] = static_cast<std::int8_t>(i);
  for (int i = 0; i < 6; ++i) values['a' + i] = values['A' + i] = static_cast<std::int8_t>(10 + i);
  return values;
}();
constexpr int HexDigitValue(char C) { return HexDigitValues[static_cast<unsigned char>(C)]; }

constexpr char UpCaseAscii(char C) { return (C >= 'a' && C <= 'z') ? static_cast<char>(C - 32) : C; }

// Negative, zero or positive as A sorts before, with or after B once both are upper-cased.
int CompareTextAscii(std::string_view A, std::string_view B);
inline bool SameTextAscii(std::string_view A, std::string_view B) {
  return A.size() == B.size() && CompareTextAscii(A, B) == 0;
}
std::string UpperCaseAscii(std::string_view AText);
// Drops leading and trailing characters with codes 0 to 32.
std::string_view TrimControlAndSpace(std::string_view AText);
