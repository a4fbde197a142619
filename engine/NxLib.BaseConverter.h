#pragma once
// RFC 4648 Base32 and Base64 with the lenient decoder digests are read with:
// decoding stops quietly at the first character outside the alphabet.

#include <cstdint>
#include <string>
#include <string_view>

#include "uBytes.h"

class TNxBaseCustomConverter {
 public:
  explicit TNxBaseCustomConverter(std::string_view AAlphabet);
  virtual ~TNxBaseCustomConverter() = default;

  // AIndex is the 1-based alphabet position.
  virtual char Encode(int AIndex) const;
  virtual int FullQuantum() const = 0;
  virtual int GroupLength() const = 0;
  // Alphabet position plus one, or 0 for a character outside the alphabet.
  std::uint8_t Decode(std::uint8_t AValue) const { return FTable[AValue]; }

 private:
  std::string_view FAlphabet;
  std::uint8_t FTable[256] = {};
};

class TNxBase32Converter final : public TNxBaseCustomConverter {
 public:
  TNxBase32Converter();
  int FullQuantum() const override { return 8; }
  int GroupLength() const override { return 5; }
};

class TNxBase64Converter final : public TNxBaseCustomConverter {
 public:
  TNxBase64Converter();
  int FullQuantum() const override { return 4; }
  int GroupLength() const override { return 6; }
};

std::string BaseEncode(const TNxBaseCustomConverter& AConverter, const TNxBytes& AData);
TNxBytes BaseDecode(const TNxBaseCustomConverter& AConverter, std::string_view AText);

std::string Base32Encode(const TNxBytes& AData);
std::string Base64Encode(const TNxBytes& AData);
TNxBytes Base32Decode(std::string_view AText);
TNxBytes Base64Decode(std::string_view AText);
