#pragma once
// The one formatter for every text of the user interface. Translated texts come from
// files anybody can edit, so the formatter knows only "%s" (the next argument), "%N:s"
// (argument N, counted from 0) and "%%", checks every index, and reports failure instead
// of guessing; no text ever reaches a printf-family function.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

// An argument keeps its kind: plural forms choose by a count only when it is a number.
class TNlsArg {
 public:
  // Any integer type, so that counts of any width pass without a cast; unsigned values
  // beyond the 64-bit signed range become reals.
  template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
  TNlsArg(T AValue) {
    if constexpr (std::is_unsigned_v<T>) {
      if (static_cast<std::uint64_t>(AValue) > static_cast<std::uint64_t>(INT64_MAX)) {
        FValue = static_cast<double>(AValue);
        return;
      }
    }
    FValue = static_cast<std::int64_t>(AValue);
  }
  TNlsArg(double AValue) : FValue(AValue) {}
  TNlsArg(std::string AValue) : FValue(std::move(AValue)) {}
  TNlsArg(const char* AValue) : FValue(std::string(AValue)) {}

  bool IsNumber() const { return !std::holds_alternative<std::string>(FValue); }
  // The numeric value; 0 for a text.
  double AsNumber() const;
  // Numbers in decimal: integers in full, reals in the shortest form that reads back.
  std::string AsText() const;

 private:
  std::variant<std::int64_t, double, std::string> FValue;
};
using TNlsArgs = std::vector<TNlsArg>;

// A "%N:s" moves the position of the next plain "%s" to N + 1. False, with AResult
// undefined, for any other "%" form, an index beyond the arguments or a "%" at the end.
bool FormatNlsText(std::string_view AFormat, const TNlsArgs& AArgs, std::string& AResult);
