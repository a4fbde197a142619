#include "uSHA512.h"

#include <algorithm>

namespace {

constexpr std::uint64_t K[80] = {
    0x428a2f98d728ae22, 0x7137449123ef65cd, 0xb5c0fbcfec4d3b2f, 0xe9b5dba58189dbbc, 0x3956c25bf348b538,
    0x59f111f1b605d019, 0x923f82a4af194f9b, 0xab1c5ed5da6d8118, 0xd807aa98a3030242, 0x12835b0145706fbe,
    0x243185be4ee4b28c, 0x550c7dc3d5ffb4e2, 0x72be5d74f27b896f, 0x80deb1fe3b1696b1, 0x9bdc06a725c71235,
    0xc19bf174cf692694, 0xe49b69c19ef14ad2, 0xefbe4786384f25e3, 0x0fc19dc68b8cd5b5, 0x240ca1cc77ac9c65,
    0x2de92c6f592b0275, 0x4a7484aa6ea6e483, 0x5cb0a9dcbd41fbd4, 0x76f988da831153b5, 0x983e5152ee66dfab,
    0xa831c66d2db43210, 0xb00327c898fb213f, 0xbf597fc7beef0ee4, 0xc6e00bf33da88fc2, 0xd5a79147930aa725,
    0x06ca6351e003826f, 0x142929670a0e6e70, 0x27b70a8546d22ffc, 0x2e1b21385c26c926, 0x4d2c6dfc5ac42aed,
    0x53380d139d95b3df, 0x650a73548baf63de, 0x766a0abb3c77b2a8, 0x81c2c92e47edaee6, 0x92722c851482353b,
    0xa2bfe8a14cf10364, 0xa81a664bbc423001, 0xc24b8b70d0f89791, 0xc76c51a30654be30, 0xd192e819d6ef5218,
    0xd69906245565a910, 0xf40e35855771202a, 0x106aa07032bbd1b8, 0x19a4c116b8d2d0c8, 0x1e376c085141ab53,
    0x2748774cdf8eeb99, 0x34b0bcb5e19b48a8, 0x391c0cb3c5c95a63, 0x4ed8aa4ae3418acb, 0x5b9cca4f7763e373,
    0x682e6ff3d6b2b8a3, 0x748f82ee5defb2fc, 0x78a5636f43172f60, 0x84c87814a1f0ab72, 0x8cc702081a6439ec,
    0x90befffa23631e28, 0xa4506cebde82bde9, 0xbef9a3f7b2c67915, 0xc67178f2e372532b, 0xca273eceea26619c,
    0xd186b8c721c0c207, 0xeada7dd6cde0eb1e, 0xf57d4f7fee6ed178, 0x06f067aa72176fba, 0x0a637dc5a2c898a6,
    0x113f9804bef90dae, 0x1b710b35131c471b, 0x28db77f523047d84, 0x32caab7b40c72493, 0x3c9ebe0a15c9bebc,
    0x431d67c49c100d4c, 0x4cc5d4becb3e42b6, 0x597f299cfc657e2a, 0x5fcb6fab3ad6faec, 0x6c44198c4a475817,
};

constexpr std::uint64_t Sha384Init[8] = {0xcbbb9d5dc1059ed8, 0x629a292a367cd507, 0x9159015a3070dd17,
                                         0x152fecd8f70e5939, 0x67332667ffc00b31, 0x8eb44a8768581511,
                                         0xdb0c2e0d64f98fa7, 0x47b5481dbefa4fa4};
constexpr std::uint64_t Sha512Init[8] = {0x6a09e667f3bcc908, 0xbb67ae8584caa73b, 0x3c6ef372fe94f82b,
                                         0xa54ff53a5f1d36f1, 0x510e527fade682d1, 0x9b05688c2b3e6c1f,
                                         0x1f83d9abfb41bd6b, 0x5be0cd19137e2179};
constexpr std::uint64_t Sha512224Init[8] = {0x8C3D37C819544DA2, 0x73E1996689DCD4D6, 0x1DFAB7AE32FF9C82,
                                            0x679DD514582F9FCF, 0x0F6D2B697BD44DA8, 0x77E36F7304C48942,
                                            0x3F9D85A86A1D36C8, 0x1112E6AD91D692A1};
constexpr std::uint64_t Sha512256Init[8] = {0x22312194FC2BF72C, 0x9F555FA3C84C64C2, 0x2393B86B6F53B151,
                                            0x963877195940EABD, 0x96283EE2A88EFFE3, 0xBE5E1E2553863992,
                                            0x2B0199FC2C85B8AA, 0x0EB72DDC81C52CA2};

}  // namespace

