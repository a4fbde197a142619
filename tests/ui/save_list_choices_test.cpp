// The save dialog's formats for what a queue holds.

#include <gtest/gtest.h>

#include <algorithm>

#include "uHash.h"
#include "uSaveListChoices.h"

namespace {

// Linear search for one format among the offered choices.
bool Offers(const std::vector<TChecksumFileFormat>& AChoices, TChecksumFileFormat AFormat) {
  return std::find(AChoices.begin(), AChoices.end(), AFormat) != AChoices.end();
}

// With only SHA-256 computed, the own XML format comes first and the SHA-256 Unix layout is
// offered. The MD5 plain and BSD layouts are offered too, though no MD5 was computed, while the
// MD5 Unix layout, SFV and FCIV are not. The count is written as 1 + 6 × 2 + 1, fourteen in all.
TEST(SaveListChoices, UnixSfvAndFcivOnlyForAlgorithmsPresent) {
  const auto sha256 = SaveListChoices({hshSha256});
  EXPECT_EQ(sha256.front(), csffQuorvexXML);
  EXPECT_TRUE(Offers(sha256, csffSha256sumUnix));
  EXPECT_TRUE(Offers(sha256, csffMd5sum)) << "the plain and BSD layouts take a neighbour's digest";
  EXPECT_TRUE(Offers(sha256, csffMd5sumBsd));
  for (TChecksumFileFormat absent : {csffMd5sumUnix, csffSFV, csffFCIV}) EXPECT_FALSE(Offers(sha256, absent));
  EXPECT_EQ(sha256.size(), 1u + 6 * 2 + 1);

  // With every algorithm selected, each format is offered, ending with SFV and then FCIV.
  const auto all = SaveListChoices(TNxHashes::All());
  EXPECT_EQ(all.size(), static_cast<std::size_t>(ChecksumFileFormatCount));
  EXPECT_EQ(all.back(), csffFCIV);
  EXPECT_EQ(all[all.size() - 2], csffSFV);
}

}  // namespace

namespace {

// Adds a record of size 3 with an MD5 digest, so that the folder search takes it into account.
TNxFileHashInfo* AddCalculated(TNxFileHashList& AQueue, const std::string& AName, TPathType AType = pthDos) {
  TNxFileHashInfo* info = nullptr;
  AQueue.Add(AName, AName, 3, AType, info);
  info->SetDigest(CreateHashAlgorithm(hshMd5)->HashFull("abc", 3));
  return info;
}

// The bare record has no digest, and the NT-style path is not a plain file, so neither counts. The
// exists callback reports the "gone" folder as missing. The C:\dat name shares C:\data\iso's text
// only, not a folder.
TEST(SaveListChoices, TheDialogOpensInTheLeadingFolderOfTheCalculatedFiles) {
  TNxFileHashList queue;
  TNxFileHashInfo* bare = nullptr;
  queue.Add("C:\\a\\bare.txt", "C:\\a\\bare.txt", 3, pthDos, bare);  // no digests: not looked at
  AddCalculated(queue, "C:\\data\\iso\\x.iso");
  AddCalculated(queue, "C:\\data\\gone\\y.iso");  // leads nothing, and is missing
  AddCalculated(queue, "\\??\\C:\\x.iso", pthNT);  // not a plain file
  AddCalculated(queue, "C:\\dat\\z.iso");  // leads "C:\\data\\iso" as text, not as a folder
  // Collects every name the exists callback is asked about, so the test can check which records
  // were looked up.
  std::vector<std::string> asked;
  auto exists = [&](const TNxFileHashInfo& AInfo) {
    asked.push_back(AInfo.FileName());
    return AInfo.FileName().find("gone") == std::string::npos;
  };
  EXPECT_EQ(SaveListInitialFolder(queue, exists, psWindows), "C:\\data\\iso");
  EXPECT_EQ(asked, std::vector<std::string>{"C:\\data\\iso\\x.iso"}) << "only records that would change it are asked";

  // Adding C:\data\w.iso moves the answer up to C:\data. An empty queue gives an empty string.
  AddCalculated(queue, "C:\\data\\w.iso");
  EXPECT_EQ(SaveListInitialFolder(queue, exists, psWindows), "C:\\data");
  EXPECT_EQ(SaveListInitialFolder(TNxFileHashList{}, exists, psWindows), "");
}

// Indexes start at 1: index 1 is the first choice and the size of the list is the last. Index 0
// and 999 fall outside and give the own XML format.
TEST(SaveListChoices, TheChosenTypeAndTheNameSaved) {
  const std::vector<TChecksumFileFormat> choices = SaveListChoices({hshSha256});
  EXPECT_EQ(SaveListChosenFormat(choices, 1), csffQuorvexXML);
  EXPECT_EQ(SaveListChosenFormat(choices, static_cast<unsigned>(choices.size())), choices.back());
  EXPECT_EQ(SaveListChosenFormat(choices, 0), csffQuorvexXML) << "outside: the own format";
  EXPECT_EQ(SaveListChosenFormat(choices, 999), csffQuorvexXML);

  // .qvd is added only when the name part has no extension. A dot in a folder name does not count,
  // a leading dot does not count as an extension either, and a trailing dot is left as it is.
  EXPECT_EQ(SaveListFileName("C:\\x\\sums", csffQuorvexXML, psWindows), "C:\\x\\sums.qvd");
  EXPECT_EQ(SaveListFileName("C:\\x\\sums.txt", csffQuorvexXML, psWindows), "C:\\x\\sums.txt");
  EXPECT_EQ(SaveListFileName("C:\\x.d\\sums", csffQuorvexXML, psWindows), "C:\\x.d\\sums.qvd")
      << "a dot in a folder is not the file's extension";
  EXPECT_EQ(SaveListFileName("C:\\x\\.sums", csffQuorvexXML, psWindows), "C:\\x\\.sums.qvd");
  EXPECT_EQ(SaveListFileName("C:\\x\\sums.", csffQuorvexXML, psWindows), "C:\\x\\sums.") << "as the shell names it";
}

}  // namespace
