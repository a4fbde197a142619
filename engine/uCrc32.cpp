#include "uCrc32.h"

#include <array>
#include <cstring>

#include "isa/uDigestIsa.h"

namespace {

// Slicing-by-8: table 0 is the byte table of the reflected polynomial; table k
// advances table k-1 by one more zero byte, so eight bytes fold in one step.
using TCrcTables = std::array<std::array<std::uint32_t, 256>, 8>;

constexpr TCrcTables MakeTables() {
  TCrcTables t{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    t[0][i] = c;
  }
  for (std::size_t k = 1; k < 8; ++k)
    for (std::size_t i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
  return t;
}

constexpr TCrcTables CrcTables = MakeTables();

inline std::uint32_t Step1(std::uint32_t c, const std::uint8_t* p) { return CrcTables[0][(c ^ *p) & 0xFF] ^ (c >> 8); }

inline std::uint32_t Step8(std::uint32_t c, const std::uint8_t* p) {
  const auto& t = CrcTables;
  const std::uint32_t lo = c ^ LoadLE<std::uint32_t>(p);
  const std::uint32_t hi = LoadLE<std::uint32_t>(p + 4);
  return t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^ t[3][hi & 0xFF] ^
         t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
}

// Product of two polynomials modulo the CRC polynomial, bit-reflected (bit 31 is x^0).
constexpr std::uint32_t MultiplyModP(std::uint32_t a, std::uint32_t b) {
  std::uint32_t product = 0;
  for (std::uint32_t m = 1u << 31; m; m >>= 1) {
    if (a & m) product ^= b;
    b = (b & 1) ? (b >> 1) ^ 0xEDB88320u : b >> 1;
  }
  return product;
}

// x^(8 * n) modulo the polynomial: multiplying a register by it appends n zero bytes.
constexpr std::uint32_t ZeroBytesOperator(std::size_t n) {
  std::uint32_t result = 1u << 31;  // x^0
  std::uint32_t square = 1u << 23;  // x^8
  for (; n; n >>= 1) {
    if (n & 1) result = MultiplyModP(square, result);
    square = MultiplyModP(square, square);
  }
  return result;
}

// A single register is one long chain of dependent table lookups. Three lanes over
// neighbouring stretches run side by side instead, and are joined by shifting the
// earlier lanes' registers over the bytes that follow them.
constexpr std::size_t LaneBytes = 4096;
constexpr std::uint32_t ShiftOneLane = ZeroBytesOperator(LaneBytes);
constexpr std::uint32_t ShiftTwoLanes = ZeroBytesOperator(2 * LaneBytes);

}  // namespace

std::uint32_t Crc32UpdatePortable(std::uint32_t ACrc, const std::uint8_t* AData, std::size_t ASize) {
  const std::uint8_t* p = AData;
  std::uint32_t c = ACrc;
  for (; ASize && (reinterpret_cast<std::uintptr_t>(p) & 3); --ASize) c = Step1(c, p++);
  for (; ASize >= 3 * LaneBytes; ASize -= 3 * LaneBytes, p += 3 * LaneBytes) {
    std::uint32_t c1 = 0, c2 = 0;
    for (std::size_t i = 0; i < LaneBytes; i += 16) {
      c = Step8(c, p + i);
      c1 = Step8(c1, p + LaneBytes + i);
      c2 = Step8(c2, p + 2 * LaneBytes + i);
      c = Step8(c, p + i + 8);
      c1 = Step8(c1, p + LaneBytes + i + 8);
      c2 = Step8(c2, p + 2 * LaneBytes + i + 8);
    }
    c = MultiplyModP(ShiftTwoLanes, c) ^ MultiplyModP(ShiftOneLane, c1) ^ c2;
  }
  for (; ASize >= 8; ASize -= 8, p += 8) c = Step8(c, p);
  for (; ASize; --ASize) c = Step1(c, p++);
  return c;
}

namespace {
#ifdef QV_DIGEST_X86
bool HasVpclmul(const TNxCpuFeatures& AFeatures) { return AFeatures.Vpclmul; }
bool HasPclmul(const TNxCpuFeatures& AFeatures) { return AFeatures.Pclmul && AFeatures.Sse41; }
#endif
constexpr TNxDigestPath<TNxCrc32Update> Paths[] = {
#ifdef QV_DIGEST_X86
    {"vpclmul", HasVpclmul, Crc32UpdateVpclmul},
    {"pclmul", HasPclmul, Crc32UpdatePclmul},
#endif
    {"portable", AlwaysUsable, Crc32UpdatePortable},
};
}  // namespace

std::span<const TNxDigestPath<TNxCrc32Update>> TNxCRC32Hash::Paths() { return ::Paths; }

void TNxCRC32Hash::HashInit() {
  HashReset();
  FCrc = 0xFFFFFFFFu;
  FInitialized = true;
}

void TNxCRC32Hash::HashReset() {
  FCrc = 0;
  FInitialized = false;
}

void TNxCRC32Hash::HashUpdate(const void* ABuffer, std::size_t ASize) {
  if (ASize) FCrc = FPath->Fn(FCrc, static_cast<const std::uint8_t*>(ABuffer), ASize);
}

void TNxCRC32Hash::HashFinal(TNxBytes& ADigest) {
  ADigest.resize(4);
  StoreBE(ADigest.data(), ~FCrc);
  HashReset();
}

bool TNxCRC32Hash::RestoreState(const void* AState, int AStateSize) {
  if (AStateSize < static_cast<int>(sizeof FCrc)) return false;
  std::memcpy(&FCrc, AState, sizeof FCrc);
  FInitialized = true;
  return true;
}
