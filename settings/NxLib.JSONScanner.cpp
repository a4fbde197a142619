/*
 * Splits JSON text into tokens line by line. The constructors turn bytes or a whole stream into
 * text, then split it into lines. Each FetchToken call moves to the next line when the current one
 * is used up, reads one token from FPos, and stores its kind in FToken and its text in
 * FTokenString. A string must close on the line where it starts. Errors throw EScannerError with
 * the row and a column counted in UTF-16 units.
 */
#include "NxLib.JSONScanner.h"

#include <array>
#include <istream>
#include <iterator>

#include "NxLib.JsonErrors.h"
#include "NxLib.JsonText.h"
#include "NxLib.Unicode.h"
#include "uText.h"

namespace {

// Indexed by the TJSONToken value in JsonTokenName, so the order must match the enumeration.
constexpr std::array<std::string_view, 14> TokenNames = {
    "EOF", "Whitespace", "String", "Number", "true", "false", "null", ",", ":", "{", "}", "[", "]", "Unknown",
};

bool IsDigit(char C) { return C >= '0' && C <= '9'; }
bool IsAsciiLetter(char C) { return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z'); }

// The whole UTF-8 character at APos, so that a message never shows half of one.
std::string_view CharacterAt(const std::string& ALine, std::size_t APos) {
  const auto b = static_cast<unsigned char>(ALine[APos]);
  // Example: lead byte 0xE4 takes 3 bytes, and a stray continuation byte takes 1; the count is cut
  // off at the line's end.
  std::size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
  if (APos + n > ALine.size()) n = ALine.size() - APos;
  return std::string_view(ALine).substr(APos, n);
}

int HexValue(char C) {
  if (IsDigit(C)) return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}

// The code unit of a complete "\uXXXX" at APos, or -1.
int EscapedUnitAt(const std::string& ALine, std::size_t APos) {
  if (APos + 6 > ALine.size() || ALine[APos] != '\\' || ALine[APos + 1] != 'u') return -1;
  int unit = 0;
  for (std::size_t i = APos + 2; i < APos + 6; ++i) {
    const int h = HexValue(ALine[i]);
    if (h < 0) return -1;
    unit = unit * 16 + h;
  }
  return unit;
}

std::vector<std::uint8_t> ReadAllBytes(std::istream* AStream) {
  // A null stream throws before anything is read; otherwise the stream is read to its end.
  if (!AStream) throw EScannerError("Invalid parameter.");
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(*AStream), std::istreambuf_iterator<char>());
}

}  // namespace

std::string_view JsonTokenName(TJSONToken AToken) { return TokenNames[static_cast<std::size_t>(AToken)]; }

TJSONScanner::TJSONScanner(std::string_view AText) : FLines(SplitJsonLines(AText)) {}

TJSONScanner::TJSONScanner(std::span<const std::uint8_t> ABytes) : TJSONScanner(DecodeJsonBytes(ABytes)) {}

TJSONScanner::TJSONScanner(std::istream* AStream)
    : TJSONScanner(std::span<const std::uint8_t>(ReadAllBytes(AStream))) {}

int TJSONScanner::ColumnOf(std::size_t AByteOffset) const {
  // Before the first line is reached, the column is 0.
  if (FRow < 0) return 0;
  const std::string& line = Line();
  int units = 0;
  for (std::size_t i = 0; i < AByteOffset && i < line.size(); ++i) {
    const auto b = static_cast<unsigned char>(line[i]);
    // Counts every byte that is not a continuation byte. Example: after "é" (2 bytes) byte offset
    // 2 is column 1, and after a 4-byte character it is column 2.
    if ((b & 0xC0) != 0x80) ++units;
    if (b >= 0xF0) ++units;  // a character beyond U+FFFF takes a surrogate pair
  }
  return units;
}

void TJSONScanner::Fail(std::size_t AByteOffset, const std::string& AMessage) const {
  throw EScannerError(JsonErrorAt(CurRow(), ColumnOf(AByteOffset), AMessage));
}

void TJSONScanner::FailCharacter(std::size_t AOffset, std::string_view ACharacter) const {
  // The reported column lies just past the offending character.
  Fail(AOffset + ACharacter.size(), "Invalid character '" + std::string(ACharacter) + "'");
}

