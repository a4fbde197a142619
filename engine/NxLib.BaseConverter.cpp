/*
 * Encodes bytes as Base32 or Base64 text and decodes them back, taking the alphabet, the bit group
 * width and the padding quantum from a TNxBaseCustomConverter. Each of the two concrete converters
 * is built once, on first use, and shared by the four wrapper functions. Both directions stream
 * bits through a 32-bit accumulator, so input of any length works.
 */
#include "NxLib.BaseConverter.h"

#include <cassert>

TNxBaseCustomConverter::TNxBaseCustomConverter(std::string_view AAlphabet) : FAlphabet(AAlphabet) {
  // Positions are stored plus one so that 0 in the zeroed table means a character outside the
  // alphabet; a character listed twice keeps its later position.
  for (std::size_t i = 0; i < AAlphabet.size(); ++i)
    FTable[static_cast<std::uint8_t>(AAlphabet[i])] = static_cast<std::uint8_t>(i + 1);
}

char TNxBaseCustomConverter::Encode(int AIndex) const {
  assert(AIndex >= 1 && static_cast<std::size_t>(AIndex) <= FAlphabet.size());
  return FAlphabet[AIndex - 1];
}

TNxBase32Converter::TNxBase32Converter() : TNxBaseCustomConverter("ABCDEFGHIJKLMNOPQRSTUVWXYZ234567") {}

TNxBase64Converter::TNxBase64Converter()
    : TNxBaseCustomConverter("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/") {}

std::string BaseEncode(const TNxBaseCustomConverter& AConverter, const TNxBytes& AData) {
  if (AData.empty()) return {};
  const int group = AConverter.GroupLength();
  const int quantum = AConverter.FullQuantum();
  const std::size_t bits = AData.size() * 8;
  // One byte in Base64: 8 bits need 2 six-bit characters, rounded up to the quantum of 4, so 4
  // characters are reserved (two digits and two '=').
  std::size_t chars = bits / group + (bits % group ? 1 : 0);
  if (quantum > 0) chars = (chars + quantum - 1) / quantum * quantum;

  std::string out;
  out.reserve(chars);
  std::uint32_t acc = 0;
  int count = 0;
  for (std::uint8_t b : AData) {
    acc = (acc << 8) | b;
    count += 8;
    while (count >= group) {
      count -= group;
      out += AConverter.Encode(static_cast<int>(acc >> count) + 1);
      // Only the bits not yet emitted are kept, so acc never holds more than group + 7 bits.
      acc &= (1u << count) - 1;
    }
  }
  // Leftover bits are shifted left so that zeros fill out the last group.
  if (count > 0) out += AConverter.Encode(static_cast<int>(acc << (group - count)) + 1);
  if (quantum > 0)
    while (out.size() % quantum) out += '=';
  return out;
}

TNxBytes BaseDecode(const TNxBaseCustomConverter& AConverter, std::string_view AText) {
  const int group = AConverter.GroupLength();
  TNxBytes out;
  const std::size_t capacity = AText.size() * group / 8;
  if (capacity == 0) return out;
  out.reserve(capacity);
  std::uint32_t acc = 0;
  int count = 0;
  for (char c : AText) {
    const std::uint8_t v = AConverter.Decode(static_cast<std::uint8_t>(c));
    if (v != 0) {
      // acc is never masked: the cast below keeps only the 8 bits being emitted, so bits shifted
      // out at the top do no harm. For "QQ==" in Base64 the two Qs give 12 bits, one byte 0x41 is
      // emitted, and the 4 bits left over are dropped at the '='.
      acc = (acc << group) | (v - 1u);
      count += group;
      while (count >= 8) {
        count -= 8;
        out.push_back(static_cast<std::uint8_t>(acc >> count));
      }
    } else if (c != '\r' && c != '\n') {
      break;  // padding, blanks or a foreign character: the rest is not digest text
    }
  }
  return out;
}

namespace {
// Function-local so that other static initialisers may encode safely.
const TNxBaseCustomConverter& Base32() {
  static const TNxBase32Converter converter;
  return converter;
}
const TNxBaseCustomConverter& Base64() {
  static const TNxBase64Converter converter;
  return converter;
}
}  // namespace

std::string Base32Encode(const TNxBytes& AData) { return BaseEncode(Base32(), AData); }
std::string Base64Encode(const TNxBytes& AData) { return BaseEncode(Base64(), AData); }
TNxBytes Base32Decode(std::string_view AText) { return BaseDecode(Base32(), AText); }
TNxBytes Base64Decode(std::string_view AText) { return BaseDecode(Base64(), AText); }
