/*
 * Formats interface texts by walking from one "%" to the next and copying the text between
 * unchanged. Each "%s" or "%N:s" is replaced by an argument's AsText, and "%%" by a single "%".
 * TNlsArg converts a held integer, real or text into either a number or a string.
 */
#include "NxLib.Locale.Format.h"

#include <charconv>

// An integer widens to double; a text gives 0 instead of failing, so callers that need a real
// count check IsNumber first.
double TNlsArg::AsNumber() const {
  if (const auto* i = std::get_if<std::int64_t>(&FValue)) return static_cast<double>(*i);
  if (const auto* d = std::get_if<double>(&FValue)) return *d;
  return 0;
}

std::string TNlsArg::AsText() const {
  if (const auto* s = std::get_if<std::string>(&FValue)) return *s;
  // 64 bytes hold any int64 in decimal and the shortest form of any double, so r.ptr always marks
  // the end of the written digits.
  char buf[64];
  std::to_chars_result r;
  if (const auto* i = std::get_if<std::int64_t>(&FValue))
    r = std::to_chars(buf, buf + sizeof buf, *i);
  else
    r = std::to_chars(buf, buf + sizeof buf, std::get<double>(FValue));
  return std::string(buf, r.ptr);
}

bool FormatNlsText(std::string_view AFormat, const TNlsArgs& AArgs, std::string& AResult) {
  AResult.clear();
  std::size_t next = 0;
  std::size_t i = 0;
  while (i < AFormat.size()) {
    const std::size_t pct = AFormat.find('%', i);
    if (pct == std::string_view::npos) {
      AResult.append(AFormat.substr(i));
      break;
    }
    AResult.append(AFormat.substr(i, pct - i));
    i = pct + 1;
    // A "%" as the last character is an error, not literal text.
    if (i >= AFormat.size()) return false;
    if (AFormat[i] == '%') {
      AResult += '%';
      ++i;
      continue;
    }
    // Without digits the argument is the one after the last used, so in "%1:s %s" the plain "%s"
    // takes index 2.
    std::size_t index = next;
    if (AFormat[i] >= '0' && AFormat[i] <= '9') {
      const auto [end, ec] = std::from_chars(AFormat.data() + i, AFormat.data() + AFormat.size(), index);
      // Fails when the digits exceed the range of size_t.
      if (ec != std::errc()) return false;
      i = static_cast<std::size_t>(end - AFormat.data());
      // Digits must be followed by ":", as in "%2:s".
      if (i >= AFormat.size() || AFormat[i] != ':') return false;
      ++i;
    }
    if (i >= AFormat.size() || (AFormat[i] != 's' && AFormat[i] != 'S')) return false;
    ++i;
    // The index is checked against the argument count before any access.
    if (index >= AArgs.size()) return false;
    AResult += AArgs[index].AsText();
    next = index + 1;
  }
  return true;
}
