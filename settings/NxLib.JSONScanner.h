#pragma once
// The JSON scanner: splits the source into lines first and reads tokens within one line;
// a token never spans a line break.

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class TJSONToken : std::uint8_t {
  tkEOF,
  tkWhitespace,
  tkString,
  tkNumber,
  tkTrue,
  tkFalse,
  tkNull,
  tkComma,
  tkColon,
  tkCurlyBraceOpen,
  tkCurlyBraceClose,
  tkSquaredBraceOpen,
  tkSquaredBraceClose,
  tkUnknown,
};
using enum TJSONToken;

// "EOF", "Whitespace", "String", "Number", "true", "false", "null", ",", ":", "{", ...
std::string_view JsonTokenName(TJSONToken AToken);

class TJSONScanner {
 public:
  // Text that is already UTF-8.
  explicit TJSONScanner(std::string_view AText);
  // The bytes of a file: the encoding comes from a byte-order mark or the content
  // (DecodeJsonBytes); throws EScannerError "Invalid charset." for UTF-32.
  explicit TJSONScanner(std::span<const std::uint8_t> ABytes);
  // Reads the stream to its end as bytes; a null stream throws EScannerError
  // "Invalid parameter.".
  explicit TJSONScanner(std::istream* AStream);

  // The next token. Strings come back unescaped (\u escapes are UTF-16 code units; a
  // surrogate pair joins into one character, a lone surrogate becomes U+FFFD).
  // Throws EScannerError for an unterminated string, a bad escape or a character that
  // starts no token.
  TJSONToken FetchToken();

  TJSONToken CurToken() const { return FToken; }
  // The token's text: the unescaped content of a string, the characters of the others.
  const std::string& CurTokenString() const { return FTokenString; }
  // 1-based number of the line the scanner is in; 0 before the first line.
  int CurRow() const { return FRow + 1; }
  // 0-based offset, in UTF-16 code units, of the scanner in the current line: just
  // behind the current token.
  int CurColumn() const { return ColumnOf(FPos); }

 private:
  std::vector<std::string> FLines;
  int FRow = -1;
  std::size_t FPos = 0;
  TJSONToken FToken = tkEOF;
  std::string FTokenString;

  const std::string& Line() const { return FLines[static_cast<std::size_t>(FRow)]; }
  int ColumnOf(std::size_t AByteOffset) const;
  [[noreturn]] void Fail(std::size_t AByteOffset, const std::string& AMessage) const;
  [[noreturn]] void FailCharacter(std::size_t AOffset, std::string_view ACharacter) const;
  void ScanString();
  void ScanNumber();
  void ScanWord();
};
