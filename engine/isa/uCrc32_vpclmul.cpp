// CRC-32 folded 256 bytes at a time with VPCLMULQDQ on 512-bit registers: four
// remainders of four 128-bit lanes each, folded together at the end.

#include "uCrc32Fold.h"
#include "uDigestIsa.h"

namespace {

inline __m512i FoldInto512(__m512i AX, __m512i AConstants, __m512i ANext) {
  const __m512i lo = _mm512_clmulepi64_epi128(AX, AConstants, 0x00);
  const __m512i hi = _mm512_clmulepi64_epi128(AX, AConstants, 0x11);
  return _mm512_ternarylogic_epi64(lo, hi, ANext, 0x96);  // three-way xor
}

inline __m512i Load512(const std::uint8_t* AData) { return _mm512_loadu_si512(AData); }

// The same pair of constants in every 128-bit lane.
inline __m512i Broadcast(long long AHi, long long ALo) { return _mm512_set4_epi64(AHi, ALo, AHi, ALo); }

// Lane ALane of AZ (the masked form: GCC 12 warns about the unmasked one's undefined source).
template <int ALane>
inline __m128i Lane(__m512i AZ) {
  return _mm512_maskz_extracti32x4_epi32(0xF, AZ, ALane);
}

}  // namespace

std::uint32_t Crc32UpdateVpclmul(std::uint32_t ACrc, const std::uint8_t* AData, std::size_t ASize) {
  if (ASize < 256) return Crc32UpdatePclmul(ACrc, AData, ASize);
  const __m512i fold2048 = Broadcast(Fold2048Hi, Fold2048Lo);
  const __m512i fold512 = Broadcast(Fold512Hi, Fold512Lo);
  __m512i z0 = _mm512_xor_si512(Load512(AData), _mm512_zextsi128_si512(_mm_cvtsi32_si128(static_cast<int>(ACrc))));
  __m512i z1 = Load512(AData + 64), z2 = Load512(AData + 128), z3 = Load512(AData + 192);
  AData += 256;
  ASize -= 256;
  for (; ASize >= 256; AData += 256, ASize -= 256) {
    z0 = FoldInto512(z0, fold2048, Load512(AData));
    z1 = FoldInto512(z1, fold2048, Load512(AData + 64));
    z2 = FoldInto512(z2, fold2048, Load512(AData + 128));
    z3 = FoldInto512(z3, fold2048, Load512(AData + 192));
  }
  __m512i z = FoldInto512(FoldInto512(FoldInto512(z0, fold512, z1), fold512, z2), fold512, z3);
  for (; ASize >= 64; AData += 64, ASize -= 64) z = FoldInto512(z, fold512, Load512(AData));
  __m128i x = Lane<0>(z);
  x = FoldInto(x, Fold128(), Lane<1>(z));
  x = FoldInto(x, Fold128(), Lane<2>(z));
  x = FoldInto(x, Fold128(), Lane<3>(z));
  for (; ASize >= 16; AData += 16, ASize -= 16) x = FoldInto(x, Fold128(), Load128(AData));
  return Crc32UpdatePortable(Reduce128(x), AData, ASize);
}
