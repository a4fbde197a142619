// The save dialog's formats for what a queue holds.

#include <gtest/gtest.h>

#include <algorithm>

#include "uSaveListChoices.h"

namespace {

bool Offers(const std::vector<TChecksumFileFormat>& AChoices, TChecksumFileFormat AFormat) {
  return std::find(AChoices.begin(), AChoices.end(), AFormat) != AChoices.end();
}

TEST(SaveListChoices, UnixSfvAndFcivOnlyForAlgorithmsPresent) {
  const auto sha256 = SaveListChoices({hshSha256});
  EXPECT_EQ(sha256.front(), csffQuorvexXML);
  EXPECT_TRUE(Offers(sha256, csffSha256sumUnix));
  EXPECT_TRUE(Offers(sha256, csffMd5sum)) << "the plain and BSD layouts take a neighbour's digest";
  EXPECT_TRUE(Offers(sha256, csffMd5sumBsd));
  for (TChecksumFileFormat absent : {csffMd5sumUnix, csffSFV, csffFCIV}) EXPECT_FALSE(Offers(sha256, absent));
  EXPECT_EQ(sha256.size(), 1u + 6 * 2 + 1);

  const auto all = SaveListChoices(TNxHashes::All());
  EXPECT_EQ(all.size(), static_cast<std::size_t>(ChecksumFileFormatCount));
  EXPECT_EQ(all.back(), csffFCIV);
  EXPECT_EQ(all[all.size() - 2], csffSFV);
}

}  // namespace
