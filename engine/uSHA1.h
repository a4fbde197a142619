#pragma once
// SHA-1 (FIPS 180-4).

#include "uBlockHash.h"

class TNxSHA1Hash final : public TNxBlockHash<std::uint32_t, 64, 5, std::endian::big> {
 protected:
  TNxHash HashAlgorithm() const override { return hshSha1; }
  void LoadInitialState(std::uint32_t* AHash) const override;
  void Compress(std::uint32_t* AHash, const std::uint8_t* ABlocks, std::size_t ACount) const override;
};
