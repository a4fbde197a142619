// CRC-32 folded 64 bytes at a time with PCLMULQDQ: four independent 128-bit remainders
// keep the multipliers busy, then fold into one and reduce.

#include "uCrc32Fold.h"
#include "uDigestIsa.h"

std::uint32_t Crc32UpdatePclmul(std::uint32_t ACrc, const std::uint8_t* AData, std::size_t ASize) {
  if (ASize < 64) return Crc32UpdatePortable(ACrc, AData, ASize);
  __m128i x0 = _mm_xor_si128(Load128(AData), _mm_cvtsi32_si128(static_cast<int>(ACrc)));
  __m128i x1 = Load128(AData + 16), x2 = Load128(AData + 32), x3 = Load128(AData + 48);
  AData += 64;
  ASize -= 64;
  for (; ASize >= 64; AData += 64, ASize -= 64) {
    x0 = FoldInto(x0, Fold512(), Load128(AData));
    x1 = FoldInto(x1, Fold512(), Load128(AData + 16));
    x2 = FoldInto(x2, Fold512(), Load128(AData + 32));
    x3 = FoldInto(x3, Fold512(), Load128(AData + 48));
  }
  __m128i x = FoldInto(FoldInto(FoldInto(x0, Fold128(), x1), Fold128(), x2), Fold128(), x3);
  for (; ASize >= 16; AData += 16, ASize -= 16) x = FoldInto(x, Fold128(), Load128(AData));
  return Crc32UpdatePortable(Reduce128(x), AData, ASize);
}
