/*
 * Turns UTF-16 text into the bytes of a chosen encoding and holds the text hashing dialog's model.
 * StringEncodingBytes picks one conversion per encoding: UTF-16 goes through UnitBytes, and UTF-32
 * goes first through CodePoints. THashStringModel empties its digest list on every real change of
 * text, encoding or algorithms. Calculate hashes the encoded bytes into that list, and OutputLines
 * formats it.
 */
#include "uHashString.h"

#include "NxLib.Unicode.h"
#include "uHashCalculator.h"

// Indexed by the ordinal of TStringEncoding, so its order must follow the enum's.
const std::array<std::string_view, StringEncodingCount> StringEncodingNames = {
    "ASCII", "UTF-7", "UTF-8", "UTF-16 (Big Endian)", "UTF-16 (Little Endian)", "UTF-32 (Big Endian)",
    "UTF-32 (Little Endian)",
};

namespace {

std::u32string CodePoints(std::u16string_view AText) {
  std::u32string points;
  points.reserve(AText.size());
  for (std::size_t i = 0; i < AText.size(); ++i) {
    const char16_t u = AText[i];
    // A high surrogate followed by a low one makes one code point, and the low unit is skipped.
    // For D83D DE00 the result is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < AText.size() && AText[i + 1] >= 0xDC00 && AText[i + 1] <= 0xDFFF) {
      points.push_back(0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (AText[i + 1] - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      points.push_back(0xFFFD);
    } else {
      points.push_back(u);
    }
  }
  return points;
}

template <typename TUnit>
TNxBytes UnitBytes(std::basic_string_view<TUnit> AUnits, bool ABigEndian) {
  // Sized up front at two bytes per UTF-16 unit or four per code point, and each value is written
  // in place at offset i times the unit size.
  TNxBytes bytes(AUnits.size() * sizeof(TUnit));
  for (std::size_t i = 0; i < AUnits.size(); ++i) {
    const auto value = static_cast<std::conditional_t<sizeof(TUnit) == 2, std::uint16_t, std::uint32_t>>(AUnits[i]);
    if (ABigEndian)
      StoreBE(bytes.data() + i * sizeof(TUnit), value);
    else
      StoreLE(bytes.data() + i * sizeof(TUnit), value);
  }
  return bytes;
}

}  // namespace

TNxBytes StringEncodingBytes(std::u16string_view AText, TStringEncoding AEncoding) {
  switch (AEncoding) {
    case seASCII: return CodePageBytes(AText, CodePageAscii);
    case seUTF7: return CodePageBytes(AText, CodePageUtf7);
    case seUTF8: {
      const std::string text = Utf16ToUtf8(AText);
      return TNxBytes(text.begin(), text.end());
    }
    case seUTF16BE: return UnitBytes(AText, true);
    case seUTF16LE: return UnitBytes(AText, false);
    case seUTF32BE: {
      const std::u32string points = CodePoints(AText);
      return UnitBytes(std::u32string_view(points), true);
    }
    case seUTF32LE: {
      const std::u32string points = CodePoints(AText);
      return UnitBytes(std::u32string_view(points), false);
    }
  }
  // Reached only by a value outside the enum, and gives no bytes.
  return {};
}

THashStringModel::THashStringModel() : FDigests(CreateDigestList()) {}

bool THashStringModel::SetText(std::u16string AText) {
  // An unchanged value returns false and keeps the current digests.
  if (AText == FText) return false;
  FText = std::move(AText);
  ClearResults();
  return true;
}

bool THashStringModel::SetEncoding(TStringEncoding AEncoding) {
  if (AEncoding == FEncoding) return false;
  FEncoding = AEncoding;
  ClearResults();
  return true;
}

bool THashStringModel::SetHashes(TNxHashes AHashes) {
  if (AHashes == FHashes) return false;
  FHashes = AHashes;
  ClearResults();
  return true;
}

void THashStringModel::Calculate() {
  // Cleared first, so an empty algorithm set leaves no stale digests behind.
  ClearResults();
  if (FHashes.Empty()) return;
  TNxHashCalculator::HashString(StringEncodingBytes(FText, FEncoding), FHashes, FDigests);
}

std::vector<std::string> THashStringModel::OutputLines(TNxDigestOutputType AForm) const {
  std::vector<std::string> lines;
  for (const INxDigest& digest : *FDigests)
    lines.push_back(std::string(HashDisplayName(digest->Algorithm())) + ": " + digest->AsString(AForm));
  return lines;
}
