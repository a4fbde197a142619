// Native only: our digests against OpenSSL's and zlib's on random inputs of random
// lengths, fed to us in random pieces.

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <random>

#include "uHash.h"

namespace {

// Indexed by hash ordinal. Ordinal 0, CRC-32, has no entry because ReferenceDigest checks it with
// zlib instead.
const THashTable<const char*> OpenSslNames = {nullptr,  "MD5",    "RIPEMD160", "SHA1",       "SHA224",
                                              "SHA256", "SHA384", "SHA512",    "SHA512-224", "SHA512-256"};

std::string ReferenceDigest(TNxHash AHash, const TNxBytes& AData) {
  TNxDigest digest(AHash);
  if (AHash == hshCrc32) {
    // crc32(0, nullptr, 0) supplies zlib's starting value, which is then run over the whole buffer
    // in one call.
    const uLong crc = crc32(crc32(0, nullptr, 0), AData.data(), static_cast<uInt>(AData.size()));
    // The CRC is stored high byte first, so 0x12345678 becomes the bytes 12 34 56 78 and prints as
    // the usual CRC hex.
    digest.SetValue({std::uint8_t(crc >> 24), std::uint8_t(crc >> 16), std::uint8_t(crc >> 8), std::uint8_t(crc)});
  } else {
    EVP_MD* md = EVP_MD_fetch(nullptr, OpenSslNames[Ord(AHash)], nullptr);
    // A missing digest yields a message instead of hex, so the comparison fails and shows the name
    // instead of crashing.
    if (!md) return "OpenSSL lacks " + std::string(OpenSslNames[Ord(AHash)]);
    TNxBytes out(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    EVP_Digest(AData.data(), AData.size(), out.data(), &length, md, nullptr);
    EVP_MD_free(md);
    out.resize(length);
    digest.SetValue(out);
  }
  return digest.AsString(dotHexLowerCase);
}

TEST(CrossCheck, RandomInputsMatchOpenSslAndZlib) {
  // A fixed seed makes every run draw the same inputs and splits.
  std::mt19937_64 random(0x51756f72766578);
  std::uniform_real_distribution<double> logLength(0.0, 22.0);  // up to 4 MiB, most inputs short
  std::uniform_int_distribution<std::size_t> piece(1, 200000);
  for (int round = 0; round < 24; ++round) {
    // Two raised to a uniform exponent spreads lengths evenly over magnitudes. An exponent of 10
    // gives 1024 bytes, and most draws fall well below the 4 MiB top.
    TNxBytes data(static_cast<std::size_t>(std::exp2(logLength(random))));
    for (auto& b : data) b = static_cast<std::uint8_t>(random());
    for (int i = 0; i < HashCount; ++i) {
      const TNxHash hash = HashAt(i);
      auto algo = CreateHashAlgorithm(hash);
      algo->HashInit();
      for (std::size_t pos = 0; pos < data.size();) {
        // The modulo keeps a piece between zero and what is left, so zero-length updates also
        // occur. With 5 bytes left, a draw of 13 gives 13 % 6 = 1.
        const std::size_t n = std::min(piece(random) % (data.size() - pos + 1), data.size() - pos);
        algo->HashUpdate(data.data() + pos, n);
        pos += n;
      }
      EXPECT_EQ(algo->HashFinalStr(dotHexLowerCase), ReferenceDigest(hash, data))
          << HashDisplayName(hash) << ", " << data.size() << " bytes, round " << round;
    }
  }
}

}  // namespace
