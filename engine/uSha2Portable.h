#pragma once
// The portable SHA-2 compression, written once for SHA-256 (32-bit words, 64 rounds)
// and SHA-512 (64-bit words, 80 rounds). A traits type supplies the word, the round
// constants and the four sigma functions; everything else is the same algorithm.

#include <cstddef>
#include <cstdint>

#include "uBytes.h"

namespace NxSha2Portable {

// One round; the caller renames the registers instead of shifting them. Maj reuses
// a^b of the round before (it is this round's b^c) and hands its own a^b on.
template <typename T, typename W = typename T::TWord>
inline void Round(W a, W b, W& d, W e, W f, W g, W& h, W kw, W& bc) {
  const W t1 = h + T::Sigma1(e) + (g ^ (e & (f ^ g))) + kw;
  const W ab = a ^ b;
  d += t1;
  h = t1 + T::Sigma0(a) + (b ^ (ab & bc));
  bc = ab;
}

template <typename T>
void Compress(typename T::TWord* AHash, const std::uint8_t* ABlocks, std::size_t ACount) {
  using W = typename T::TWord;
  constexpr const W* K = T::K;
  for (; ACount--; ABlocks += 16 * sizeof(W)) {
    W w[16];
    for (int i = 0; i < 16; ++i) w[i] = LoadBE<W>(ABlocks + sizeof(W) * i);
    W a = AHash[0], b = AHash[1], c = AHash[2], d = AHash[3];
    W e = AHash[4], f = AHash[5], g = AHash[6], h = AHash[7];
    W bc = b ^ c;
#pragma GCC unroll 8
    for (int i = 0; i < T::Rounds; i += 16) {
      // Rounds 16 and later expand the schedule in place in the 16-word ring.
      auto Wt = [&](int j) -> W {
        if (i == 0) return w[j];
        return w[j] += T::sigma1(w[(j + 14) & 15]) + w[(j + 9) & 15] + T::sigma0(w[(j + 1) & 15]);
      };
      Round<T>(a, b, d, e, f, g, h, K[i + 0] + Wt(0), bc);
      Round<T>(h, a, c, d, e, f, g, K[i + 1] + Wt(1), bc);
      Round<T>(g, h, b, c, d, e, f, K[i + 2] + Wt(2), bc);
      Round<T>(f, g, a, b, c, d, e, K[i + 3] + Wt(3), bc);
      Round<T>(e, f, h, a, b, c, d, K[i + 4] + Wt(4), bc);
      Round<T>(d, e, g, h, a, b, c, K[i + 5] + Wt(5), bc);
      Round<T>(c, d, f, g, h, a, b, K[i + 6] + Wt(6), bc);
      Round<T>(b, c, e, f, g, h, a, K[i + 7] + Wt(7), bc);
      Round<T>(a, b, d, e, f, g, h, K[i + 8] + Wt(8), bc);
      Round<T>(h, a, c, d, e, f, g, K[i + 9] + Wt(9), bc);
      Round<T>(g, h, b, c, d, e, f, K[i + 10] + Wt(10), bc);
      Round<T>(f, g, a, b, c, d, e, K[i + 11] + Wt(11), bc);
      Round<T>(e, f, h, a, b, c, d, K[i + 12] + Wt(12), bc);
      Round<T>(d, e, g, h, a, b, c, K[i + 13] + Wt(13), bc);
      Round<T>(c, d, f, g, h, a, b, K[i + 14] + Wt(14), bc);
      Round<T>(b, c, e, f, g, h, a, K[i + 15] + Wt(15), bc);
    }
    AHash[0] += a;
    AHash[1] += b;
    AHash[2] += c;
    AHash[3] += d;
    AHash[4] += e;
    AHash[5] += f;
    AHash[6] += g;
    AHash[7] += h;
  }
}

// "Lanes" without a shared schedule: each state on its own, one after another. The
// last entry of each family's lane paths, so that every processor has one.
template <typename T>
void Lanes(typename T::TWord* AStates, std::size_t ALanes, const std::uint8_t* ABlocks, std::size_t ACount) {
  for (std::size_t l = 0; l < ALanes; ++l) Compress<T>(AStates + 8 * l, ABlocks, ACount);
}

}  // namespace NxSha2Portable
