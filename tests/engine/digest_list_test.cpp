// The per-item digest list: ordered, one digest per algorithm, nearest-neighbour lookup.

#include <gtest/gtest.h>

#include <vector>

#include "uHash.h"

namespace {

// Hashes the C string without its terminator, so "" hashes the empty message.
INxDigest DigestOf(TNxHash AHash, const char* AText) {
  return CreateHashAlgorithm(AHash)->HashFull(AText, std::char_traits<char>::length(AText));
}

std::vector<TNxHash> Algorithms(const TNxDigestList& AList) {
  std::vector<TNxHash> out;
  for (const INxDigest& d : AList) out.push_back(d->Algorithm());
  return out;
}

// Digests added in any order are kept sorted by algorithm ordinal. A digest for an algorithm
// already present replaces the old one at its index (2 for sha1) and is returned, and the count
// stays 4.
TEST(DigestList, KeepsOrdinalOrderAndReplacesInPlace) {
  TNxDigestList list;
  for (TNxHash h : {hshSha512, hshCrc32, hshSha1, hshMd5}) list.Add(DigestOf(h, "x"));
  EXPECT_EQ(Algorithms(list), (std::vector<TNxHash>{hshCrc32, hshMd5, hshSha1, hshSha512}));

  const INxDigest replacement = DigestOf(hshSha1, "y");
  EXPECT_EQ(list.Add(replacement), replacement);
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(list.GetDigests(2), replacement);
  EXPECT_EQ(list.Add(replacement), replacement) << "adding the same object again changes nothing";
  EXPECT_EQ(list.Count(), 4);
  // An index outside 0 to Count-1 gives nullptr.
  EXPECT_EQ(list.GetDigests(4), nullptr);
  EXPECT_EQ(list.GetDigests(-1), nullptr);
}

// The text form of Add returns nullptr both when the algorithm already has a digest, which is
// kept, and when the text does not parse; neither case adds an entry.
TEST(DigestList, AddTextNeverOverwritesAndRejectsBadText) {
  TNxDigestList list;
  const INxDigest first = list.Add(hshMd5, "d41d8cd98f00b204e9800998ecf8427e", dotHexLowerCase);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(list.Add(hshMd5, "0cc175b9c0f1b6a831c399e269772661", dotHexLowerCase), nullptr);
  EXPECT_EQ(list.FindHash(hshMd5), first);
  EXPECT_EQ(list.Add(hshSha1, "not hex", dotHexLowerCase), nullptr);
  EXPECT_FALSE(list.ContainsHash(hshSha1));
  EXPECT_EQ(list.Count(), 1);
}

// A stored digest compares against text in any form. An empty or short string is dcrNotEqual, and
// an algorithm with no digest in the list gives dcrUndefined.
TEST(DigestList, CompareDigestString) {
  TNxDigestList list;
  list.Add(DigestOf(hshMd5, ""));
  EXPECT_EQ(list.CompareDigestString(hshMd5, "D41D8CD98F00B204E9800998ECF8427E", dotHexUpperCase), dcrEqual);
  EXPECT_EQ(list.CompareDigestString(hshMd5, "1B2M2Y8AsgTpgAmY7PhCfg==", dotBase64), dcrEqual);
  EXPECT_EQ(list.CompareDigestString(hshMd5, "0cc175b9c0f1b6a831c399e269772661", dotHexLowerCase), dcrNotEqual);
  EXPECT_EQ(list.CompareDigestString(hshMd5, "", dotHexLowerCase), dcrNotEqual);
  EXPECT_EQ(list.CompareDigestString(hshMd5, "d41d", dotHexLowerCase), dcrNotEqual);
  EXPECT_EQ(list.CompareDigestString(hshSha1, "anything", dotHexLowerCase), dcrUndefined);
}

// An exact match is returned as it is. Otherwise the nearest algorithm present by ordinal is
// returned, the lower one winning a tie, and an empty list gives nullptr.
TEST(DigestList, ClosestNeighbourPrefersTheLowerOrdinalOnTies) {
  TNxDigestList list;
  EXPECT_EQ(list.FindHashOrClosestNeighbor(hshSha256), nullptr);
  list.Add(DigestOf(hshSha1, ""));
  list.Add(DigestOf(hshSha512, ""));
  struct Row {
    TNxHash wanted;
    TNxHash found;
  };
  const Row rows[] = {{hshSha256, hshSha1}, {hshSha384, hshSha512}, {hshCrc32, hshSha1},
                      {hshSha512256, hshSha512}, {hshSha1, hshSha1}, {hshSha224, hshSha1}};
  for (const Row& r : rows) {
    const INxDigest d = list.FindHashOrClosestNeighbor(r.wanted);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Algorithm(), r.found) << HashDisplayName(r.wanted);
  }
}

TEST(DigestList, ClearAndCopyFrom) {
  auto source = CreateDigestList();
  for (TNxHash h : {hshCrc32, hshSha1, hshSha256}) source->Add(DigestOf(h, "abc"));

  TNxDigestList copy;
  copy.Add(DigestOf(hshMd5, ""));
  // CopyFrom drops the md5 the list held, leaving exactly the source's algorithms.
  copy.CopyFrom(source);
  EXPECT_EQ(Algorithms(copy), Algorithms(*source));
  EXPECT_NE(copy.GetDigests(0), source->GetDigests(0)) << "digests are copied, not shared";
  EXPECT_TRUE(copy.GetDigests(0)->SameDigest(*source->GetDigests(0)));

  // Only listed algorithms that are present are removed, so the absent sha512 is ignored; Clear()
  // with no set empties the list.
  copy.Clear(TNxHashes{hshSha1, hshSha512});
  EXPECT_EQ(Algorithms(copy), (std::vector<TNxHash>{hshCrc32, hshSha256}));
  copy.Clear();
  EXPECT_EQ(copy.Count(), 0);
  copy.Add(DigestOf(hshMd5, ""));
  // Copying from nullptr empties the list rather than leaving it as it was.
  copy.CopyFrom(nullptr);
  EXPECT_EQ(copy.Count(), 0);
}

}  // namespace
