/*
 * Declares the RIPEMD-160 hasher on the shared block-hash base: 64-byte blocks and five 32-bit
 * little-endian state words, with the compression taken from Paths() unless one is passed.
 */
#pragma once
// RIPEMD-160 (ISO/IEC 10118-3).

#include "uBlockHash.h"

class TNxRIPEMD160Hash final : public TNxBlockHash<std::uint32_t, 64, 5, std::endian::little> {
 public:
  static std::span<const TNxDigestPath<TCompress>> Paths();
  explicit TNxRIPEMD160Hash(const TNxDigestPath<TCompress>& APath = BestPath(Paths())) : TNxBlockHash(APath) {}

 protected:
  TNxHash HashAlgorithm() const override { return hshRipeMd160; }
  void LoadInitialState(std::uint32_t* AHash) const override;
};
