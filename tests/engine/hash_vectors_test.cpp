// Every algorithm against published and generated known answers, fed whole, byte by
// byte and in chunks that straddle block edges, by a fresh and by a reused object.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "VectorFile.h"
#include "uHash.h"

namespace {

class HashVectors : public testing::TestWithParam<const char*> {};

std::string Feed(INxHashAlgorithm& AAlgo, const TNxBytes& AInput, std::size_t AChunk) {
  AAlgo.HashInit();
  for (std::size_t pos = 0; pos < AInput.size(); pos += AChunk)
    AAlgo.HashUpdate(AInput.data() + pos, std::min(AChunk, AInput.size() - pos));
  return AAlgo.HashFinalStr(dotHexLowerCase);
}

std::string FeedRandomSplits(INxHashAlgorithm& AAlgo, const TNxBytes& AInput, std::mt19937& ARandom) {
  std::uniform_int_distribution<std::size_t> step(0, 300);
  AAlgo.HashInit();
  for (std::size_t pos = 0; pos < AInput.size();) {
    const std::size_t n = std::min(step(ARandom), AInput.size() - pos);
    AAlgo.HashUpdate(AInput.data() + pos, n);
    pos += n;
  }
  return AAlgo.HashFinalStr(dotHexLowerCase);
}

TEST_P(HashVectors, MatchWholeSplitAndReused) {
  const auto entries = LoadVectorFile(std::string(QV_TEST_DATA_DIR) + "/hash/" + GetParam());
  ASSERT_FALSE(entries.empty());
  std::mt19937 random(20261213);
  for (const TVectorEntry& e : entries) {
    SCOPED_TRACE(e.Where);
    auto algo = CreateHashAlgorithm(e.Algorithm);
    EXPECT_EQ(algo->HashFull(e.Input.data(), e.Input.size())->AsString(dotHexLowerCase), e.Expected);
    // The same object again, now after a finish: it must start from a clean context.
    const std::size_t chunks[] = {1, 3, 63, 65, 127, 129, 131070};
    for (std::size_t chunk : chunks) {
      if (chunk == 1 && e.Input.size() > 4096) continue;  // byte-wise is slow for the million-byte inputs
      EXPECT_EQ(Feed(*algo, e.Input, chunk), e.Expected) << "chunk " << chunk;
    }
    if (e.Input.size() <= 4096) {
      EXPECT_EQ(FeedRandomSplits(*algo, e.Input, random), e.Expected) << "random splits";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Files, HashVectors, testing::Values("published.vec", "boundaries.vec"));

TEST(HashUpdate, ZeroLengthUpdatesChangeNothing) {
  const std::string text = "abc";
  for (int i = 0; i < HashCount; ++i) {
    auto a = CreateHashAlgorithm(HashAt(i));
    auto b = CreateHashAlgorithm(HashAt(i));
    a->HashInit();
    a->HashUpdate(nullptr, 0);
    a->HashUpdate(text.data(), 1);
    a->HashUpdate(text.data() + 1, 0);
    a->HashUpdate(text.data() + 1, 2);
    EXPECT_EQ(a->HashFinalStr(dotHexLowerCase), b->HashFull(text.data(), text.size())->AsString(dotHexLowerCase))
        << HashDisplayName(HashAt(i));
  }
}

TEST(HashUpdate, UnalignedInputGivesTheSameDigest) {
  // CRC-32 walks bytewise up to an aligned address; every start offset must agree.
  std::vector<std::uint8_t> storage(1024 + 8);
  for (std::size_t i = 0; i < storage.size(); ++i) storage[i] = PatternByte(i);
  for (int i = 0; i < HashCount; ++i) {
    auto algo = CreateHashAlgorithm(HashAt(i));
    std::vector<std::uint8_t> aligned(storage.begin() + 3, storage.begin() + 3 + 1000);
    const std::string expected = algo->HashFull(aligned.data(), aligned.size())->AsString(dotHexLowerCase);
    for (std::size_t offset = 0; offset < 8; ++offset) {
      std::copy(aligned.begin(), aligned.end(), storage.begin() + offset);
      EXPECT_EQ(algo->HashFull(storage.data() + offset, aligned.size())->AsString(dotHexLowerCase), expected)
          << HashDisplayName(HashAt(i)) << " at offset " << offset;
    }
  }
}

}  // namespace
