#pragma once
// ASCII-only text helpers: the formats we read compare names and digits without
// regard to the case of the letters a-z, and nothing else is folded.

#include <string>
#include <string_view>

constexpr char UpCaseAscii(char C) { return (C >= 'a' && C <= 'z') ? static_cast<char>(C - 32) : C; }

// Negative, zero or positive as A sorts before, with or after B once both are upper-cased.
int CompareTextAscii(std::string_view A, std::string_view B);
inline bool SameTextAscii(std::string_view A, std::string_view B) {
  return A.size() == B.size() && CompareTextAscii(A, B) == 0;
}
std::string UpperCaseAscii(std::string_view AText);
// Drops leading and trailing characters with codes 0 to 32.
std::string_view TrimControlAndSpace(std::string_view AText);
