#include "uSHA512.h"

#include <algorithm>

#include "isa/uDigestIsa.h"

namespace {

constexpr const auto& K = Sha512RoundConstants;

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

const std::uint64_t* Sha512InitialState(TNxHash AHash) {
  switch (AHash) {
    case hshSha384: return Sha384Init;
    case hshSha512224: return Sha512224Init;
    case hshSha512256: return Sha512256Init;
    default: return Sha512Init;
  }
}

void TNxSHA512Base::LoadInitialState(std::uint64_t* AHash) const {
  std::copy_n(Sha512InitialState(HashAlgorithm()), 8, AHash);
}

namespace {

inline std::uint64_t Sigma0(std::uint64_t x) { return std::rotr(x, 28) ^ std::rotr(x, 34) ^ std::rotr(x, 39); }
inline std::uint64_t Sigma1(std::uint64_t x) { return std::rotr(x, 14) ^ std::rotr(x, 18) ^ std::rotr(x, 41); }
inline std::uint64_t sigma0(std::uint64_t x) { return std::rotr(x, 1) ^ std::rotr(x, 8) ^ (x >> 7); }
inline std::uint64_t sigma1(std::uint64_t x) { return std::rotr(x, 19) ^ std::rotr(x, 61) ^ (x >> 6); }

// One round; the caller renames the registers instead of shifting them. Maj reuses
// a^b of the round before (it is this round's b^c) and hands its own a^b on.
inline void Round(std::uint64_t a, std::uint64_t b, std::uint64_t& d, std::uint64_t e, std::uint64_t f, std::uint64_t g,
                  std::uint64_t& h, std::uint64_t kw, std::uint64_t& bc) {
  const std::uint64_t t1 = h + Sigma1(e) + (g ^ (e & (f ^ g))) + kw;
  const std::uint64_t ab = a ^ b;
  d += t1;
  h = t1 + Sigma0(a) + (b ^ (ab & bc));
  bc = ab;
}

}  // namespace

void Sha512CompressPortable(std::uint64_t* AHash, const std::uint8_t* ABlocks, std::size_t ACount) {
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

// Code paths, best first.
namespace {
#ifdef QV_DIGEST_X86
bool HasAvx512(const TNxCpuFeatures& AFeatures) { return AFeatures.Avx512 && AFeatures.Bmi2; }
bool HasAvx2(const TNxCpuFeatures& AFeatures) { return AFeatures.Avx2 && AFeatures.Bmi2; }
#endif
constexpr TNxDigestPath<TNxSha512Compress> Paths[] = {
#ifdef QV_DIGEST_X86
    {"avx512", HasAvx512, Sha512CompressAvx512},
    {"avx2", HasAvx2, Sha512CompressAvx2},
#endif
    {"portable", AlwaysUsable, Sha512CompressPortable},
};
}  // namespace

std::span<const TNxDigestPath<TNxSha512Compress>> Sha512Paths() { return Paths; }

namespace {
void LanesPortable(std::uint64_t* AStates, std::size_t ALanes, const std::uint8_t* ABlocks, std::size_t ACount) {
  for (std::size_t l = 0; l < ALanes; ++l) Sha512CompressPortable(AStates + 8 * l, ABlocks, ACount);
}
#ifdef QV_DIGEST_X86
// Lanes on AVX2 pay from three variants on when one alone runs in general registers
// (64-bit), from two when it runs in a vector lane too (32-bit).
#ifdef __x86_64__
constexpr std::size_t Avx2MinLanes = 3;
#else
constexpr std::size_t Avx2MinLanes = 2;
#endif
#endif
constexpr TNxLanePath<std::uint64_t> LanePaths[] = {
#ifdef QV_DIGEST_X86
    {"avx512", HasAvx512, Sha512LanesAvx512, 2},
    {"avx2", HasAvx2, Sha512LanesAvx2, Avx2MinLanes},
#endif
    {"portable", AlwaysUsable, LanesPortable, 0},
};
}  // namespace

std::span<const TNxLanePath<std::uint64_t>> Sha512LanePaths() { return LanePaths; }
