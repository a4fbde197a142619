#include "NxLib.JsonText.h"

#include "NxLib.JsonErrors.h"
#include "NxLib.Unicode.h"

TTextEncoding JsonByteOrderMark(std::span<const std::uint8_t> ABytes, std::size_t& AMarkSize) {
  auto starts = [&](std::initializer_list<std::uint8_t> AMark) {
    return ABytes.size() >= AMark.size() && std::equal(AMark.begin(), AMark.end(), ABytes.begin());
  };
  AMarkSize = 0;
  TTextEncoding found = teUnknown;
  if (starts({0x00, 0x00, 0xFE, 0xFF}))
    found = teUTF32BE, AMarkSize = 4;
  else if (starts({0xEF, 0xBB, 0xBF}))
    found = teUTF8, AMarkSize = 3;
  else if (starts({0xFF, 0xFE, 0x00, 0x00}))
    found = teUTF32LE, AMarkSize = 4;
  else if (starts({0xFF, 0xFE}))
    found = teUTF16LE, AMarkSize = 2;
  else if (starts({0xFE, 0xFF}))
    found = teUTF16BE, AMarkSize = 2;
  return found;
}

bool IsValidUtf8Bytes(std::span<const std::uint8_t> ABytes) {
  if (ABytes.empty()) return false;
  int pending = 0;
  for (const std::uint8_t b : ABytes) {
    if (pending > 0) {
      if ((b & 0xC0) != 0x80) return false;
      --pending;
    } else if (b == 0) {
      return false;
    } else if (b >= 0x80) {
      if (b >= 0xC0 && b <= 0xDF)
        pending = 1;
      else if (b >= 0xE0 && b <= 0xEF)
        pending = 2;
      else if (b >= 0xF0 && b <= 0xF7)
        pending = 3;
      else
        return false;
    }
  }
  return true;
}

std::string DecodeJsonBytes(std::span<const std::uint8_t> ABytes) {
  std::size_t mark;
  const TTextEncoding encoding = JsonByteOrderMark(ABytes, mark);
  const auto body = ABytes.subspan(mark);
  switch (encoding) {
    case teUTF8: {
      const std::string_view raw(reinterpret_cast<const char*>(body.data()), body.size());
      return Utf32ToUtf8(Utf8ToUtf32(raw));
    }
    case teUTF16LE: {
      std::u16string units(body.size() / 2, u'\0');
      for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(body[2 * i] | (body[2 * i + 1] << 8));
      return Utf16ToUtf8(units);
    }
    case teUTF32LE:
    case teUTF32BE: throw EScannerError("Invalid charset.");
    case teUnknown:
      if (IsValidUtf8Bytes(body)) {
        const std::string_view raw(reinterpret_cast<const char*>(body.data()), body.size());
        return Utf32ToUtf8(Utf8ToUtf32(raw));
      }
      return {};
    default: return {};
  }
}

std::vector<std::string> SplitJsonLines(std::string_view AText) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < AText.size(); ++i) {
    if (AText[i] != '\r' && AText[i] != '\n') continue;
    lines.emplace_back(AText.substr(start, i - start));
    if (AText[i] == '\r' && i + 1 < AText.size() && AText[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < AText.size()) lines.emplace_back(AText.substr(start));
  return lines;
}
