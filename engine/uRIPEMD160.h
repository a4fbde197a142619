#pragma once
// RIPEMD-160 (ISO/IEC 10118-3).

#include "uBlockHash.h"

class TNxRIPEMD160Hash final : public TNxBlockHash<std::uint32_t, 64, 5, std::endian::little> {
 protected:
  TNxHash HashAlgorithm() const override { return hshRipeMd160; }
  void LoadInitialState(std::uint32_t* AHash) const override;
  void Compress(std::uint32_t* AHash, const std::uint8_t* ABlocks, std::size_t ACount) const override;
};
