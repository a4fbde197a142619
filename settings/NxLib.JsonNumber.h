#pragma once
// Numbers of the JSON tree and their text forms. x87 extended precision keeps every
// 15-digit decimal the writer produces exact through a write and read cycle, even at
// the top of the range where a double would round past its largest value.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

using TNxJsonNumber = long double;

// A 32-bit integer, else a decimal number with "." as separator and an optional
// exponent ("12", "-3.5", "1.e5", "2E-7"); nothing before or after it. A value beyond
// the range of TNxJsonNumber is no number.
std::optional<TNxJsonNumber> ParseJsonNumber(std::string_view AText);

// The shortest general form with at most 15 significant digits: "800", "0.1",
// "1.5E-7", "1E+20". Negative zero is "0"; values that are no numbers are "null".
std::string FormatJsonNumber(TNxJsonNumber AValue);

// Truncated toward zero; values beyond the 64-bit range stop at its ends.
std::int64_t TruncateJsonNumber(TNxJsonNumber AValue);
