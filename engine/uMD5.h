#pragma once
// MD5 (RFC 1321).

#include "uBlockHash.h"

class TNxMD5Hash final : public TNxBlockHash<std::uint32_t, 64, 4, std::endian::little> {
 protected:
  TNxHash HashAlgorithm() const override { return hshMd5; }
  void LoadInitialState(std::uint32_t* AHash) const override;
  void Compress(std::uint32_t* AHash, const std::uint8_t* ABlocks, std::size_t ACount) const override;
};
