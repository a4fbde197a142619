// SHA-512 family with AVX-512 (VL, on 128- and 256-bit registers): rotations and
// three-input logic are single instructions, which makes the vector message schedule
// cheap and lets up to four states run side by side in vector lanes.

#include <immintrin.h>

#include "uDigestIsa.h"
#include "uSha512Lanes.h"
#include "uSha512Scalar.h"

namespace {

// Truth tables: 0x96 is a ^ b ^ c, 0xCA is e ? f : g, 0xE8 the majority of a, b, c.
struct TAvx512 {
  static QV_FORCE_INLINE __m128i SmallSigma0(__m128i x) {
    return _mm_ternarylogic_epi64(_mm_ror_epi64(x, 1), _mm_ror_epi64(x, 8), _mm_srli_epi64(x, 7), 0x96);
  }
  static QV_FORCE_INLINE __m128i SmallSigma1(__m128i x) {
    return _mm_ternarylogic_epi64(_mm_ror_epi64(x, 19), _mm_ror_epi64(x, 61), _mm_srli_epi64(x, 6), 0x96);
  }
  static QV_FORCE_INLINE __m256i BigSigma0(__m256i x) {
    return _mm256_ternarylogic_epi64(_mm256_ror_epi64(x, 28), _mm256_ror_epi64(x, 34), _mm256_ror_epi64(x, 39), 0x96);
  }
  static QV_FORCE_INLINE __m256i BigSigma1(__m256i x) {
    return _mm256_ternarylogic_epi64(_mm256_ror_epi64(x, 14), _mm256_ror_epi64(x, 18), _mm256_ror_epi64(x, 41), 0x96);
  }
  static QV_FORCE_INLINE __m256i Ch(__m256i e, __m256i f, __m256i g) {
    return _mm256_ternarylogic_epi64(e, f, g, 0xCA);
  }
  static QV_FORCE_INLINE __m256i Maj(__m256i a, __m256i b, __m256i c) {
    return _mm256_ternarylogic_epi64(a, b, c, 0xE8);
  }
};

}  // namespace

void Sha512CompressAvx512(std::uint64_t* AHash, const std::uint8_t* ABlocks, std::size_t ACount) {
#ifdef __x86_64__
  TScalar<TAvx512>::Compress(AHash, ABlocks, ACount);
#else
  TLanes<TAvx512>::Compress(AHash, 1, ABlocks, ACount);
#endif
}

void Sha512LanesAvx512(std::uint64_t* AStates, std::size_t ALanes, const std::uint8_t* ABlocks, std::size_t ACount) {
  TLanes<TAvx512>::Compress(AStates, ALanes, ABlocks, ACount);
}
