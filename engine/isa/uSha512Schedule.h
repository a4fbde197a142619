#pragma once
// The SHA-512 message schedule in vector registers, shared by the files built with
// AVX2 and with AVX-512; a traits type V supplies the small sigmas of each instruction
// set. Internal linkage on purpose (see uDigestIsa.h). Vector loads and stores are the
// unaligned forms throughout: 64-bit Windows does not align the stack beyond 16 bytes
// for GCC.
//
// A block's schedule runs in 128-bit registers, two words each, in a ring of eight,
// and lands in memory as W[t] + K[t]: whatever consumes it (one state in general
// registers, or several states side by side in vector lanes) reads one word per round.

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

// The rounds and the schedule steps must melt into one straight run of instructions
// for the registers to stay registers; GCC's size heuristics would keep some as calls.
#define QV_FORCE_INLINE inline __attribute__((always_inline))
#define QV_LAMBDA_INLINE __attribute__((always_inline))

namespace {

// Keeps the compiler from regrouping a sum across this point: the rounds group their
// additions by when each term is ready, and the regrouped form is a longer chain.
template <typename T>
QV_FORCE_INLINE T Pin(T AValue) {
  __asm__("" : "+v"(AValue));
  return AValue;
}

// WK[t] = W[t] + K[t], a block at a time. Each pair of words depends on the pair
// before it, so the schedule is a chain of its own: a block's rounds run while the
// schedule of the next block is computed a few pairs between each eight rounds, and
// the two chains overlap.
template <typename V>
class TScheduler {
 public:
  // Pairs 0 to 7: the block's own words.
  QV_FORCE_INLINE void Start(const std::uint8_t* ABlock, std::uint64_t* AWk) {
    const __m128i byteSwap = _mm_set_epi64x(0x08090a0b0c0d0e0fLL, 0x0001020304050607LL);
    for (int p = 0; p < 8; ++p) {
      x[p] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(ABlock + 16 * p)), byteSwap);
      Store(AWk, p);
    }
  }
  // Pairs P to P+3 (P = 8, 12, ..., 36).
  template <int P>
  QV_FORCE_INLINE void Next4(std::uint64_t* AWk) {
    Pair<P>(AWk);
    Pair<P + 1>(AWk);
    Pair<P + 2>(AWk);
    Pair<P + 3>(AWk);
  }
  QV_FORCE_INLINE void All(const std::uint8_t* ABlock, std::uint64_t* AWk) {
    Start(ABlock, AWk);
    Next4<8>(AWk), Next4<12>(AWk), Next4<16>(AWk), Next4<20>(AWk);
    Next4<24>(AWk), Next4<28>(AWk), Next4<32>(AWk), Next4<36>(AWk);
  }

 private:
  // Words 2P and 2P+1 from words 2P-2.., 2P-7.., 2P-15.. and 2P-16.. (pairs P-1,
  // P-4/P-3, P-8/P-7 and P-8, the last in the register this pair replaces).
  template <int P>
  QV_FORCE_INLINE void Pair(std::uint64_t* AWk) {
    const __m128i w15 = _mm_alignr_epi8(x[(P - 7) & 7], x[P & 7], 8);
    const __m128i w7 = _mm_alignr_epi8(x[(P - 3) & 7], x[(P - 4) & 7], 8);
    x[P & 7] = _mm_add_epi64(_mm_add_epi64(x[P & 7], V::SmallSigma0(w15)),
                             _mm_add_epi64(w7, V::SmallSigma1(x[(P - 1) & 7])));
    Store(AWk, P);
  }
  QV_FORCE_INLINE void Store(std::uint64_t* AWk, int P) {
    const auto* k = reinterpret_cast<const __m128i*>(Sha512RoundConstants + 2 * P);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(AWk + 2 * P), _mm_add_epi64(x[P & 7], _mm_loadu_si128(k)));
  }

  __m128i x[8];
};

// Runs AEightRounds(wk + 8 * g) for the ten groups g of each block, computing the next
// block's schedule in between; ABegin() and AEnd() load and add the state around them.
template <typename V, typename TBegin, typename TEightRounds, typename TEnd>
QV_FORCE_INLINE void ForEachBlock(const std::uint8_t* ABlocks, std::size_t ACount, TBegin&& ABegin,
                                  TEightRounds&& AEightRounds, TEnd&& AEnd) {
  if (ACount == 0) return;
  std::uint64_t wk[2][80];
  TScheduler<V> schedule;
  schedule.All(ABlocks, wk[0]);
  for (std::size_t n = 0; n < ACount; ++n, ABlocks += 128) {
    const std::uint64_t* cur = wk[n & 1];
    std::uint64_t* next = wk[(n + 1) & 1];
    const bool more = n + 1 < ACount;
    ABegin();
    AEightRounds(cur);
    if (more) schedule.Start(ABlocks + 128, next);
    AEightRounds(cur + 8);
    if (more) schedule.template Next4<8>(next);
    AEightRounds(cur + 16);
    if (more) schedule.template Next4<12>(next);
    AEightRounds(cur + 24);
    if (more) schedule.template Next4<16>(next);
    AEightRounds(cur + 32);
    if (more) schedule.template Next4<20>(next);
    AEightRounds(cur + 40);
    if (more) schedule.template Next4<24>(next);
    AEightRounds(cur + 48);
    if (more) schedule.template Next4<28>(next);
    AEightRounds(cur + 56);
    if (more) schedule.template Next4<32>(next);
    AEightRounds(cur + 64);
    if (more) schedule.template Next4<36>(next);
    AEightRounds(cur + 72);
    AEnd();
  }
}

}  // namespace
