/*
 * Declares the MD5 hasher on the shared block-hash base: 64-byte blocks and four 32-bit
 * little-endian state words, with the compression taken from Paths() unless one is passed.
 */
#pragma once
// MD5 (RFC 1321).

#include "uBlockHash.h"

class TNxMD5Hash final : public TNxBlockHash<std::uint32_t, 64, 4, std::endian::little> {
 public:
  static std::span<const TNxDigestPath<TCompress>> Paths();
  explicit TNxMD5Hash(const TNxDigestPath<TCompress>& APath = BestPath(Paths())) : TNxBlockHash(APath) {}

 protected:
  TNxHash HashAlgorithm() const override { return hshMd5; }
  void LoadInitialState(std::uint32_t* AHash) const override;
};
