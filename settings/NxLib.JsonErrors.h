#pragma once
// The JSON library is the one part of the program that reports failures by throwing:
// callers wrap a whole parse in one handler instead of checking every step.

#include <stdexcept>
#include <string>

class EJsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A syntax error; the message starts with "Error at line L, Pos P:".
class EJsonScanner : public EJsonError {
 public:
  using EJsonError::EJsonError;
};

// A character, escape or text encoding the scanner rejects.
class EScannerError : public EJsonError {
 public:
  using EJsonError::EJsonError;
};

// A dotted path that cannot be read ("Malformed path.").
class EJsonBadPath : public EJsonError {
 public:
  using EJsonError::EJsonError;
};

// "Error at line L, Pos P:" with ALine 1-based and APos a 0-based offset, followed
// directly by AMessage.
std::string JsonErrorAt(int ALine, int APos, const std::string& AMessage);
