#include "uSHA256.h"

#include <algorithm>

#include "isa/uDigestIsa.h"

namespace {

constexpr const auto& K = Sha256RoundConstants;

constexpr std::uint32_t Sha224Init[8] = {0xc1059ed8, 0x367cd507, 0x3070dd17, 0xf70e5939,
                                         0xffc00b31, 0x68581511, 0x64f98fa7, 0xbefa4fa4};
constexpr std::uint32_t Sha256Init[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                         0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

}  // namespace

const std::uint32_t* Sha256InitialState(TNxHash AHash) { return AHash == hshSha224 ? Sha224Init : Sha256Init; }

void TNxSHA256Base::LoadInitialState(std::uint32_t* AHash) const {
  std::copy_n(Sha256InitialState(HashAlgorithm()), 8, AHash);
}

namespace {

inline std::uint32_t Sigma0(std::uint32_t x) { return std::rotr(x, 2) ^ std::rotr(x, 13) ^ std::rotr(x, 22); }
inline std::uint32_t Sigma1(std::uint32_t x) { return std::rotr(x, 6) ^ std::rotr(x, 11) ^ std::rotr(x, 25); }
inline std::uint32_t sigma0(std::uint32_t x) { return std::rotr(x, 7) ^ std::rotr(x, 18) ^ (x >> 3); }
inline std::uint32_t sigma1(std::uint32_t x) { return std::rotr(x, 17) ^ std::rotr(x, 19) ^ (x >> 10); }

// One round; the caller renames the registers instead of shifting them. Maj reuses
// a^b of the round before (it is this round's b^c) and hands its own a^b on.
inline void Round(std::uint32_t a, std::uint32_t b, std::uint32_t& d, std::uint32_t e, std::uint32_t f, std::uint32_t g,
                  std::uint32_t& h, std::uint32_t kw, std::uint32_t& bc) {
  const std::uint32_t t1 = h + Sigma1(e) + (g ^ (e & (f ^ g))) + kw;
  const std::uint32_t ab = a ^ b;
  d += t1;
  h = t1 + Sigma0(a) + (b ^ (ab & bc));
  bc = ab;
}

}  // namespace

void Sha256CompressPortable(std::uint32_t* AHash, const std::uint8_t* ABlocks, std::size_t ACount) {
  for (; ACount--; ABlocks += 64) {
    std::uint32_t w[16];
    for (int i = 0; i < 16; ++i) w[i] = LoadBE<std::uint32_t>(ABlocks + 4 * i);
    std::uint32_t a = AHash[0], b = AHash[1], c = AHash[2], d = AHash[3];
    std::uint32_t e = AHash[4], f = AHash[5], g = AHash[6], h = AHash[7];
    std::uint32_t bc = b ^ c;
#pragma GCC unroll 8
    for (int i = 0; i < 64; i += 16) {
      // Rounds 16 and later expand the schedule in place in the 16-word ring.
      auto W = [&](int j) -> std::uint32_t {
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
bool HasShaNi(const TNxCpuFeatures& AFeatures) { return AFeatures.Sha; }
#endif
constexpr TNxDigestPath<TNxSha256Compress> Paths[] = {
#ifdef QV_DIGEST_X86
    {"shani", HasShaNi, Sha256CompressShaNi},
#endif
    {"portable", AlwaysUsable, Sha256CompressPortable},
};
}  // namespace

std::span<const TNxDigestPath<TNxSha256Compress>> Sha256Paths() { return Paths; }

namespace {
void LanesPortable(std::uint32_t* AStates, std::size_t ALanes, const std::uint8_t* ABlocks, std::size_t ACount) {
  for (std::size_t l = 0; l < ALanes; ++l) Sha256CompressPortable(AStates + 8 * l, ABlocks, ACount);
}
constexpr TNxLanePath<std::uint32_t> LanePaths[] = {
#ifdef QV_DIGEST_X86
    {"shani", HasShaNi, Sha256LanesShaNi, 2},
#endif
    {"portable", AlwaysUsable, LanesPortable, 0},
};
}  // namespace

std::span<const TNxLanePath<std::uint32_t>> Sha256LanePaths() { return LanePaths; }
