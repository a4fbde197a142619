// The choice of code paths: portable always there and last, the best usable one taken,
// QV_DIGEST_PORTABLE=1 leaving nothing but the portable code (the test run repeats the
// digest tests with it set), and the detected features hanging together.

#include <gtest/gtest.h>

#include "uCpuFeatures.h"
#include "uHashLanes.h"

namespace {

// The first usable path must be the one in use. Portable must be last and usable, so the loop
// always reaches a usable path. With portable forced, every other path must report itself
// unusable.
void ExpectBestFirstPortableLast(const std::vector<TNxHashProvider>& AProviders, std::string_view AInUse) {
  ASSERT_FALSE(AProviders.empty());
  EXPECT_EQ(AProviders.back().Name, "portable");
  EXPECT_TRUE(AProviders.back().Usable);
  for (const TNxHashProvider& p : AProviders) {
    if (DigestPortableForced()) {
      EXPECT_EQ(p.Usable, p.Name == "portable") << p.Name;
    }
    if (p.Usable) {
      EXPECT_EQ(p.Name, AInUse) << "the first usable path is the one in use";
      break;
    }
  }
}

TEST(DigestPaths, BestUsableFirstAndPortableLast) {
  for (int i = 0; i < HashCount; ++i) {
    const TNxHash h = HashAt(i);
    SCOPED_TRACE(HashDisplayName(h));
    // HashProvider names the path a single-algorithm object uses.
    ExpectBestFirstPortableLast(HashProviders(h), HashProvider(h));
  }
  const TNxHashes families[] = {{hshSha224, hshSha256}, {hshSha384, hshSha512, hshSha512224, hshSha512256}};
  // Each member of a family must put first the path that the family's lane object reports.
  for (TNxHashes family : families)
    for (TNxHash h : family) ExpectBestFirstPortableLast(HashLaneProviders(h), CreateHashLanes(family)->Provider());
  // MD5 and SHA-1 have no lane paths.
  EXPECT_TRUE(HashLaneProviders(hshMd5).empty());
  EXPECT_TRUE(HashLaneProviders(hshSha1).empty());
}

// A path asked for by name gives an object only when that path exists and is usable, and the
// object computes the algorithm asked for.
TEST(DigestPaths, UnknownOrUnusablePathGivesNoObject) {
  for (int i = 0; i < HashCount; ++i) {
    const TNxHash h = HashAt(i);
    EXPECT_FALSE(CreateHashAlgorithm(h, "no such path"));
    for (const TNxHashProvider& p : HashProviders(h)) {
      auto algo = CreateHashAlgorithm(h, p.Name);
      EXPECT_EQ(static_cast<bool>(algo), p.Usable) << HashDisplayName(h) << " " << p.Name;
      if (algo) {
        EXPECT_EQ(algo->GetHashAlgorithm(), h);
      }
    }
  }
}

// A feature may be detected only with those it builds on, such as AVX2 only with AVX. The features
// in use match the detected SHA and AVX-512 unless portable is forced, and then none is in use.
TEST(DigestPaths, FeaturesHangTogether) {
  const TNxCpuFeatures detected = DetectCpuFeatures();
  EXPECT_TRUE(!detected.Avx2 || detected.Avx);
  EXPECT_TRUE(!detected.Avx512 || detected.Avx2);
  EXPECT_TRUE(!detected.Vpclmul || (detected.Avx512 && detected.Pclmul));
  EXPECT_TRUE(!detected.Sha || detected.Sse41);
  const TNxCpuFeatures& used = CpuFeatures();
  if (DigestPortableForced()) {
    EXPECT_FALSE(used.Sse41 || used.Pclmul || used.Avx || used.Avx2 || used.Sha || used.Avx512 || used.Vpclmul);
  } else {
    EXPECT_EQ(used.Sha, detected.Sha);
    EXPECT_EQ(used.Avx512, detected.Avx512);
  }
}

}  // namespace