TJSONToken TJSONScanner::FetchToken() {
  FTokenString.clear();
  // Line ends separate tokens like blanks do.
  while (FRow < 0 || FPos >= Line().size()) {
    // At the end of the last line FPos is left at its end and FRow stays put, so every later call
    // returns tkEOF and an error column points at the line's end.
    if (FRow + 1 >= static_cast<int>(FLines.size())) {
      if (FRow >= 0) FPos = Line().size();
      return FToken = tkEOF;
    }
    ++FRow;
    FPos = 0;
  }
  const std::string& line = Line();
  const std::size_t start = FPos;
  const char c = line[start];
  // Gives the one-character tokens their text and steps past them.
  auto single = [&](TJSONToken AToken) {
    FTokenString.assign(1, c);
    ++FPos;
    return FToken = AToken;
  };
  switch (c) {
    case ' ':
    case '\t':
      while (FPos < line.size() && (line[FPos] == ' ' || line[FPos] == '\t')) ++FPos;
      FTokenString.assign(line, start, FPos - start);
      return FToken = tkWhitespace;
    // ScanString leaves FPos past the closing quote and FTokenString holding the unescaped text.
    case '"': ScanString(); return FToken = tkString;
    case ',': return single(tkComma);
    case ':': return single(tkColon);
    case '{': return single(tkCurlyBraceOpen);
    case '}': return single(tkCurlyBraceClose);
    case '[': return single(tkSquaredBraceOpen);
    case ']': return single(tkSquaredBraceClose);
    default: break;
  }
  if (c == '-' || IsDigit(c)) {
    ScanNumber();
    return FToken = tkNumber;
  }
  // A word starting with t, f or n in either case is read whole; ScanWord accepts "TRUE" as well,
  // since it ignores case.
  if (const char u = UpCaseAscii(c); u == 'T' || u == 'F' || u == 'N') {
    ScanWord();
    return FToken;
  }
  // Any other character throws, since FailCharacter does not return.
  FailCharacter(start, CharacterAt(line, start));
}

void TJSONScanner::ScanString() {
  const std::string& line = Line();
  std::size_t p = FPos + 1;
  for (;;) {
    // Reaching the line's end before the closing quote throws.
    if (p >= line.size()) Fail(line.size(), "string exceeds end of line");
    const char c = line[p];
    if (c == '"') break;
    if (c != '\\') {
      FTokenString += c;
      ++p;
      continue;
    }
    if (p + 1 >= line.size()) Fail(line.size(), "string exceeds end of line");
    const char e = line[p + 1];
    const char* plain = nullptr;
    switch (e) {
      case '"': plain = "\""; break;
      case '/': plain = "/"; break;
      case '\\': plain = "\\"; break;
      case 'b': plain = "\b"; break;
      case 'f': plain = "\f"; break;
      case 'n': plain = "\n"; break;
      case 'r': plain = "\r"; break;
      case 't': plain = "\t"; break;
      case 'u': break;
      // An unknown escape letter is reported at its own position.
      default: FailCharacter(p + 1, CharacterAt(line, p + 1));
    }
    if (plain) {
      FTokenString += plain;
      p += 2;
      continue;
    }
    // All four hex digits are checked first, so the error points at the first bad or missing one.
    for (std::size_t i = p + 2; i < p + 6; ++i) {
      if (i >= line.size()) Fail(line.size(), "string exceeds end of line");
      if (HexValue(line[i]) < 0) FailCharacter(i, CharacterAt(line, i));
    }
    // EscapedUnitAt cannot return -1 here, because the digits were just checked.
    std::u16string units(1, static_cast<char16_t>(EscapedUnitAt(line, p)));
    p += 6;
    // A high surrogate joins only an escaped low one right behind it; anything else
    // leaves it alone, and the conversion turns a lone surrogate into U+FFFD.
    if (units[0] >= 0xD800 && units[0] <= 0xDBFF) {
      const int next = EscapedUnitAt(line, p);
      if (next >= 0xDC00 && next <= 0xDFFF) {
        units += static_cast<char16_t>(next);
        p += 6;
      }
    }
    FTokenString += Utf16ToUtf8(units);
  }
  FPos = p + 1;
}

void TJSONScanner::ScanNumber() {
  const std::string& line = Line();
  std::size_t p = FPos;
  auto at = [&](std::size_t i) { return i < line.size() ? line[i] : '\0'; };
  auto isExponent = [](char C) { return C == 'e' || C == 'E'; };
  if (at(p) == '-') ++p;
  while (IsDigit(at(p))) ++p;
  // The fraction is entered only when a digit or exponent follows the point; with "1." the point
  // stays for the next call, which throws on it.
  if (at(p) == '.' && (IsDigit(at(p + 1)) || isExponent(at(p + 1)))) {
    ++p;
    // Past the point, digits, e/E and signs are taken in any order and are not checked further
    // here.
    for (char c = at(p); IsDigit(c) || isExponent(c) || c == '+' || c == '-'; c = at(++p)) {
    }
  } else if (isExponent(at(p))) {
    ++p;
    if (at(p) == '+' || at(p) == '-') ++p;
    while (IsDigit(at(p))) ++p;
  }
  // Only the raw text is kept; no numeric value is computed here.
  FTokenString.assign(line, FPos, p - FPos);
  FPos = p;
}

void TJSONScanner::ScanWord() {
  const std::string& line = Line();
  std::size_t p = FPos;
  while (p < line.size() && (IsAsciiLetter(line[p]) || IsDigit(line[p]) || line[p] == '_')) ++p;
  const std::string_view word = std::string_view(line).substr(FPos, p - FPos);
  if (SameTextAscii(word, "true"))
    FToken = tkTrue;
  else if (SameTextAscii(word, "false"))
    FToken = tkFalse;
  else if (SameTextAscii(word, "null"))
    FToken = tkNull;
  else
    FailCharacter(FPos, word);
  FTokenString.assign(word);
  FPos = p;
}
