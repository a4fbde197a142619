// Algorithm names from outside (aliases) and from stored files (keys), and the set type.

#include <gtest/gtest.h>

#include <vector>

#include "uHashAlgorithms.h"

namespace {

// Accepted rows mix case and spellings with and without hyphens, while refused rows are near
// misses: a leading space, an unsupported width, a hyphenated RIPEMD. For refused rows only the
// return value is checked, so their empty hash field is never compared.
TEST(HashNames, FromNameAcceptsAliasesIgnoringAsciiCase) {
  struct Row {
    const char* name;
    bool ok;
    TNxHash hash;
  };
  const Row rows[] = {
      {"SHA-512/224", true, hshSha512224}, {"RMD160", true, hshRipeMd160}, {"crc-32", true, hshCrc32},
      {"Sha-512-256", true, hshSha512256}, {"sha1", true, hshSha1},         {"MD5", true, hshMd5},
      {"crc-64", false, {}},              {"", false, {}},                  {" sha1", false, {}},
      {"sha-512/384", false, {}},          {"ripemd-160", false, {}},
  };
  for (const Row& r : rows) {
    // Reset before each row, so a result written by one row cannot carry into the next.
    TNxHash h = hshMd5;
    EXPECT_EQ(HashFromName(r.name, h), r.ok) << r.name;
    if (r.ok) {
      EXPECT_EQ(h, r.hash) << r.name;
    }
  }
}

TEST(HashNames, FromKeyAcceptsOnlyKeys) {
  TNxHash h = hshMd5;
  EXPECT_TRUE(HashFromKey("SHA256", h));
  EXPECT_EQ(h, hshSha256);
  EXPECT_TRUE(HashFromKey("sha512-224", h));
  EXPECT_EQ(h, hshSha512224);
  // Keys are stricter than aliases: the hyphenated and short spellings accepted by HashFromName
  // are refused here.
  EXPECT_FALSE(HashFromKey("sha-256", h));
  EXPECT_FALSE(HashFromKey("rmd160", h));
  EXPECT_FALSE(HashFromKey("", h));
  for (int i = 0; i < HashCount; ++i) {
    ASSERT_TRUE(HashFromKey(HashKeys[i], h));
    EXPECT_EQ(h, HashAt(i));
    ASSERT_TRUE(HashFromName(HashKeys[i], h)) << "every key is also an alias";
    EXPECT_EQ(h, HashAt(i));
  }
}

TEST(HashSet, HoldsOrdinalsAsMaskBitsAndIteratesInOrder) {
  TNxHashes s{hshSha512256, hshCrc32, hshSha1};
  // Each hash sets the bit at its ordinal: CRC-32 is 0, SHA-1 is 3 and SHA-512/256 is 9, so the
  // mask is 1 + 8 + 512 = 521.
  EXPECT_EQ(s.Mask(), (1u << 9) | (1u << 0) | (1u << 3));
  EXPECT_EQ(s.Count(), 3);
  std::vector<TNxHash> order(s.begin(), s.end());
  // Iteration follows ascending ordinal, not the order of the initializer list.
  EXPECT_EQ(order, (std::vector<TNxHash>{hshCrc32, hshSha1, hshSha512256}));
  s.Exclude(hshSha1);
  EXPECT_FALSE(s.Contains(hshSha1));
  // Bits above the known hashes are dropped, so a mask with every low bit set equals All().
  EXPECT_EQ(TNxHashes::FromMask(0xFFFF), TNxHashes::All());
  EXPECT_EQ(TNxHashes::All().Count(), HashCount);
  EXPECT_EQ((TNxHashes{hshMd5, hshSha1} - TNxHashes{hshSha1}), TNxHashes{hshMd5});
}

}  // namespace
