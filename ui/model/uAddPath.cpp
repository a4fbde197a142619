/*
 * Parses and steps the add-path dialog's numbers and reads its path text. Numbers are trimmed
 * decimal digits, checked for 64-bit overflow before each digit is added. ReadAddPathBlock reports
 * the first field that fails, and AddPathName removes one pair of quotes.
 */
#include "uAddPath.h"

#include <limits>

std::optional<std::int64_t> ParseBlockNumber(std::string_view AText) {
  const auto first = AText.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  AText = AText.substr(first, AText.find_last_not_of(" \t") - first + 1);
  constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
  std::int64_t value = 0;
  for (char c : AText) {
    if (c < '0' || c > '9') return std::nullopt;
    const int digit = c - '0';
    // Checked before multiplying: value*10+digit stays within Max exactly when value is at most
    // (Max-digit)/10. So 9223372036854775807 parses, and one more gives nothing.
    if (value > (Max - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

std::optional<TAddPathBlock> ReadAddPathBlock(bool ABlock, std::string_view AOffset, std::string_view ALength,
                                              TAddPathField& ABadField) {
  ABadField = apfNone;
  if (!ABlock) return TAddPathBlock{};
  const std::optional<std::int64_t> offset = ParseBlockNumber(AOffset);
  if (!offset) {
    ABadField = apfOffset;
    return std::nullopt;
  }
  const std::optional<std::int64_t> length = ParseBlockNumber(ALength);
  if (!length) {
    ABadField = apfLength;
    return std::nullopt;
  }
  return TAddPathBlock{*offset, *length};
}

std::int64_t StepBlockNumber(std::int64_t AValue, std::int64_t ADelta) {
  constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
  if (ADelta > 0) return AValue > Max - ADelta ? Max : AValue + ADelta;
  // A non-positive delta is clamped at 0, e.g. 3 stepped by -5 gives 0.
  return AValue + ADelta < 0 ? 0 : AValue + ADelta;
}

std::optional<std::string> AddPathName(std::string_view AText) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  std::string_view trimmed = AText;
  while (!trimmed.empty() && blank(trimmed.front())) trimmed.remove_prefix(1);
  while (!trimmed.empty() && blank(trimmed.back())) trimmed.remove_suffix(1);
  if (trimmed.empty()) return std::nullopt;
  if (trimmed.size() >= 2 && trimmed.front() == '"' && trimmed.back() == '"') {
    trimmed = trimmed.substr(1, trimmed.size() - 2);
    if (trimmed.find_first_not_of(" \t") == std::string_view::npos) return std::nullopt;
    return std::string(trimmed);
  }
  // An unquoted name keeps its surrounding blanks, as typed.
  return std::string(AText);
}
