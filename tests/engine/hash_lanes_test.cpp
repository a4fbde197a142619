// Siblings that share one message schedule (SHA-224 with SHA-256, the SHA-512
// variants): every lane path, every combination of members, against each member's
// known answers, fed whole and in pieces that straddle blocks; and how a selection
// divides into units.

#include <gtest/gtest.h>

#include <map>

#include "DigestPaths.h"
#include "VectorFile.h"
#include "uHashLanes.h"

namespace {

// The two families whose members can share one unit in lanes.
constexpr TNxHashes Sha256Family = {hshSha224, hshSha256};
constexpr TNxHashes Sha512Family = {hshSha384, hshSha512, hshSha512224, hshSha512256};

// The non-empty subsets of AFamily.
std::vector<TNxHashes> Subsets(TNxHashes AFamily) {
  std::vector<TNxHashes> result;
  // (m - 1) & mask visits every non-empty subset of the mask from the largest down, and the loop
  // ends at 0, so the empty set is never included. For example, mask 1100 gives 1100, 1000 and
  // 0100.
  for (std::uint16_t m = AFamily.Mask(); m; m = (m - 1) & AFamily.Mask()) result.push_back(TNxHashes::FromMask(m));
  return result;
}

bool LanePathUsable(TNxHashes AFamily, const std::string& APath) {
  // The path list of the family's first member is used; a name that is not found counts as
  // unusable.
  for (const TNxHashProvider& p : HashLaneProviders(*AFamily.begin()))
    if (p.Name == APath) return p.Usable;
  return false;
}

// The boundary vectors by input length: every algorithm hashes the same pattern inputs.
using TAnswers = std::map<std::size_t, std::map<TNxHash, std::string>>;
const TAnswers& Answers() {
  // The static local loads the vector file once per test run and groups the expected digests by
  // input length, then by algorithm.
  static const TAnswers answers = [] {
    TAnswers a;
    for (const TVectorEntry& e : LoadVectorFile(std::string(QV_TEST_DATA_DIR) + "/hash/boundaries.vec"))
      a[e.Input.size()][e.Algorithm] = e.Expected;
    return a;
  }();
  return answers;
}

std::vector<std::uint8_t> Pattern(std::size_t ALength) {
  std::vector<std::uint8_t> data(ALength);
  for (std::size_t i = 0; i < ALength; ++i) data[i] = PatternByte(i);
  return data;
}

class HashLanes : public testing::TestWithParam<std::string> {};

// Each lane path is tested with every subset of every family it can run, against the same answers
// that single algorithms must give.
TEST_P(HashLanes, EveryCombinationMatchesEachMembersAnswers) {
  int tested = 0;
  for (TNxHashes family : {Sha256Family, Sha512Family}) {
    if (!LanePathUsable(family, GetParam())) continue;
    for (TNxHashes set : Subsets(family)) {
      auto lanes = CreateHashLanes(set, GetParam());
      ASSERT_TRUE(lanes) << GetParam();
      EXPECT_EQ(lanes->Hashes(), set);
      EXPECT_EQ(lanes->Provider(), GetParam());
      ++tested;
      for (const auto& [length, expected] : Answers()) {
        const auto data = Pattern(length);
        // Pieces of 63 and 129 bytes never line up with 64- or 128-byte blocks, so updates cross
        // block edges at changing offsets.
        for (std::size_t chunk : {std::size_t{131070}, std::size_t{63}, std::size_t{129}}) {
          // The same unit again for every feed: finishing must leave it clean.
          lanes->HashInit();
          for (std::size_t pos = 0; pos < data.size(); pos += chunk)
            lanes->HashUpdate(data.data() + pos, std::min(chunk, data.size() - pos));
          TNxDigestValues values;
          lanes->HashFinal(values);
          ASSERT_EQ(values.Hashes(), set);
          for (TNxHash member : set)
            EXPECT_EQ(values.Digest(member)->AsString(dotHexLowerCase), expected.at(member))
                << HashDisplayName(member) << " of " << set.Count() << " lanes, " << length << " bytes in pieces of "
                << chunk;
        }
      }
    }
  }
  // Skips only when neither family can use this path.
  if (tested == 0) GTEST_SKIP() << "this processor lacks " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Paths, HashLanes, testing::ValuesIn(AllLanePaths()),
                         [](const testing::TestParamInfo<std::string>& AInfo) { return AInfo.param; });

TEST(HashLaneGroups, PartitionEverySelectionInOrdinalOrder) {
  // Every non-empty selection, up to all HashCount algorithms, is split into groups that must not
  // overlap, must together cover the selection, and must have strictly increasing first ordinals.
  for (std::uint16_t mask = 1; mask < (1u << HashCount); ++mask) {
    const TNxHashes hashes = TNxHashes::FromMask(mask);
    TNxHashes seen;
    int lastFirst = -1;
    for (TNxHashes group : HashLaneGroups(hashes)) {
      ASSERT_FALSE(group.Empty());
      EXPECT_TRUE((group & seen).Empty()) << "mask " << mask;
      seen = seen | group;
      EXPECT_GT(Ord(*group.begin()), lastFirst);
      lastFirst = Ord(*group.begin());
      if (group.Count() > 1) {
        // A group of several members must lie entirely within one family, and a unit must be
        // creatable for it.
        EXPECT_TRUE((group - Sha256Family).Empty() || (group - Sha512Family).Empty()) << "mask " << mask;
        EXPECT_TRUE(CreateHashLanes(group)) << "mask " << mask;
      }
    }
    EXPECT_EQ(seen, hashes);
  }
}

TEST(HashLaneGroups, SiblingsShareOnlyOnAFasterPath) {
  for (TNxHashes family : {Sha256Family, Sha512Family}) {
    const std::string best(CreateHashLanes(family)->Provider());
    const auto groups = HashLaneGroups(family);
    if (best == "portable") {
      // With the portable path as the best one, siblings are not grouped at all: each member forms
      // its own group.
      EXPECT_EQ(groups.size(), static_cast<std::size_t>(family.Count())) << "one after another is as good";
    }
    const TNxHash lone = *family.begin();
    // A single member always forms one group of itself.
    EXPECT_EQ(HashLaneGroups({lone}), std::vector<TNxHashes>{{lone}});
  }
}

TEST(HashLanes, OneAlgorithmOrOneFamilyOnly) {
  EXPECT_FALSE(CreateHashLanes({}));
  // A unit is refused when the set is empty, mixes the two families, holds algorithms outside the
  // families, or names a path that does not exist.
  EXPECT_FALSE(CreateHashLanes({hshSha256, hshSha512}));
  EXPECT_FALSE(CreateHashLanes({hshMd5, hshSha1}));
  EXPECT_FALSE(CreateHashLanes({hshSha384, hshSha512}, "no such path"));
  EXPECT_FALSE(CreateHashLanes({hshMd5, hshSha1}, "portable"));
  // A unit of one algorithm gives what the algorithm alone gives.
  for (int i = 0; i < HashCount; ++i) {
    // A single algorithm of any kind can form a unit, and its digest must equal that of the
    // algorithm used alone.
    auto unit = CreateHashLanes({HashAt(i)});
    ASSERT_TRUE(unit);
    unit->HashInit();
    unit->HashUpdate("abc", 3);
    TNxDigestValues values;
    unit->HashFinal(values);
    ASSERT_EQ(values.Hashes(), TNxHashes{HashAt(i)});
    EXPECT_EQ(values.Digest(HashAt(i))->ToString(), CreateHashAlgorithm(HashAt(i))->HashFull("abc", 3)->ToString());
  }
}

}  // namespace
