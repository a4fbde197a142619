// SHA-512 family with AVX2: the message schedule in vector registers, then either one
// state in general registers or up to four states side by side in vector lanes. AVX2
// has no 64-bit rotation (two shifts and an or) nor three-input logic.

#include <immintrin.h>

#include "uDigestIsa.h"
#include "uSha512Lanes.h"
#include "uSha512Scalar.h"

namespace {

template <int N>
QV_FORCE_INLINE __m128i Ror(__m128i x) {
  return _mm_or_si128(_mm_srli_epi64(x, N), _mm_slli_epi64(x, 64 - N));
}
template <int N>
QV_FORCE_INLINE __m256i Ror(__m256i x) {
  return _mm256_or_si256(_mm256_srli_epi64(x, N), _mm256_slli_epi64(x, 64 - N));
}

struct TAvx2 {
  static QV_FORCE_INLINE __m128i SmallSigma0(__m128i x) {
    return _mm_xor_si128(_mm_xor_si128(Ror<1>(x), Ror<8>(x)), _mm_srli_epi64(x, 7));
  }
  static QV_FORCE_INLINE __m128i SmallSigma1(__m128i x) {
    return _mm_xor_si128(_mm_xor_si128(Ror<19>(x), Ror<61>(x)), _mm_srli_epi64(x, 6));
  }
  static QV_FORCE_INLINE __m256i BigSigma0(__m256i x) {
    return _mm256_xor_si256(_mm256_xor_si256(Ror<28>(x), Ror<34>(x)), Ror<39>(x));
  }
  static QV_FORCE_INLINE __m256i BigSigma1(__m256i x) {
    return _mm256_xor_si256(_mm256_xor_si256(Ror<14>(x), Ror<18>(x)), Ror<41>(x));
  }
  static QV_FORCE_INLINE __m256i Ch(__m256i e, __m256i f, __m256i g) {
    return _mm256_xor_si256(g, _mm256_and_si256(e, _mm256_xor_si256(f, g)));
  }
  static QV_FORCE_INLINE __m256i Maj(__m256i a, __m256i b, __m256i c) {
    return _mm256_or_si256(_mm256_and_si256(a, b), _mm256_and_si256(c, _mm256_or_si256(a, b)));
  }
};

}  // namespace

void Sha512CompressAvx2(std::uint64_t* AHash, const std::uint8_t* ABlocks, std::size_t ACount) {
#ifdef __x86_64__
  TScalar<TAvx2>::Compress(AHash, ABlocks, ACount);
#else
  TLanes<TAvx2>::Compress(AHash, 1, ABlocks, ACount);
#endif
}

void Sha512LanesAvx2(std::uint64_t* AStates, std::size_t ALanes, const std::uint8_t* ABlocks, std::size_t ACount) {
  TLanes<TAvx2>::Compress(AStates, ALanes, ABlocks, ACount);
}
