#include "uCrc32.h"

#include <array>
#include <cstring>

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

}  // namespace

std::uint32_t Crc32Update(std::uint32_t ACrc, const void* ABuffer, std::size_t ASize) {
  const auto* p = static_cast<const std::uint8_t*>(ABuffer);
  std::uint32_t c = ACrc;
  const auto& t = CrcTables;
  while (ASize && (reinterpret_cast<std::uintptr_t>(p) & 3)) {
    c = t[0][(c ^ *p++) & 0xFF] ^ (c >> 8);
    --ASize;
  }
  while (ASize >= 8) {
    const std::uint32_t lo = c ^ LoadLE<std::uint32_t>(p);
    const std::uint32_t hi = LoadLE<std::uint32_t>(p + 4);
    c = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
        t[3][hi & 0xFF] ^ t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
    p += 8;
    ASize -= 8;
  }
  while (ASize--) c = t[0][(c ^ *p++) & 0xFF] ^ (c >> 8);
  return c;
}

void TNxCRC32Hash::HashInit() {
  HashReset();
  FCrc = 0xFFFFFFFFu;
  FInitialized = true;
}

void TNxCRC32Hash::HashReset() {
  FCrc = 0;
  FInitialized = false;
}

void TNxCRC32Hash::HashUpdate(const void* ABuffer, std::size_t ASize) { FCrc = Crc32Update(FCrc, ABuffer, ASize); }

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
