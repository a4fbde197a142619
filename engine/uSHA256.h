#pragma once
// SHA-224 and SHA-256 (FIPS 180-4): one engine, two initial states.

#include "uBlockHash.h"

using TNxSha256Compress = void (*)(std::uint32_t* AHash, const std::uint8_t* ABlocks, std::size_t ACount);
std::span<const TNxDigestPath<TNxSha256Compress>> Sha256Paths();
void Sha256CompressPortable(std::uint32_t* AHash, const std::uint8_t* ABlocks, std::size_t ACount);
// SHA-224 and SHA-256 states side by side over the same blocks (uHashLanes).
std::span<const TNxLanePath<std::uint32_t>> Sha256LanePaths();
// The initial state of SHA-224 or SHA-256.
const std::uint32_t* Sha256InitialState(TNxHash AHash);

class TNxSHA256Base : public TNxBlockHash<std::uint32_t, 64, 8, std::endian::big> {
 public:
  static std::span<const TNxDigestPath<TCompress>> Paths() { return Sha256Paths(); }
  using TNxBlockHash::TNxBlockHash;

 protected:
  void LoadInitialState(std::uint32_t* AHash) const final;
};

class TNxSHA224Hash final : public TNxSHA256Base {
 public:
  explicit TNxSHA224Hash(const TNxDigestPath<TCompress>& APath = BestPath(Paths())) : TNxSHA256Base(APath) {}

 protected:
  TNxHash HashAlgorithm() const override { return hshSha224; }
};

class TNxSHA256Hash final : public TNxSHA256Base {
 public:
  explicit TNxSHA256Hash(const TNxDigestPath<TCompress>& APath = BestPath(Paths())) : TNxSHA256Base(APath) {}

 protected:
  TNxHash HashAlgorithm() const override { return hshSha256; }
};
