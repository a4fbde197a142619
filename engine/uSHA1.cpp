#include "uSHA1.h"

void TNxSHA1Hash::LoadInitialState(std::uint32_t* AHash) const {
  AHash[0] = 0x67452301;
  AHash[1] = 0xEFCDAB89;
  AHash[2] = 0x98BADCFE;
  AHash[3] = 0x10325476;
  AHash[4] = 0xC3D2E1F0;
}

void TNxSHA1Hash::Compress(std::uint32_t* AHash, const std::uint8_t* ABlocks, std::size_t ACount) const {
  for (; ACount--; ABlocks += 64) {
    std::uint32_t w[80];
    for (int i = 0; i < 16; ++i) w[i] = LoadBE<std::uint32_t>(ABlocks + 4 * i);
    for (int i = 16; i < 80; ++i) w[i] = std::rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    std::uint32_t a = AHash[0], b = AHash[1], c = AHash[2], d = AHash[3], e = AHash[4];
    auto step = [&](std::uint32_t f, std::uint32_t k, std::uint32_t wi) {
      const std::uint32_t t = std::rotl(a, 5) + f + e + k + wi;
      e = d;
      d = c;
      c = std::rotl(b, 30);
      b = a;
      a = t;
    };
    for (int i = 0; i < 20; ++i) step(d ^ (b & (c ^ d)), 0x5A827999, w[i]);
    for (int i = 20; i < 40; ++i) step(b ^ c ^ d, 0x6ED9EBA1, w[i]);
    for (int i = 40; i < 60; ++i) step((b & c) | (d & (b | c)), 0x8F1BBCDC, w[i]);
    for (int i = 60; i < 80; ++i) step(b ^ c ^ d, 0xCA62C1D6, w[i]);
    AHash[0] += a;
    AHash[1] += b;
    AHash[2] += c;
    AHash[3] += d;
    AHash[4] += e;
  }
}
