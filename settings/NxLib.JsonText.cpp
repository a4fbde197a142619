/*
 * Converts file bytes to UTF-8 by their byte-order mark, and splits text into owned line strings.
 */
#include "NxLib.JsonText.h"

#include "NxLib.JsonErrors.h"

std::string DecodeJsonBytes(std::span<const std::uint8_t> ABytes) {
  std::size_t mark;
  const TTextEncoding encoding = GetBytesBOMEncoding(ABytes, mark);
  // mark is the length of the byte-order mark, so body starts after it.
  const auto body = ABytes.subspan(mark);
  switch (encoding) {
    case teUTF8:
    case teUTF16LE: return DecodeText(body, encoding);
    case teUTF32LE:
    case teUTF32BE: throw EScannerError("Invalid charset.");
    case teUnknown: return IsValidUtf8Bytes(body) ? DecodeText(body, teUTF8) : std::string();
    default: return {};
  }
}

std::vector<std::string> SplitJsonLines(std::string_view AText) {
  const std::vector<std::string_view> views = SplitTextLines(AText);
  // The views point into AText; copying them lets the lines outlive it.
  return std::vector<std::string>(views.begin(), views.end());
}
