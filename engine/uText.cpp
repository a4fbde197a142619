/*
 * Comparison and upper-casing fold only the letters a to z, through UpCaseAscii. The trim hands
 * back a narrowed view of its argument, not a copy.
 */
#include "uText.h"

#include <cstring>

int CompareTextAscii(std::string_view A, std::string_view B) {
  const std::size_t n = A.size() < B.size() ? A.size() : B.size();
  // Sorted paths share long beginnings: equal bytes are passed eight at a time.
  std::size_t i = 0;
  while (i + 8 <= n && std::memcmp(A.data() + i, B.data() + i, 8) == 0) i += 8;
  for (; i < n; ++i) {
    const auto a = static_cast<unsigned char>(UpCaseAscii(A[i]));
    const auto b = static_cast<unsigned char>(UpCaseAscii(B[i]));
    if (a != b) return a < b ? -1 : 1;
  }
  // When all shared bytes match, the shorter text sorts first, so "ab" comes before "ABC".
  if (A.size() == B.size()) return 0;
  return A.size() < B.size() ? -1 : 1;
}

std::string UpperCaseAscii(std::string_view AText) {
  std::string r(AText);
  for (char& c : r) c = UpCaseAscii(c);
  return r;
}

std::string_view TrimControlAndSpace(std::string_view AText) {
  // Any byte up to 32 counts as blank, so tab, newline and NUL go, while bytes above 127 stay.
  auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  while (!AText.empty() && isBlank(AText.front())) AText.remove_prefix(1);
  while (!AText.empty() && isBlank(AText.back())) AText.remove_suffix(1);
  return AText;
}
