// Every algorithm on every code path against published and generated known answers,
// fed whole, byte by byte and in chunks that straddle block edges, by a fresh and by a
// reused object. A path this processor lacks is skipped.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "DigestPaths.h"
#include "VectorFile.h"
#include "uHash.h"

namespace {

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

// Each file is read once for all paths: building the million-byte inputs is slow in
// sanitizer builds.
const std::vector<TVectorEntry>& Entries(const std::string& AFile) {
  static std::map<std::string, std::vector<TVectorEntry>> loaded;
  auto it = loaded.find(AFile);
  if (it == loaded.end())
    it = loaded.emplace(AFile, LoadVectorFile(std::string(QV_TEST_DATA_DIR) + "/hash/" + AFile)).first;
  return it->second;
}

using TFileAndPath = std::tuple<const char*, std::string>;

class HashVectors : public testing::TestWithParam<TFileAndPath> {};

TEST_P(HashVectors, MatchWholeSplitAndReused) {
  const auto& [file, path] = GetParam();
  const auto& entries = Entries(file);
  ASSERT_FALSE(entries.empty());
  std::mt19937 random(20261213);
  int tested = 0;
  for (const TVectorEntry& e : entries) {
    auto algo = CreateHashAlgorithm(e.Algorithm, path);
    if (!algo) continue;
    ++tested;
    SCOPED_TRACE(e.Where);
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
  if (tested == 0) GTEST_SKIP() << "no algorithm of " << file << " has the path " << path << " on this processor";
}

std::string CaseName(const testing::TestParamInfo<TFileAndPath>& AInfo) {
  std::string file = std::get<0>(AInfo.param);
  return file.substr(0, file.find('.')) + "_" + std::get<1>(AInfo.param);
}

INSTANTIATE_TEST_SUITE_P(Files, HashVectors,
                         testing::Combine(testing::Values("published.vec", "boundaries.vec"),
                                          testing::ValuesIn(AllDigestPaths())),
                         CaseName);

// Edge cases of the incremental contract, on every path.
class HashPaths : public testing::TestWithParam<std::string> {
 protected:
  // The algorithms that have this path here.
  std::vector<TNxHash> Algorithms() const {
    std::vector<TNxHash> result;
    for (int i = 0; i < HashCount; ++i)
      if (HasUsableProvider(HashAt(i), GetParam())) result.push_back(HashAt(i));
    return result;
  }
  void SetUp() override {
    if (Algorithms().empty()) GTEST_SKIP() << "this processor lacks " << GetParam();
  }
};

TEST_P(HashPaths, ZeroLengthUpdatesChangeNothing) {
  const std::string text = "abc";
  for (TNxHash h : Algorithms()) {
    auto a = CreateHashAlgorithm(h, GetParam());
    auto b = CreateHashAlgorithm(h, "portable");
    a->HashInit();
    a->HashUpdate(nullptr, 0);
    a->HashUpdate(text.data(), 1);
    a->HashUpdate(text.data() + 1, 0);
    a->HashUpdate(text.data() + 1, 2);
    EXPECT_EQ(a->HashFinalStr(dotHexLowerCase), b->HashFull(text.data(), text.size())->AsString(dotHexLowerCase))
        << HashDisplayName(h);
  }
}

TEST_P(HashPaths, UnalignedInputGivesTheSameDigest) {
  // The table-driven CRC-32 walks bytewise up to an aligned address, the vector paths
  // load unaligned: every start offset must agree.
  std::vector<std::uint8_t> storage(1024 + 8);
  for (std::size_t i = 0; i < storage.size(); ++i) storage[i] = PatternByte(i);
  for (TNxHash h : Algorithms()) {
    auto algo = CreateHashAlgorithm(h, GetParam());
    std::vector<std::uint8_t> aligned(storage.begin() + 3, storage.begin() + 3 + 1000);
    const std::string expected = algo->HashFull(aligned.data(), aligned.size())->AsString(dotHexLowerCase);
    for (std::size_t offset = 0; offset < 8; ++offset) {
      std::copy(aligned.begin(), aligned.end(), storage.begin() + offset);
      EXPECT_EQ(algo->HashFull(storage.data() + offset, aligned.size())->AsString(dotHexLowerCase), expected)
          << HashDisplayName(h) << " at offset " << offset;
    }
  }
}

// The sweep's answers from the independent implementation (length_sweep.txt, made by
// make_boundary_vectors.py): "key offset" to the SHA-256 of the sweep's digests.
const std::map<std::string, std::string>& SweepAnswers() {
  static const std::map<std::string, std::string> answers = [] {
    std::map<std::string, std::string> read;
    std::ifstream in(std::string(QV_TEST_DATA_DIR) + "/hash/length_sweep.txt");
    std::string key, offset, digest;
    for (std::string line; std::getline(in, line);)
      if (!line.empty() && line[0] != '#' && std::istringstream(line) >> key >> offset >> digest)
        read[key + " " + offset] = digest;
    return read;
  }();
  return answers;
}

// Every length up to a few folds and blocks, at several alignments: the vector paths
// change strategy at 16, 64 and 256 bytes and take the unaligned head and the tail
// separately. Each path's digests of the whole sweep are checked against the independent
// implementation's; a path other than the portable one is also compared length by length
// with the portable code, which names the first length that differs.
TEST_P(HashPaths, EveryLengthAndAlignment) {
  ASSERT_EQ(SweepAnswers().size(), 40u) << "length_sweep.txt";
  std::vector<std::uint8_t> storage(1100 + 64);
  for (std::size_t i = 0; i < storage.size(); ++i) storage[i] = PatternByte(i);
  const auto sha256 = CreateHashAlgorithm(hshSha256, "portable");
  for (TNxHash h : Algorithms()) {
    auto ours = CreateHashAlgorithm(h, GetParam());
    auto portable = CreateHashAlgorithm(h, "portable");
    for (std::size_t offset : {0, 1, 7, 33}) {
      std::string digests;
      for (std::size_t length = 0; length <= 1100; length += (length < 300 ? 1 : 37)) {
        const std::uint8_t* data = storage.data() + offset;
        const std::string digest = ours->HashFull(data, length)->AsString(dotHexLowerCase);
        digests += digest + "\n";
        if (GetParam() != "portable") {
          ASSERT_EQ(digest, portable->HashFull(data, length)->AsString(dotHexLowerCase))
              << HashDisplayName(h) << ", " << length << " bytes at offset " << offset;
        }
      }
      EXPECT_EQ(sha256->HashFull(digests.data(), digests.size())->AsString(dotHexLowerCase),
                SweepAnswers().at(std::string(HashKey(h)) + " " + std::to_string(offset)))
          << HashDisplayName(h) << " at offset " << offset;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, HashPaths, testing::ValuesIn(AllDigestPaths()),
                         [](const testing::TestParamInfo<std::string>& AInfo) { return AInfo.param; });

}  // namespace
