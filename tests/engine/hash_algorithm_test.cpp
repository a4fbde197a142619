// The incremental interface: sizes and names per algorithm, the init/final lifecycle,
// reset and state restore.

#include <gtest/gtest.h>

#include "uHash.h"

namespace {

// Each row pairs an algorithm with its block size in bytes, digest size in bits and display name;
// CRC-32 is the only row with block size 0. The byte and hex-length checks come from the bits, so
// SHA-512/224 with 224 bits expects 28 bytes and 56 hex characters.
TEST(HashAlgorithm, SizesAndNamesFollowTheAlgorithm) {
  struct Row {
    TNxHash hash;
    int block;
    int bits;
    const char* name;
  };
  const Row rows[] = {
      {hshCrc32, 0, 32, "CRC-32"},          {hshMd5, 64, 128, "MD5"},           {hshRipeMd160, 64, 160, "RIPEMD-160"},
      {hshSha1, 64, 160, "SHA-1"},          {hshSha224, 64, 224, "SHA-224"},    {hshSha256, 64, 256, "SHA-256"},
      {hshSha384, 128, 384, "SHA-384"},     {hshSha512, 128, 512, "SHA-512"},   {hshSha512224, 128, 224, "SHA-512/224"},
      {hshSha512256, 128, 256, "SHA-512/256"},
  };
  for (const Row& r : rows) {
    auto algo = CreateHashAlgorithm(r.hash);
    // Each failure is labelled with the row's name, because all ten rows run inside one test.
    SCOPED_TRACE(r.name);
    EXPECT_EQ(algo->GetHashAlgorithm(), r.hash);
    EXPECT_EQ(algo->GetBlockSize(), r.block);
    EXPECT_EQ(algo->GetHashValueSize(), r.bits);
    EXPECT_EQ(algo->GetHashValueSizeInBytes(), r.bits / 8);
    EXPECT_EQ(algo->GetHashName(), r.name);
    EXPECT_EQ(HashHexLengths[Ord(r.hash)], r.bits / 4);
    // HashInit followed at once by HashFinal, with no update, must still give a digest of the full
    // length.
    TNxBytes digest;
    algo->HashInit();
    algo->HashFinal(digest);
    EXPECT_EQ(digest.size(), static_cast<std::size_t>(r.bits / 8));
  }
}

// Walks every algorithm through the states it passes: uninitialized when created, initialized
// after HashInit, and uninitialized again once HashFinalDigest has returned.
TEST(HashAlgorithm, FinishingLeavesTheObjectReset) {
  for (int i = 0; i < HashCount; ++i) {
    auto algo = CreateHashAlgorithm(HashAt(i));
    EXPECT_FALSE(algo->Initialized());
    algo->HashInit();
    EXPECT_TRUE(algo->Initialized());
    algo->HashUpdate("abc", 3);
    const INxDigest digest = algo->HashFinalDigest();
    EXPECT_FALSE(algo->Initialized());
    EXPECT_EQ(digest->Algorithm(), HashAt(i));
    // The digest records which algorithm made it and has the length HashDigestBytes gives for that
    // algorithm.
    EXPECT_EQ(digest->Length(), HashDigestBytes(HashAt(i)));
  }
}

TEST(HashAlgorithm, InitDiscardsWhatCameBefore) {
  for (int i = 0; i < HashCount; ++i) {
    auto algo = CreateHashAlgorithm(HashAt(i));
    // HashFull is used before any HashInit, and its result is the digest that must come back after
    // an abandoned run.
    const std::string expected = algo->HashFull("abc", 3)->ToString();
    algo->HashInit();
    algo->HashUpdate("left over from an abandoned run", 31);
    // HashReset throws away the 31 bytes already fed, without producing a digest, and leaves the
    // object uninitialized.
    algo->HashReset();
    EXPECT_FALSE(algo->Initialized());
    EXPECT_EQ(algo->HashFull("abc", 3)->ToString(), expected) << HashDisplayName(HashAt(i));
  }
}

// Both strings are the MD5 of empty input, in two text forms; HashInit is needed before the second
// call because HashFinalStr ends the first run.
TEST(HashAlgorithm, FinalStrRendersEachForm) {
  auto algo = CreateHashAlgorithm(hshMd5);
  algo->HashInit();
  EXPECT_EQ(algo->HashFinalStr(dotHexUpperCase), "D41D8CD98F00B204E9800998ECF8427E");
  algo->HashInit();
  EXPECT_EQ(algo->HashFinalStr(dotBase64), "1B2M2Y8AsgTpgAmY7PhCfg==");
}

// A restore is accepted only when the given size is the algorithm's whole context, and an accepted
// restore leaves the object initialized and ready for updates.
TEST(HashAlgorithm, RestoreStateNeedsAWholeContext) {
  auto crc = CreateHashAlgorithm(hshCrc32);
  const std::uint32_t preset = 0xFFFFFFFFu;
  // Three bytes are less than the four-byte CRC-32 context, so the call is refused.
  EXPECT_FALSE(crc->RestoreState(&preset, 3));
  ASSERT_TRUE(crc->RestoreState(&preset, 4));
  EXPECT_TRUE(crc->Initialized());
  crc->HashUpdate("123456789", 9);
  // The expected value is the usual CRC-32 of these nine characters from a fresh start, so
  // restoring this preset works the same as HashInit.
  EXPECT_EQ(crc->HashFinalStr(dotHexLowerCase), "cbf43926");

  auto sha = CreateHashAlgorithm(hshSha256);
  std::uint8_t small[16] = {};
  // Sixteen bytes are too few for a SHA-256 context, and the refused restore leaves the object
  // uninitialized.
  EXPECT_FALSE(sha->RestoreState(small, sizeof small));
  EXPECT_FALSE(sha->Initialized());
}

}  // namespace
