#pragma once
// Up to four SHA-512 states advanced side by side over the same blocks, one per 64-bit
// lane of 256-bit registers, from one message schedule; a traits type V supplies the
// big sigmas, Ch and Maj of each instruction set. Internal linkage (see uDigestIsa.h).

#include "uSha512Schedule.h"

namespace {

template <typename V>
struct TLanes {
  using Vec = __m256i;

  // One round; the caller renames the registers instead of moving them. The rounds are
  // a chain through e (and one through a): whatever does not need this round's e is
  // summed first, Ch(e) next and Sigma1(e) last, and the new e is summed apart from t1,
  // so that it waits for three operations after e instead of five.
  static QV_FORCE_INLINE void Round(Vec a, Vec b, Vec c, Vec& d, Vec e, Vec f, Vec g, Vec& h,
                                    const std::uint64_t* AWk) {
    const Vec hk = Pin(_mm256_add_epi64(h, _mm256_set1_epi64x(static_cast<long long>(*AWk))));
    const Vec ch = V::Ch(e, f, g);
    const Vec s1 = V::BigSigma1(e);
    const Vec t1 = _mm256_add_epi64(Pin(_mm256_add_epi64(hk, ch)), s1);
    d = _mm256_add_epi64(Pin(_mm256_add_epi64(Pin(_mm256_add_epi64(d, hk)), ch)), s1);
    h = _mm256_add_epi64(V::BigSigma0(a), Pin(_mm256_add_epi64(V::Maj(a, b, c), t1)));
  }

  static void Compress(std::uint64_t* AStates, std::size_t ALanes, const std::uint8_t* ABlocks,
                       std::size_t ACount) {
    std::uint64_t words[8][4] = {};  // word-major: words[w][lane]
    for (std::size_t l = 0; l < ALanes; ++l)
      for (int w = 0; w < 8; ++w) words[w][l] = AStates[8 * l + w];
    Vec s[8];
    for (int w = 0; w < 8; ++w) s[w] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(words[w]));
    Vec a, b, c, d, e, f, g, h;
    ForEachBlock<V>(
        ABlocks, ACount,
        [&]() QV_LAMBDA_INLINE {
          a = s[0], b = s[1], c = s[2], d = s[3];
          e = s[4], f = s[5], g = s[6], h = s[7];
        },
        [&](const std::uint64_t* AWk) QV_LAMBDA_INLINE {
          Round(a, b, c, d, e, f, g, h, AWk);
          Round(h, a, b, c, d, e, f, g, AWk + 1);
          Round(g, h, a, b, c, d, e, f, AWk + 2);
          Round(f, g, h, a, b, c, d, e, AWk + 3);
          Round(e, f, g, h, a, b, c, d, AWk + 4);
          Round(d, e, f, g, h, a, b, c, AWk + 5);
          Round(c, d, e, f, g, h, a, b, AWk + 6);
          Round(b, c, d, e, f, g, h, a, AWk + 7);
        },
        [&]() QV_LAMBDA_INLINE {
          s[0] = _mm256_add_epi64(s[0], a);
          s[1] = _mm256_add_epi64(s[1], b);
          s[2] = _mm256_add_epi64(s[2], c);
          s[3] = _mm256_add_epi64(s[3], d);
          s[4] = _mm256_add_epi64(s[4], e);
          s[5] = _mm256_add_epi64(s[5], f);
          s[6] = _mm256_add_epi64(s[6], g);
          s[7] = _mm256_add_epi64(s[7], h);
        });
    for (int w = 0; w < 8; ++w) _mm256_storeu_si256(reinterpret_cast<__m256i*>(words[w]), s[w]);
    for (std::size_t l = 0; l < ALanes; ++l)
      for (int w = 0; w < 8; ++w) AStates[8 * l + w] = words[w][l];
  }
};

}  // namespace
