/*
 * Builds the compression for the four SHA-512-family variants from the shared SHA-2 template with
 * 64-bit traits; the variants differ only in the state Sha512InitialState returns. Two path lists
 * follow, one for single states and one for lanes. Each list runs AVX-512, then AVX2 where built
 * for x86, then portable, and each vector path is gated on its CPU features.
 */
#include "uSHA512.h"

#include <algorithm>

#include "isa/uDigestIsa.h"
#include "uSha2Portable.h"

namespace {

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

// hshSha512, and any value not listed, fall to the default SHA-512 state.
const std::uint64_t* Sha512InitialState(TNxHash AHash) {
  switch (AHash) {
    case hshSha384: return Sha384Init;
    case hshSha512224: return Sha512224Init;
    case hshSha512256: return Sha512256Init;
    default: return Sha512Init;
  }
}

// The virtual HashAlgorithm call picks the state, so each class made by the variant macro gets its
// own without overriding this.
void TNxSHA512Base::LoadInitialState(std::uint64_t* AHash) const {
  std::copy_n(Sha512InitialState(HashAlgorithm()), 8, AHash);
}

namespace {

// This has the same round structure as SHA-256, but with 80 rounds of 64-bit words. The template's
// loop therefore runs five groups of sixteen.
struct TSha512Traits {
  using TWord = std::uint64_t;
  static constexpr int Rounds = 80;
  static constexpr const TWord* K = Sha512RoundConstants;
  static TWord Sigma0(TWord x) { return std::rotr(x, 28) ^ std::rotr(x, 34) ^ std::rotr(x, 39); }
  static TWord Sigma1(TWord x) { return std::rotr(x, 14) ^ std::rotr(x, 18) ^ std::rotr(x, 41); }
  static TWord sigma0(TWord x) { return std::rotr(x, 1) ^ std::rotr(x, 8) ^ (x >> 7); }
  static TWord sigma1(TWord x) { return std::rotr(x, 19) ^ std::rotr(x, 61) ^ (x >> 6); }
};

}  // namespace

// This is the last entry of Paths. The lane list uses the template directly instead.
void Sha512CompressPortable(std::uint64_t* AHash, const std::uint8_t* ABlocks, std::size_t ACount) {
  NxSha2Portable::Compress<TSha512Traits>(AHash, ABlocks, ACount);
}

// Code paths, best first.
namespace {
#ifdef QV_DIGEST_X86
// Both vector paths also require BMI2, not just their vector extension.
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
#ifdef QV_DIGEST_X86
// Lanes on AVX2 pay from three variants on when one alone runs in general registers
// (64-bit), from two when it runs in a vector lane too (32-bit).
#ifdef __x86_64__
constexpr std::size_t Avx2MinLanes = 3;
#else
constexpr std::size_t Avx2MinLanes = 2;
#endif
#endif
// With four variants at most, AVX-512 pays from two lanes. The portable path's 0 accepts any
// count.
constexpr TNxLanePath<std::uint64_t> LanePaths[] = {
#ifdef QV_DIGEST_X86
    {"avx512", HasAvx512, Sha512LanesAvx512, 2},
    {"avx2", HasAvx2, Sha512LanesAvx2, Avx2MinLanes},
#endif
    {"portable", AlwaysUsable, NxSha2Portable::Lanes<TSha512Traits>, 0},
};
}  // namespace

std::span<const TNxLanePath<std::uint64_t>> Sha512LanePaths() { return LanePaths; }
