#pragma once
// CRC-32 of zlib and PNG (reflected 0xEDB88320), emitted most significant byte first.

#include <cstdint>

#include "uDigestPath.h"
#include "uHash.h"

// Advances the running (not complemented) register over ASize bytes.
using TNxCrc32Update = std::uint32_t (*)(std::uint32_t ACrc, const std::uint8_t* AData, std::size_t ASize);
std::uint32_t Crc32UpdatePortable(std::uint32_t ACrc, const std::uint8_t* AData, std::size_t ASize);

class TNxCRC32Hash final : public TNxHashBase {
 public:
  static std::span<const TNxDigestPath<TNxCrc32Update>> Paths();
  explicit TNxCRC32Hash(const TNxDigestPath<TNxCrc32Update>& APath = BestPath(Paths())) : FPath(&APath) {}
  ~TNxCRC32Hash() override {
    if (FInitialized) HashReset();
  }

  void HashInit() override;
  void HashReset() override;
  void HashUpdate(const void* ABuffer, std::size_t ASize) override;
  void HashFinal(TNxBytes& ADigest) override;
  bool RestoreState(const void* AState, int AStateSize) override;

 protected:
  int BlockSizeInBits() const override { return 0; }
  TNxHash HashAlgorithm() const override { return hshCrc32; }

 private:
  std::uint32_t FCrc = 0;
  const TNxDigestPath<TNxCrc32Update>* FPath;
};
