// SHA-224/SHA-256 with the SHA extensions, for one state or for two over the same
// blocks. The two share every message-schedule instruction; their round chains are
// independent, so interleaved they fill the latency of sha256rnds2 for each other.

#include <immintrin.h>

#include "uDigestIsa.h"

namespace {

// The instructions keep a state as {a, b, e, f} and {c, d, g, h}.
struct TState {
  __m128i Abef, Cdgh;
};

inline TState Load(const std::uint32_t* AHash) {
  const __m128i dcba = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(AHash)), 0xB1);
  const __m128i efgh = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(AHash + 4)), 0x1B);
  return {_mm_alignr_epi8(dcba, efgh, 8), _mm_blend_epi16(efgh, dcba, 0xF0)};
}

inline void Store(const TState& AState, std::uint32_t* AHash) {
  const __m128i feba = _mm_shuffle_epi32(AState.Abef, 0x1B);
  const __m128i dchg = _mm_shuffle_epi32(AState.Cdgh, 0xB1);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(AHash), _mm_blend_epi16(feba, dchg, 0xF0));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(AHash + 4), _mm_alignr_epi8(dchg, feba, 8));
}

inline void FourRounds(TState& AState, __m128i AWk) {
  AState.Cdgh = _mm_sha256rnds2_epu32(AState.Cdgh, AState.Abef, AWk);
  AState.Abef = _mm_sha256rnds2_epu32(AState.Abef, AState.Cdgh, _mm_shuffle_epi32(AWk, 0x0E));
}

// Rounds 4G to 4G+3 of every lane. M[G % 4] holds this group's words; the step also
// finishes the words of the next group and starts those three groups ahead.
template <int G, int Lanes>
inline void Group(TState* AStates, __m128i* M) {
  __m128i& cur = M[G % 4];
  const auto* k = reinterpret_cast<const __m128i*>(Sha256RoundConstants + 4 * G);
  const __m128i wk = _mm_add_epi32(cur, _mm_load_si128(k));
  for (int l = 0; l < Lanes; ++l) AStates[l].Cdgh = _mm_sha256rnds2_epu32(AStates[l].Cdgh, AStates[l].Abef, wk);
  if constexpr (G >= 3 && G <= 14) {
    __m128i& next = M[(G + 1) % 4];
    next = _mm_sha256msg2_epu32(_mm_add_epi32(next, _mm_alignr_epi8(cur, M[(G + 3) % 4], 4)), cur);
  }
  const __m128i wkHigh = _mm_shuffle_epi32(wk, 0x0E);
  for (int l = 0; l < Lanes; ++l) AStates[l].Abef = _mm_sha256rnds2_epu32(AStates[l].Abef, AStates[l].Cdgh, wkHigh);
  if constexpr (G >= 1 && G <= 12) M[(G + 3) % 4] = _mm_sha256msg1_epu32(M[(G + 3) % 4], cur);
}

template <int Lanes>
void Compress(std::uint32_t* AStates, const std::uint8_t* ABlocks, std::size_t ACount) {
  const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);
  TState s[Lanes];
  for (int l = 0; l < Lanes; ++l) s[l] = Load(AStates + 8 * l);
  for (; ACount--; ABlocks += 64) {
    TState saved[Lanes];
    for (int l = 0; l < Lanes; ++l) saved[l] = s[l];
    __m128i m[4];
    for (int i = 0; i < 4; ++i)
      m[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(ABlocks + 16 * i)), byteSwap);
    Group<0, Lanes>(s, m);
    Group<1, Lanes>(s, m);
    Group<2, Lanes>(s, m);
    Group<3, Lanes>(s, m);
    Group<4, Lanes>(s, m);
    Group<5, Lanes>(s, m);
    Group<6, Lanes>(s, m);
    Group<7, Lanes>(s, m);
    Group<8, Lanes>(s, m);
    Group<9, Lanes>(s, m);
    Group<10, Lanes>(s, m);
    Group<11, Lanes>(s, m);
    Group<12, Lanes>(s, m);
    Group<13, Lanes>(s, m);
    Group<14, Lanes>(s, m);
    Group<15, Lanes>(s, m);
    for (int l = 0; l < Lanes; ++l) {
      s[l].Abef = _mm_add_epi32(s[l].Abef, saved[l].Abef);
      s[l].Cdgh = _mm_add_epi32(s[l].Cdgh, saved[l].Cdgh);
    }
  }
  for (int l = 0; l < Lanes; ++l) Store(s[l], AStates + 8 * l);
}

}  // namespace

void Sha256CompressShaNi(std::uint32_t* AHash, const std::uint8_t* ABlocks, std::size_t ACount) {
  Compress<1>(AHash, ABlocks, ACount);
}

void Sha256LanesShaNi(std::uint32_t* AStates, std::size_t ALanes, const std::uint8_t* ABlocks, std::size_t ACount) {
  if (ALanes == 2)
    Compress<2>(AStates, ABlocks, ACount);
  else
    for (std::size_t l = 0; l < ALanes; ++l) Compress<1>(AStates + 8 * l, ABlocks, ACount);
}