void TNxSHA384Hash::LoadInitialState(std::uint64_t* AHash) const { std::copy_n(Sha384Init, 8, AHash); }
void TNxSHA512Hash::LoadInitialState(std::uint64_t* AHash) const { std::copy_n(Sha512Init, 8, AHash); }
void TNxSHA512224Hash::LoadInitialState(std::uint64_t* AHash) const { std::copy_n(Sha512224Init, 8, AHash); }
void TNxSHA512256Hash::LoadInitialState(std::uint64_t* AHash) const { std::copy_n(Sha512256Init, 8, AHash); }

namespace {

inline std::uint64_t Sigma0(std::uint64_t x) { return std::rotr(x, 28) ^ std::rotr(x, 34) ^ std::rotr(x, 39); }
inline std::uint64_t Sigma1(std::uint64_t x) { return std::rotr(x, 14) ^ std::rotr(x, 18) ^ std::rotr(x, 41); }
inline std::uint64_t sigma0(std::uint64_t x) { return std::rotr(x, 1) ^ std::rotr(x, 8) ^ (x >> 7); }
inline std::uint64_t sigma1(std::uint64_t x) { return std::rotr(x, 19) ^ std::rotr(x, 61) ^ (x >> 6); }

// One round; the caller renames the registers instead of shifting them. Maj reuses
// a^b of the round before (it is this round's b^c) and hands its own a^b on.
inline void Round(std::uint64_t a, std::uint64_t b, std::uint64_t& d, std::uint64_t e, std::uint64_t f, std::uint64_t g, std::uint64_t& h, std::uint64_t kw, std::uint64_t& bc) {
  const std::uint64_t t1 = h + Sigma1(e) + (g ^ (e & (f ^ g))) + kw;
  const std::uint64_t ab = a ^ b;
  d += t1;
  h = t1 + Sigma0(a) + (b ^ (ab & bc));
  bc = ab;
}

}  // namespace

void TNxSHA512Base::Compress(std::uint64_t* AHash, const std::uint8_t* ABlocks, std::size_t ACount) const {
  for (; ACount--; ABlocks += 128) {
    std::uint64_t w[16];
    for (int i = 0; i < 16; ++i) w[i] = LoadBE<std::uint64_t>(ABlocks + 8 * i);
    std::uint64_t a = AHash[0], b = AHash[1], c = AHash[2], d = AHash[3];
    std::uint64_t e = AHash[4], f = AHash[5], g = AHash[6], h = AHash[7];
    std::uint64_t bc = b ^ c;
#pragma GCC unroll 8
    for (int i = 0; i < 80; i += 16) {
      // Rounds 16 and later expand the schedule in place in the 16-word ring.
      auto W = [&](int j) -> std::uint64_t {
        if (i == 0) return w[j];
        return w[j] += sigma1(w[(j + 14) & 15]) + w[(j + 9) & 15] + sigma0(w[(j + 1) & 15]);
      };
      Round(a, b, d, e, f, g, h, K[i + 0] + W(0), bc);
      Round(h, a, c, d, e, f, g, K[i + 1] + W(1), bc);
      Round(g, h, b, c, d, e, f, K[i + 2] + W(2), bc);
      Round(f, g, a, b, c, d, e, K[i + 3] + W(3), bc);
      Round(e, f, h, a, b, c, d, K[i + 4] + W(4), bc);
      Round(d, e, g, h, a, b, c, K[i + 5] + W(5), bc);
      Round(c, d, f, g, h, a, b, K[i + 6] + W(6), bc);
      Round(b, c, e, f, g, h, a, K[i + 7] + W(7), bc);
      Round(a, b, d, e, f, g, h, K[i + 8] + W(8), bc);
      Round(h, a, c, d, e, f, g, K[i + 9] + W(9), bc);
      Round(g, h, b, c, d, e, f, K[i + 10] + W(10), bc);
      Round(f, g, a, b, c, d, e, K[i + 11] + W(11), bc);
      Round(e, f, h, a, b, c, d, K[i + 12] + W(12), bc);
      Round(d, e, g, h, a, b, c, K[i + 13] + W(13), bc);
      Round(c, d, f, g, h, a, b, K[i + 14] + W(14), bc);
      Round(b, c, e, f, g, h, a, K[i + 15] + W(15), bc);
    }
    AHash[0] += a;
    AHash[1] += b;
    AHash[2] += c;
    AHash[3] += d;
    AHash[4] += e;
    AHash[5] += f;
    AHash[6] += g;
    AHash[7] += h;
  }
}
