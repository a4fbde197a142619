/*
 * Declares the SHA-1 hasher: 64-byte blocks and five 32-bit big-endian state words, with the
 * portable compression declared at namespace scope.
 */
#pragma once
// SHA-1 (FIPS 180-4).

#include "uBlockHash.h"

class TNxSHA1Hash final : public TNxBlockHash<std::uint32_t, 64, 5, std::endian::big> {
 public:
  static std::span<const TNxDigestPath<TCompress>> Paths();
  explicit TNxSHA1Hash(const TNxDigestPath<TCompress>& APath = BestPath(Paths())) : TNxBlockHash(APath) {}

 protected:
  TNxHash HashAlgorithm() const override { return hshSha1; }
  void LoadInitialState(std::uint32_t* AHash) const override;
};

void Sha1CompressPortable(std::uint32_t* AHash, const std::uint8_t* ABlocks, std::size_t ACount);
