#pragma once
// Recursive-descent parser over TJSONScanner tokens.

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

#include "NxLib.JSONScanner.h"
#include "NxLib.Json2.h"

class TNxJsonParser {
 public:
  // The deepest nesting of objects and arrays a document may have; deeper input is an
  // error rather than a stack overflow. Parsing and writing recurse once per level, at
  // about half a KiB per level in a sanitizer build and less in a release build, so 512
  // levels stay under a quarter of the smallest stack the program runs on (1 MiB),
  // while its own documents nest three levels deep.
  static constexpr int MaxDepth = 512;

  explicit TNxJsonParser(std::string_view AText) : FScanner(AText) {}
  explicit TNxJsonParser(std::span<const std::uint8_t> ABytes) : FScanner(ABytes) {}
  explicit TNxJsonParser(std::istream* AStream) : FScanner(AStream) {}

  // The first value of the source; an undefined value when there is none. Syntax errors
  // throw EJsonScanner ("Error at line L, Pos P:" and the reason), rejected characters
  // EScannerError; nothing is returned then.
  INxJsonValue Parse();

 private:
  TJSONScanner FScanner;

  TJSONToken NextToken();
  std::string TokenText() const;
  // The error paths live apart so that the recursive frames stay small.
  [[noreturn]] void Error(const std::string& AMessage) const;
  [[noreturn]] void ErrorGot(const char* AExpected, const char* AEnd) const;
  [[noreturn]] void ErrorUnexpected() const;
  [[noreturn]] void ErrorNumber() const;
  [[noreturn]] void ErrorTooDeep() const;
  INxJsonValue ParseValue(int ADepth);
  INxJsonValue ParseObject(int ADepth);
  INxJsonValue ParseArray(int ADepth);
};
