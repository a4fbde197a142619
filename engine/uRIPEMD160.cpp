#include "uRIPEMD160.h"

namespace {

// Message word order and rotation of each of the 80 steps, left line then right line.
constexpr std::uint8_t RL[80] = {
    0, 1, 2,  3,  4,  5,  6,  7,  8,  9, 10, 11, 12, 13, 14, 15, 7,  4,  13, 1,  10, 6,  15, 3,  12, 0, 9,
    5, 2, 14, 11, 8,  3,  10, 14, 4,  9, 15, 8,  1,  2,  7,  0,  6,  13, 11, 5,  12, 1,  9,  11, 10, 0, 8,
    12, 4, 13, 3, 7,  15, 14, 5,  6,  2, 4,  0,  5,  9,  7,  12, 2,  10, 14, 1,  3,  8,  11, 6,  15, 13};
constexpr std::uint8_t RR[80] = {
    5,  14, 7,  0, 9, 2,  11, 4,  13, 6,  15, 8,  1,  10, 3, 12, 6,  11, 3,  7, 0,  13, 5,  10, 14, 15, 8,
    12, 4,  9,  1, 2, 15, 5,  1,  3,  7,  14, 6,  9,  11, 8, 12, 2,  10, 0,  4, 13, 8,  6,  4,  1,  3,  11,
    15, 0,  5,  12, 2, 13, 9,  7,  10, 14, 12, 15, 10, 4,  1, 5,  8,  7,  6,  2, 13, 14, 0,  3,  9,  11};
constexpr std::uint8_t SL[80] = {
    11, 14, 15, 12, 5,  8,  7,  9,  11, 13, 14, 15, 6,  7,  9,  8,  7,  6,  8,  13, 11, 9,  7,  15, 7,  12, 15,
    9,  11, 7,  13, 12, 11, 13, 6,  7,  14, 9,  13, 15, 14, 8,  13, 6,  5,  12, 7,  5,  11, 12, 14, 15, 14, 15,
    9,  8,  9,  14, 5,  6,  8,  6,  5,  12, 9,  15, 5,  11, 6,  8,  13, 12, 5,  12, 13, 14, 11, 8,  5,  6};
constexpr std::uint8_t SR[80] = {
    8,  9,  9,  11, 13, 15, 15, 5,  7,  7,  8,  11, 14, 14, 12, 6,  9,  13, 15, 7,  12, 8,  9,  11, 7,  7,  12,
    7,  6,  15, 13, 11, 9,  7,  15, 11, 8,  6,  6,  14, 12, 13, 5,  14, 13, 13, 7,  5,  15, 5,  8,  11, 14, 14,
    6,  14, 6,  9,  12, 9,  12, 5,  15, 8,  8,  5,  12, 9,  12, 5,  14, 6,  8,  13, 6,  5,  15, 13, 11, 11};
constexpr std::uint32_t KL[5] = {0x00000000, 0x5A827999, 0x6ED9EBA1, 0x8F1BBCDC, 0xA953FD4E};
constexpr std::uint32_t KR[5] = {0x50A28BE6, 0x5C4DD124, 0x6D703EF3, 0x7A6D76E9, 0x00000000};

// a + f(b, c, d) + AXk of the given round. b is the previous step's result and
// arrives last: whatever does not need it is added first. The fourth function's two
// halves have no bit in common, so they may be added instead of or-ed, and the half
// without b joins the early sum.
inline std::uint32_t Sum(int round, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                         std::uint32_t AXk) {
  switch (round) {
    case 0: return a + AXk + (b ^ c ^ d);
    case 1: return a + AXk + (d ^ (b & (c ^ d)));
    case 2: return a + AXk + ((b | ~c) ^ d);
    case 3: return (a + AXk + (c & ~d)) + (b & d);
    default: return a + AXk + (b ^ (c | ~d));
  }
}
}  // namespace

void TNxRIPEMD160Hash::LoadInitialState(std::uint32_t* AHash) const {
  AHash[0] = 0x67452301;
  AHash[1] = 0xEFCDAB89;
  AHash[2] = 0x98BADCFE;
  AHash[3] = 0x10325476;
  AHash[4] = 0xC3D2E1F0;
}

namespace {

void Compress(std::uint32_t* AHash, const std::uint8_t* ABlocks, std::size_t ACount) {
  for (; ACount--; ABlocks += 64) {
    std::uint32_t x[16];
    for (int i = 0; i < 16; ++i) x[i] = LoadLE<std::uint32_t>(ABlocks + 4 * i);
    std::uint32_t al = AHash[0], bl = AHash[1], cl = AHash[2], dl = AHash[3], el = AHash[4];
    std::uint32_t ar = al, br = bl, cr = cl, dr = dl, er = el;
    // The round is a compile-time constant once the loops are unrolled.
#pragma GCC unroll 80
    for (int j = 0; j < 80; ++j) {
      const int round = j / 16;
      std::uint32_t t = std::rotl(Sum(round, al, bl, cl, dl, x[RL[j]] + KL[round]), SL[j]) + el;
      al = el;
      el = dl;
      dl = std::rotl(cl, 10);
      cl = bl;
      bl = t;
      t = std::rotl(Sum(4 - round, ar, br, cr, dr, x[RR[j]] + KR[round]), SR[j]) + er;
      ar = er;
      er = dr;
      dr = std::rotl(cr, 10);
      cr = br;
      br = t;
    }
    const std::uint32_t t = AHash[1] + cl + dr;
    AHash[1] = AHash[2] + dl + er;
    AHash[2] = AHash[3] + el + ar;
    AHash[3] = AHash[4] + al + br;
    AHash[4] = AHash[0] + bl + cr;
    AHash[0] = t;
  }
}

constexpr TNxDigestPath<TNxRIPEMD160Hash::TCompress> Paths[] = {{"portable", AlwaysUsable, Compress}};

}  // namespace

std::span<const TNxDigestPath<TNxRIPEMD160Hash::TCompress>> TNxRIPEMD160Hash::Paths() { return ::Paths; }
