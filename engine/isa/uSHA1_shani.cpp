// SHA-1 with the SHA extensions: four rounds per instruction, the message schedule
// advanced by sha1msg1/sha1msg2 four words at a time in a ring of four registers.

#include <immintrin.h>

#include "uDigestIsa.h"

namespace {

// Rounds 4G to 4G+3. M[G % 4] holds this group's words; the same step starts the
// schedule of the groups one, two and three ahead in the other registers.
template <int G>
inline void Group(__m128i& AAbcd, __m128i& AECur, __m128i& AENext, __m128i* M) {
  __m128i& cur = M[G % 4];
  if constexpr (G == 0)
    AECur = _mm_add_epi32(AECur, cur);
  else
    AECur = _mm_sha1nexte_epu32(AECur, cur);
  AENext = AAbcd;
  if constexpr (G >= 3 && G <= 18) M[(G + 1) % 4] = _mm_sha1msg2_epu32(M[(G + 1) % 4], cur);
  AAbcd = _mm_sha1rnds4_epu32(AAbcd, AECur, G / 5);
  if constexpr (G >= 1 && G <= 16) M[(G + 3) % 4] = _mm_sha1msg1_epu32(M[(G + 3) % 4], cur);
  if constexpr (G >= 2 && G <= 17) M[(G + 2) % 4] = _mm_xor_si128(M[(G + 2) % 4], cur);
}

}  // namespace

void Sha1CompressShaNi(std::uint32_t* AHash, const std::uint8_t* ABlocks, std::size_t ACount) {
  const __m128i byteSwap = _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
  __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(AHash)), 0x1B);
  __m128i e0 = _mm_set_epi32(static_cast<int>(AHash[4]), 0, 0, 0);
  for (; ACount--; ABlocks += 64) {
    const __m128i abcdSaved = abcd, eSaved = e0;
    __m128i e1;
    __m128i m[4];
    for (int i = 0; i < 4; ++i)
      m[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(ABlocks + 16 * i)), byteSwap);
    Group<0>(abcd, e0, e1, m);
    Group<1>(abcd, e1, e0, m);
    Group<2>(abcd, e0, e1, m);
    Group<3>(abcd, e1, e0, m);
    Group<4>(abcd, e0, e1, m);
    Group<5>(abcd, e1, e0, m);
    Group<6>(abcd, e0, e1, m);
    Group<7>(abcd, e1, e0, m);
    Group<8>(abcd, e0, e1, m);
    Group<9>(abcd, e1, e0, m);
    Group<10>(abcd, e0, e1, m);
    Group<11>(abcd, e1, e0, m);
    Group<12>(abcd, e0, e1, m);
    Group<13>(abcd, e1, e0, m);
    Group<14>(abcd, e0, e1, m);
    Group<15>(abcd, e1, e0, m);
    Group<16>(abcd, e0, e1, m);
    Group<17>(abcd, e1, e0, m);
    Group<18>(abcd, e0, e1, m);
    Group<19>(abcd, e1, e0, m);
    e0 = _mm_sha1nexte_epu32(e0, eSaved);
    abcd = _mm_add_epi32(abcd, abcdSaved);
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(AHash), _mm_shuffle_epi32(abcd, 0x1B));
  AHash[4] = static_cast<std::uint32_t>(_mm_extract_epi32(e0, 3));
}
