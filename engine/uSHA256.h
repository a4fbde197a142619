#pragma once
// SHA-224 and SHA-256 (FIPS 180-4): one engine, two initial states.

#include "uBlockHash.h"

class TNxSHA256Base : public TNxBlockHash<std::uint32_t, 64, 8, std::endian::big> {
 protected:
  void Compress(std::uint32_t* AHash, const std::uint8_t* ABlocks, std::size_t ACount) const override;
};

class TNxSHA224Hash final : public TNxSHA256Base {
 protected:
  TNxHash HashAlgorithm() const override { return hshSha224; }
  void LoadInitialState(std::uint32_t* AHash) const override;
};

class TNxSHA256Hash final : public TNxSHA256Base {
 protected:
  TNxHash HashAlgorithm() const override { return hshSha256; }
  void LoadInitialState(std::uint32_t* AHash) const override;
};
