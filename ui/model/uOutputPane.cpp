/*
 * Builds the pane's text from records that have digests, maps the scroll position from one build
 * to the next, and tokenizes and styles that text. BuildOutputText records each block's header
 * line, and KeptFirstLine compares two such block lists. TOutputScanner walks the bytes and
 * carries a range across lines, which StyleOutputLine saves and passes back so lines can be styled
 * one at a time. OutputTokenStyle turns token kinds into styles, and ReadableFileNameColor picks
 * the file-name colour by contrast.
 */
#include "uOutputPane.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "NxLib.Unicode.h"
#include "uText.h"

std::string BuildOutputText(std::span<TNxFileHashInfo* const> AItems, TNxDigestOutputType AForm,
                            std::vector<TOutputBlock>* ABlocks) {
  std::string text;
  std::size_t line = 0;
  for (const TNxFileHashInfo* info : AItems) {
    // Null records, records without a digest list and records with an empty one add no block and
    // no lines.
    if (!info || !info->Digests() || info->Digests()->Count() == 0) continue;
    if (ABlocks) ABlocks->push_back({info, line});
    const std::string& path = info->FileName().empty() ? info->FileCaption() : info->FileName();
    text.reserve(text.size() + path.size() + 8 + static_cast<std::size_t>(info->Digests()->Count()) * 160);
    text += "< ";
    text += path;
    text += " >\r\n";
    ++line;
    for (const INxDigest& digest : *info->Digests()) {
      // A null digest adds no line, and the line counter stays in step with the text.
      if (!digest) continue;
      text += "  ";
      text += HashDisplayName(digest->Algorithm());
      text += ": ";
      text += digest->AsString(AForm);
      text += "\r\n";
      ++line;
    }
    text += "\r\n";
    ++line;
  }
  return text;
}

std::optional<std::size_t> KeptFirstLine(std::span<const TOutputBlock> AOld, std::span<const TOutputBlock> ANew,
                                         std::size_t AOldFirstLine) {
  // The block holding the old first line: the last one starting at or before it.
  const auto after = std::upper_bound(AOld.begin(), AOld.end(), AOldFirstLine,
                                      [](std::size_t ALine, const TOutputBlock& ABlock) { return ALine < ABlock.FirstLine; });
  // No old block starts at or before the line, as when AOld is empty.
  if (after == AOld.begin()) return std::nullopt;
  const TOutputBlock& shown = *std::prev(after);
  const auto same = std::find_if(ANew.begin(), ANew.end(),
                                 [&](const TOutputBlock& ABlock) { return ABlock.Record == shown.Record; });
  if (same == ANew.end()) return std::nullopt;
  const std::size_t within = AOldFirstLine - shown.FirstLine;
  const auto next = std::next(same);
  // The block's last line is the blank one before the next block (or the text's end).
  if (next != ANew.end()) return same->FirstLine + std::min(within, next->FirstLine - 1 - same->FirstLine);
  return same->FirstLine + within;
}

