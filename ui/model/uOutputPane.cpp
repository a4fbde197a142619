#include "uOutputPane.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "NxLib.Unicode.h"
#include "uText.h"

std::string BuildOutputText(std::span<TNxFileHashInfo* const> AItems, TNxDigestOutputType AForm) {
  std::string text;
  for (const TNxFileHashInfo* info : AItems) {
    if (!info || !info->Digests() || info->Digests()->Count() == 0) continue;
    const std::string& path = info->FileName().empty() ? info->FileCaption() : info->FileName();
    text.reserve(text.size() + path.size() + 8 + static_cast<std::size_t>(info->Digests()->Count()) * 160);
    text += "< ";
    text += path;
    text += " >\r\n";
    for (const INxDigest& digest : *info->Digests()) {
      if (!digest) continue;
      text += "  ";
      text += HashDisplayName(digest->Algorithm());
      text += ": ";
      text += digest->AsString(AForm);
      text += "\r\n";
    }
    text += "\r\n";
  }
  return text;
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

void AppendUnicode(std::string& ARtf, unsigned AUnit) {
  // \uN takes a signed 16-bit number; "?" stands in for readers without Unicode.
  ARtf += "\\u";
  ARtf += std::to_string(AUnit >= 0x8000 ? static_cast<int>(AUnit) - 0x10000 : static_cast<int>(AUnit));
  ARtf += '?';
}

void AppendHexByte(std::string& ARtf, unsigned AByte) {
  static constexpr char Hex[] = "0123456789abcdef";
  ARtf += "\\'";
  ARtf += Hex[(AByte >> 4) & 15];
  ARtf += Hex[AByte & 15];
}

}  // namespace

void AppendRtfText(std::string& ARtf, std::string_view AText) {
  std::size_t pos = 0;
  while (pos < AText.size()) {
    const auto c = static_cast<unsigned char>(AText[pos]);
    if (c < 0x80) {
      ++pos;
      switch (c) {
        case '\\': ARtf += "\\\\"; break;
        case '{': ARtf += "\\{"; break;
        case '}': ARtf += "\\}"; break;
        case '\t': ARtf += "\\tab "; break;
        case '\r':
          if (pos < AText.size() && AText[pos] == '\n') ++pos;
          ARtf += "\\par\r\n";
          break;
        case '\n': ARtf += "\\par\r\n"; break;
        case '\0': break;
        default:
          if (c < 0x20 || c == 0x7F)
            AppendHexByte(ARtf, c);
          else
            ARtf += static_cast<char>(c);
      }
      continue;
    }
    const char32_t cp = NextUtf8CodePoint(AText, pos);
    if (cp >= 0x10000) {
      const unsigned v = static_cast<unsigned>(cp) - 0x10000;
      AppendUnicode(ARtf, 0xD800 + (v >> 10));
      AppendUnicode(ARtf, 0xDC00 + (v & 0x3FF));
    } else {
      AppendUnicode(ARtf, static_cast<unsigned>(cp));
    }
  }
}

std::string BuildOutputRtf(std::string_view AText, const TOutputRtfStyle& AStyle) {
  std::string rtf;
  rtf.reserve(AText.size() + AText.size() / 4 + 256);
  rtf += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset0 ";
  AppendRtfText(rtf, AStyle.FontName);
  rtf += ";}}{\\colortbl ;\\red";
  rtf += std::to_string((AStyle.FileNameColor >> 16) & 0xFF);
  rtf += "\\green";
  rtf += std::to_string((AStyle.FileNameColor >> 8) & 0xFF);
  rtf += "\\blue";
  rtf += std::to_string(AStyle.FileNameColor & 0xFF);
  rtf += ";}\r\n\\pard\\f0\\fs";
  rtf += std::to_string(AStyle.FontHalfPoints > 0 ? AStyle.FontHalfPoints : 20);
  rtf += ' ';
  TOutputStyle current = osPlain;
  TOutputScanner scanner(AText);
  TOutputToken token;
  while (scanner.Next(token)) {
    // Blanks and line ends take whatever style is on: fewer switches, the same look.
    const TOutputStyle style = token.Kind == tkSpace || token.Kind == tkNull ? current : OutputTokenStyle(token.Kind);
    if (style != current) {
      if (current == osBold) rtf += "\\b0";
      if (current == osFileName) rtf += "\\cf0";
      if (style == osBold) rtf += "\\b";
      if (style == osFileName) rtf += "\\cf1";
      rtf += ' ';
      current = style;
    }
    AppendRtfText(rtf, AText.substr(token.Start, token.Length));
  }
  rtf += "}";
  return rtf;
}

namespace {

// Relative luminance of an sRGB colour, by the usual contrast formula.
double Luminance(std::uint32_t AColor) {
  auto channel = [](std::uint32_t AValue) {
    const double c = static_cast<double>(AValue & 0xFF) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(AColor >> 16) + 0.7152 * channel(AColor >> 8) + 0.0722 * channel(AColor);
}

}  // namespace

std::uint32_t ReadableFileNameColor(std::uint32_t AHotLight, std::uint32_t ABackground) {
  const double a = Luminance(AHotLight), b = Luminance(ABackground);
  const double ratio = (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
  return ratio >= 3.0 ? AHotLight : TOutputRtfStyle{}.FileNameColor;
}
