#pragma once
// SHA-384, SHA-512, SHA-512/224 and SHA-512/256 (FIPS 180-4): one engine, four
// initial states, each variant emitting the leading bytes of the final state.

#include "uBlockHash.h"

using TNxSha512Compress = void (*)(std::uint64_t* AHash, const std::uint8_t* ABlocks, std::size_t ACount);
std::span<const TNxDigestPath<TNxSha512Compress>> Sha512Paths();
void Sha512CompressPortable(std::uint64_t* AHash, const std::uint8_t* ABlocks, std::size_t ACount);
// Up to four of the variants side by side over the same blocks (uHashLanes).
std::span<const TNxLanePath<std::uint64_t>> Sha512LanePaths();
// The initial state of one of the four variants.
const std::uint64_t* Sha512InitialState(TNxHash AHash);

class TNxSHA512Base : public TNxBlockHash<std::uint64_t, 128, 8, std::endian::big> {
 public:
  static std::span<const TNxDigestPath<TCompress>> Paths() { return Sha512Paths(); }
  using TNxBlockHash::TNxBlockHash;

 protected:
  void LoadInitialState(std::uint64_t* AHash) const final;
};

#define NX_SHA512_VARIANT(Class, Algo)                                                                  \
  class Class final : public TNxSHA512Base {                                                            \
   public:                                                                                              \
    explicit Class(const TNxDigestPath<TCompress>& APath = BestPath(Paths())) : TNxSHA512Base(APath) {} \
                                                                                                        \
   protected:                                                                                           \
    TNxHash HashAlgorithm() const override { return Algo; }                                             \
  };

NX_SHA512_VARIANT(TNxSHA384Hash, hshSha384)
NX_SHA512_VARIANT(TNxSHA512Hash, hshSha512)
NX_SHA512_VARIANT(TNxSHA512224Hash, hshSha512224)
NX_SHA512_VARIANT(TNxSHA512256Hash, hshSha512256)
#undef NX_SHA512_VARIANT
