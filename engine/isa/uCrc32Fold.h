#pragma once
// Carry-less-multiply folding of the reflected CRC-32, shared by the files built with
// PCLMULQDQ. Internal linkage on purpose: each including file is built with its own
// instruction-set flags, and a shared out-of-line copy could carry the wider ones.
//
// A 128-bit remainder x of the message so far moves D bits further along by
// x.lo * (x^(D+32) mod P) + x.hi * (x^(D-32) mod P), each constant bit-reflected and
// shifted left by one; the result is added (xor) to the 128 bits that sit there.

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace {

// {x^(D+32), x^(D-32)} mod P for D = 512, 128 and 2048 bits. Functions rather than
// constants: a vector initialiser would run at start-up, before anyone asked the CPU.
constexpr long long Fold512Lo = 0x154442bd4, Fold512Hi = 0x1c6e41596;
constexpr long long Fold2048Lo = 0x11542778a, Fold2048Hi = 0x1322d1430;
inline __m128i Fold512() { return _mm_set_epi64x(Fold512Hi, Fold512Lo); }
inline __m128i Fold128() { return _mm_set_epi64x(0x0ccaa009e, 0x1751997d0); }
// x^64 mod P, then P itself and floor(x^64 / P) for the Barrett reduction.
inline __m128i Fold64() { return _mm_set_epi64x(0, 0x163cd6124); }
inline __m128i Barrett() { return _mm_set_epi64x(0x1f7011641, 0x1db710641); }

inline __m128i FoldInto(__m128i AX, __m128i AConstants, __m128i ANext) {
  const __m128i lo = _mm_clmulepi64_si128(AX, AConstants, 0x00);
  const __m128i hi = _mm_clmulepi64_si128(AX, AConstants, 0x11);
  return _mm_xor_si128(_mm_xor_si128(lo, hi), ANext);
}

inline __m128i Load128(const std::uint8_t* AData) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(AData)); }

// The 32-bit register that a 128-bit remainder stands for.
inline std::uint32_t Reduce128(__m128i AX) {
  const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);
  // 128 bits to 64 (the low half moves 64 bits along), then 64 to 32.
  __m128i x = _mm_xor_si128(_mm_srli_si128(AX, 8), _mm_clmulepi64_si128(AX, Fold128(), 0x10));
  x = _mm_xor_si128(_mm_srli_si128(x, 4), _mm_clmulepi64_si128(_mm_and_si128(x, low32), Fold64(), 0x00));
  // Barrett: q = floor(x * mu / x^64), then x - q * P leaves the remainder in dword 1.
  __m128i q = _mm_clmulepi64_si128(_mm_and_si128(x, low32), Barrett(), 0x10);
  q = _mm_clmulepi64_si128(_mm_and_si128(q, low32), Barrett(), 0x00);
  return static_cast<std::uint32_t>(_mm_extract_epi32(_mm_xor_si128(x, q), 1));
}

}  // namespace
