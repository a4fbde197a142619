/*
 * Converts between JSON number text and TNxJsonNumber, and clamps numbers to 64-bit integers.
 * ParseJsonNumber tries a plain 32-bit integer first. Otherwise it checks a stricter decimal
 * grammar before handing the text to strtold. FormatJsonNumber turns values that are not finite
 * into "null", and TruncateJsonNumber turns them into 0 or the range ends.
 */
#include "NxLib.JsonNumber.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

bool IsDigit(char C) { return C >= '0' && C <= '9'; }

std::size_t SkipDigits(std::string_view AText, std::size_t APos) {
  while (APos < AText.size() && IsDigit(AText[APos])) ++APos;
  return APos;
}

// Accepts a sign and at least one digit with nothing else, so "-" and an empty text give no value.
// The 64-bit accumulator stops once it passes 2^31, so long digit runs cannot overflow it.
std::optional<std::int32_t> ParseInt32(std::string_view AText) {
  std::size_t start = (!AText.empty() && (AText[0] == '+' || AText[0] == '-')) ? 1 : 0;
  if (start == AText.size() || SkipDigits(AText, start) != AText.size()) return std::nullopt;
  std::int64_t v = 0;
  for (std::size_t i = start; i < AText.size(); ++i) {
    v = v * 10 + (AText[i] - '0');
    if (v > std::int64_t{1} << 31) return std::nullopt;
  }
  if (AText[0] == '-') v = -v;
  // "-2147483648" passes because the sign is applied first. "2147483648" reaches 2^31 and is
  // rejected here, so ParseJsonNumber reads it as a decimal instead.
  if (v > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(v);
}

// strtold alone would also take "inf", "nan", hexadecimal forms and leading blanks.
bool IsDecimalSyntax(std::string_view AText) {
  std::size_t p = (!AText.empty() && (AText[0] == '+' || AText[0] == '-')) ? 1 : 0;
  const std::size_t intEnd = SkipDigits(AText, p);
  std::size_t digits = intEnd - p;
  p = intEnd;
  // ".5" and "1." each count one digit; only a lone "." or a bare sign ends with zero digits and
  // is rejected below.
  if (p < AText.size() && AText[p] == '.') {
    const std::size_t fracEnd = SkipDigits(AText, p + 1);
    digits += fracEnd - p - 1;
    p = fracEnd;
  }
  if (digits == 0) return false;
  if (p < AText.size() && (AText[p] == 'e' || AText[p] == 'E')) {
    ++p;
    if (p < AText.size() && (AText[p] == '+' || AText[p] == '-')) ++p;
    const std::size_t expEnd = SkipDigits(AText, p);
    // An "e" must be followed by digits, so "1e" and "1e+" are rejected.
    if (expEnd == p) return false;
    p = expEnd;
  }
  return p == AText.size();
}

}  // namespace

std::optional<TNxJsonNumber> ParseJsonNumber(std::string_view AText) {
  if (const auto i = ParseInt32(AText)) return static_cast<TNxJsonNumber>(*i);
  if (!IsDecimalSyntax(AText)) return std::nullopt;
  // strtold needs a terminated string, which a string_view does not guarantee.
  const std::string text(AText);
  const TNxJsonNumber v = std::strtold(text.c_str(), nullptr);
  // Too small values fade to zero; too large ones are not numbers we can hold.
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

std::string FormatJsonNumber(TNxJsonNumber AValue) {
  if (!std::isfinite(AValue)) return "null";
  // This also catches negative zero, which would otherwise be formatted as "-0".
  if (AValue == 0) return "0";
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, AValue, std::chars_format::general, 15);
  std::string s(buf, r.ptr);
  // to_chars writes "1e+20"; the written form uses a capital E.
  for (char& c : s)
    if (c == 'e') c = 'E';
  return s;
}

std::int64_t TruncateJsonNumber(TNxJsonNumber AValue) {
  constexpr auto lowest = std::numeric_limits<std::int64_t>::min();
  constexpr auto highest = std::numeric_limits<std::int64_t>::max();
  if (std::isnan(AValue)) return 0;
  // 2^63 is exact in extended precision; every value below it converts safely.
  if (AValue >= static_cast<TNxJsonNumber>(highest) + 1) return highest;
  // -2^63 is exact too, so values at or below it clamp without converting; the cast truncates
  // everything in between toward zero.
  if (AValue <= static_cast<TNxJsonNumber>(lowest)) return lowest;
  return static_cast<std::int64_t>(AValue);
}
