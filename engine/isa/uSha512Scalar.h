#pragma once
// One SHA-512 state in general registers, its message schedule in vector registers
// (64-bit builds only: eight 32-bit registers cannot hold the state). Internal linkage
// (see uDigestIsa.h).

#include "uSha512Schedule.h"

#ifdef __x86_64__
namespace {

// Built with BMI2: rorx rotates without destroying its source, a move saved per rotation.
template <typename V>
struct TScalar {
  static QV_FORCE_INLINE std::uint64_t Rotr(std::uint64_t x, int n) { return (x >> n) | (x << (64 - n)); }
  static QV_FORCE_INLINE std::uint64_t Sigma0(std::uint64_t x) { return Rotr(x, 28) ^ Rotr(x, 34) ^ Rotr(x, 39); }
  static QV_FORCE_INLINE std::uint64_t Sigma1(std::uint64_t x) { return Rotr(x, 14) ^ Rotr(x, 18) ^ Rotr(x, 41); }

  static QV_FORCE_INLINE std::uint64_t PinScalar(std::uint64_t AValue) {
    __asm__("" : "+r"(AValue));
    return AValue;
  }

  // As the portable round (registers renamed, Maj from this round's and the previous
  // a^b), with t1 summed in the order its terms are ready. One cycle per operation
  // here, so the separate sum for the new e that suits the vector lanes does not pay.
  static QV_FORCE_INLINE void Round(std::uint64_t a, std::uint64_t b, std::uint64_t& d, std::uint64_t e,
                                    std::uint64_t f, std::uint64_t g, std::uint64_t& h, std::uint64_t kw,
                                    std::uint64_t& bc) {
    const std::uint64_t t1 = PinScalar(PinScalar(h + kw) + (g ^ (e & (f ^ g)))) + Sigma1(e);
    const std::uint64_t ab = a ^ b;
    d += t1;
    h = Sigma0(a) + PinScalar((b ^ (ab & bc)) + t1);
    bc = ab;
  }

  static void Compress(std::uint64_t* AHash, const std::uint8_t* ABlocks, std::size_t ACount) {
    std::uint64_t a, b, c, d, e, f, g, h, bc;
    ForEachBlock<V>(
        ABlocks, ACount,
        [&]() QV_LAMBDA_INLINE {
          a = AHash[0], b = AHash[1], c = AHash[2], d = AHash[3];
          e = AHash[4], f = AHash[5], g = AHash[6], h = AHash[7];
          bc = b ^ c;
        },
        [&](const std::uint64_t* AWk) QV_LAMBDA_INLINE {
          Round(a, b, d, e, f, g, h, AWk[0], bc);
          Round(h, a, c, d, e, f, g, AWk[1], bc);
          Round(g, h, b, c, d, e, f, AWk[2], bc);
          Round(f, g, a, b, c, d, e, AWk[3], bc);
          Round(e, f, h, a, b, c, d, AWk[4], bc);
          Round(d, e, g, h, a, b, c, AWk[5], bc);
          Round(c, d, f, g, h, a, b, AWk[6], bc);
          Round(b, c, e, f, g, h, a, AWk[7], bc);
        },
        [&]() QV_LAMBDA_INLINE {
          AHash[0] += a;
          AHash[1] += b;
          AHash[2] += c;
          AHash[3] += d;
          AHash[4] += e;
          AHash[5] += f;
          AHash[6] += g;
          AHash[7] += h;
        });
  }
};

}  // namespace
#endif