namespace {

constexpr std::array<std::string_view, 11> Keywords = {"CRC-32",  "CRC-64",  "MD5",     "RIPEMD-160",
                                                       "SHA-1",   "SHA-224", "SHA-256", "SHA-384",
                                                       "SHA-512", "SHA-512/224", "SHA-512/256"};

bool IsLetter(char C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z'); }
bool IsWordChar(char C) { return C == '-' || (C >= '0' && C <= '9') || IsLetter(C); }
bool IsLineEnd(char C) { return C == '\0' || C == '\n' || C == '\r'; }

// Bytes of the UTF-8 character at APos (at least one, never past the end).
std::size_t CharLength(std::string_view AText, std::size_t APos) {
  std::size_t next = APos;
  NextUtf8CodePoint(AText, next);
  return next > APos ? next - APos : 1;
}

}  // namespace

bool IsOutputKeyword(std::string_view AWord) {
  for (std::string_view k : Keywords)
    if (SameTextAscii(k, AWord)) return true;
  return false;
}

bool TOutputScanner::Next(TOutputToken& AToken) {
  const std::size_t n = FText.size();
  if (FPos >= n) return false;
  const std::size_t start = FPos;
  // Each token also moves FPos to its end, so the next call starts right after it.
  auto emit = [&](std::size_t AEnd, TOutputTokenKind AKind) {
    AToken = {start, AEnd - start, AKind};
    FPos = AEnd;
    return true;
  };
  auto lineEnd = [&](std::size_t AFrom) {
    while (AFrom < n && !IsLineEnd(FText[AFrom])) ++AFrom;
    return AFrom;
  };
  const char c = FText[start];
  // The end of a line is the same token in every range.
  if (c == '\0') return emit(start + 1, tkNull);
  if (c == '\n') return emit(start + 1, tkSpace);
  if (c == '\r') return emit(start + 1 < n && FText[start + 1] == '\n' ? start + 2 : start + 1, tkSpace);
  if (FRange == rsEnclosedFilename) {
    const std::size_t end = lineEnd(start);
    const std::size_t close = FText.substr(start, end - start).find('>');
    // Without a ">" the range is left as it is, so the next line's scan continues the header.
    if (close == std::string_view::npos) return emit(end, tkFilename);
    FRange = rsUnKnown;
    return emit(start + close + 1, tkFilename);
  }
  if (static_cast<unsigned char>(c) <= ' ') {
    std::size_t end = start;
    while (end < n && static_cast<unsigned char>(FText[end]) <= ' ' && !IsLineEnd(FText[end])) ++end;
    return emit(end, tkSpace);
  }
  if (c == '-' || IsLetter(c)) {
    std::size_t end = start;
    while (end < n && IsWordChar(FText[end])) ++end;
    return emit(end, IsOutputKeyword(FText.substr(start, end - start)) ? tkKey : tkIdentifier);
  }
  if (c == ':') {
    // The range becomes rsEnclosedDigest, which Next tests nowhere, so the next line scans as it
    // would in rsUnKnown.
    FRange = rsEnclosedDigest;
    return emit(lineEnd(start), tkDigest);
  }
  if (c == '<') {
    FRange = rsEnclosedFilename;
    return emit(start + 1, tkFilename);
  }
  return emit(start + CharLength(FText, start), tkUnknown);
}

std::vector<TOutputToken> TokenizeOutput(std::string_view AText) {
  std::vector<TOutputToken> tokens;
  TOutputScanner scanner(AText);
  TOutputToken token;
  while (scanner.Next(token)) tokens.push_back(token);
  return tokens;
}

TOutputStyle OutputTokenStyle(TOutputTokenKind AKind) {
  switch (AKind) {
    case tkFilename: return osFileName;
    case tkIdentifier:
    case tkKey:
    case tkUnknown: return osBold;
    case tkDigest:
    case tkNull:
    case tkSpace: break;
  }
  return osPlain;
}

namespace {

// Relative luminance of an sRGB colour, by the usual contrast formula.
double Luminance(std::uint32_t AColor) {
  auto channel = [](std::uint32_t AValue) {
    const double c = static_cast<double>(AValue & 0xFF) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  // Red, green and blue sit in bits 16-23, 8-15 and 0-7; white gives 1 and black gives 0.
  return 0.2126 * channel(AColor >> 16) + 0.7152 * channel(AColor >> 8) + 0.0722 * channel(AColor);
}

}  // namespace

std::uint32_t ReadableFileNameColor(std::uint32_t AHotLight, std::uint32_t ABackground) {
  const double a = Luminance(AHotLight), b = Luminance(ABackground);
  const double ratio = (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
  // Two colours of equal luminance L give (L + 0.05) / (L + 0.05) = 1, which is below 3, so the
  // classic blue is used. White on black gives 1.05 / 0.05 = 21.
  return ratio >= 3.0 ? AHotLight : ClassicHotLight;
}

void StyleOutputLine(std::string_view ALine, TOutputRange& ARange, std::string& AStyles) {
  TOutputScanner scanner(ALine, ARange);
  TOutputToken token;
  while (scanner.Next(token)) AStyles.append(token.Length, static_cast<char>(OutputTokenStyle(token.Kind)));
  // Saved so the next line resumes inside an unfinished header.
  ARange = scanner.Range();
}
