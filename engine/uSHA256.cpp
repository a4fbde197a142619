/*
 * Builds the SHA-224/SHA-256 compression from the shared SHA-2 template with 32-bit traits. It
 * then lists two sets of code paths: single-state paths for the hash classes, and lane paths that
 * run several states over the same blocks. Both lists put SHA-NI first where built for x86 and the
 * portable path last.
 */
#include "uSHA256.h"

#include <algorithm>

#include "isa/uDigestIsa.h"
#include "uSha2Portable.h"

namespace {

constexpr std::uint32_t Sha224Init[8] = {0xc1059ed8, 0x367cd507, 0x3070dd17, 0xf70e5939,
                                         0xffc00b31, 0x68581511, 0x64f98fa7, 0xbefa4fa4};
constexpr std::uint32_t Sha256Init[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                         0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

}  // namespace

// Any value other than hshSha224 gets the SHA-256 state.
const std::uint32_t* Sha256InitialState(TNxHash AHash) { return AHash == hshSha224 ? Sha224Init : Sha256Init; }

// The variant comes from the virtual HashAlgorithm, so one base serves both classes.
void TNxSHA256Base::LoadInitialState(std::uint32_t* AHash) const {
  std::copy_n(Sha256InitialState(HashAlgorithm()), 8, AHash);
}

namespace {

struct TSha256Traits {
  using TWord = std::uint32_t;
  static constexpr int Rounds = 64;
  static constexpr const TWord* K = Sha256RoundConstants;
  static TWord Sigma0(TWord x) { return std::rotr(x, 2) ^ std::rotr(x, 13) ^ std::rotr(x, 22); }
  static TWord Sigma1(TWord x) { return std::rotr(x, 6) ^ std::rotr(x, 11) ^ std::rotr(x, 25); }
  static TWord sigma0(TWord x) { return std::rotr(x, 7) ^ std::rotr(x, 18) ^ (x >> 3); }
  static TWord sigma1(TWord x) { return std::rotr(x, 17) ^ std::rotr(x, 19) ^ (x >> 10); }
};

}  // namespace

void Sha256CompressPortable(std::uint32_t* AHash, const std::uint8_t* ABlocks, std::size_t ACount) {
  NxSha2Portable::Compress<TSha256Traits>(AHash, ABlocks, ACount);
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
// The last field is the lane count from which a path pays, as in the AVX2 note in uSHA512.cpp. The
// portable path's 0 accepts any count.
constexpr TNxLanePath<std::uint32_t> LanePaths[] = {
#ifdef QV_DIGEST_X86
    {"shani", HasShaNi, Sha256LanesShaNi, 2},
#endif
    {"portable", AlwaysUsable, NxSha2Portable::Lanes<TSha256Traits>, 0},
};
}  // namespace

std::span<const TNxLanePath<std::uint32_t>> Sha256LanePaths() { return LanePaths; }
