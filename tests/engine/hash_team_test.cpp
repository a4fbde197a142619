// The team that hashes one chunk with several units at once: whatever the number of
// helpers, every unit absorbs every chunk exactly once and in order, and the caller's
// own work runs once per chunk on the calling thread.

#include <gtest/gtest.h>

#include <thread>

#include "uHashCalculator.h"
#include "uHashTeam.h"

namespace {

std::vector<std::uint8_t> Data(std::size_t ASize) {
  std::vector<std::uint8_t> d(ASize);
  std::uint32_t x = 12345;
  for (auto& b : d) b = static_cast<std::uint8_t>((x = x * 1103515245 + 12345) >> 16);
  return d;
}

std::vector<std::string> DigestsOf(TNxHashAlgorithmList& AList) {
  TNxDigestValues values;
  AList.HashFinal(values);
  std::vector<std::string> result;
  for (TNxHash h : values.Hashes()) result.push_back(values.Digest(h)->ToString());
  return result;
}

TEST(HashTeam, AnyNumberOfHelpersGivesTheDigestsOfOneThread) {
  const auto data = Data(700000);
  const std::size_t chunks[] = {131070, 1, 4097, 65536, 131070, 70000};  // uneven on purpose
  TNxHashAlgorithmList expected;
  expected.SetHashes(TNxHashes::All());
  int chunkCount = 0;
  for (std::size_t pos = 0, i = 0; pos < data.size(); pos += chunks[i++ % 6], ++chunkCount)
    expected.HashUpdate(data.data() + pos, std::min(chunks[i % 6], data.size() - pos));
  const auto want = DigestsOf(expected);
  ASSERT_EQ(want.size(), static_cast<std::size_t>(HashCount));

  for (unsigned helpers : {0u, 1u, 2u, 5u}) {
    for (TNxHashes hashes : {TNxHashes::All(), TNxHashes{hshSha256}}) {
      TNxHashTeam team(helpers);
      TNxHashAlgorithmList list;
      list.SetHashes(hashes);
      std::vector<INxHashLanes*> units;
      for (const INxHashLanesPtr& u : list.Units()) units.push_back(u.get());
      team.SetUnits(units);
      const auto caller = std::this_thread::get_id();
      int between = 0;
      for (std::size_t pos = 0, i = 0; pos < data.size(); pos += chunks[i++ % 6])
        team.Run(data.data() + pos, std::min(chunks[i % 6], data.size() - pos), [&] {
          EXPECT_EQ(std::this_thread::get_id(), caller);
          ++between;
        });
      EXPECT_EQ(between, chunkCount);
      const auto got = DigestsOf(list);
      for (std::size_t i = 0, j = 0; i < got.size(); ++i, ++j) {
        while (!hashes.Contains(HashAt(static_cast<int>(j)))) ++j;
        EXPECT_EQ(got[i], want[j]) << helpers << " helpers, " << HashDisplayName(HashAt(static_cast<int>(j)));
      }
    }
  }
}

TEST(HashTeam, HelpersByCores) {
  // One helper even on one core (reading overlaps hashing), one per further core, and no
  // more than the six units of all ten algorithms can use beside the worker.
  const std::pair<unsigned, unsigned> rows[] = {{0, 1}, {1, 1}, {2, 1}, {3, 2}, {6, 5}, {7, 5}, {64, 5}};
  for (auto [cores, helpers] : rows) EXPECT_EQ(TNxHashTeam::DefaultHelpers(cores), helpers) << cores << " cores";
}

}  // namespace
