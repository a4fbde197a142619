#pragma once
// SHA-384, SHA-512, SHA-512/224 and SHA-512/256 (FIPS 180-4): one engine, four
// initial states, each variant emitting the leading bytes of the final state.

#include "uBlockHash.h"

class TNxSHA512Base : public TNxBlockHash<std::uint64_t, 128, 8, std::endian::big> {
 protected:
  void Compress(std::uint64_t* AHash, const std::uint8_t* ABlocks, std::size_t ACount) const override;
};

#define NX_SHA512_VARIANT(Class, Algo)                                    \
  class Class final : public TNxSHA512Base {                              \
   protected:                                                             \
    TNxHash HashAlgorithm() const override { return Algo; }               \
    void LoadInitialState(std::uint64_t* AHash) const override;           \
  };

NX_SHA512_VARIANT(TNxSHA384Hash, hshSha384)
NX_SHA512_VARIANT(TNxSHA512Hash, hshSha512)
NX_SHA512_VARIANT(TNxSHA512224Hash, hshSha512224)
NX_SHA512_VARIANT(TNxSHA512256Hash, hshSha512256)
#undef NX_SHA512_VARIANT
