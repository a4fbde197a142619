// Lists meet the tools users have: lists made by coreutils and rhash on generated files
// are read with the right names and digests, and lists written here pass their checks.
// The tools exist only on the native build; where one is missing its test is skipped.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "ListTestSupport.h"
#include "TempFiles.h"
#include "uChecksumFiles.h"

namespace {

namespace fs = std::filesystem;

bool HaveTool(const std::string& ATool) {
#ifdef _WIN32
  (void)ATool;
  return false;
#else
  return std::system(("command -v " + ATool + " >/dev/null 2>&1").c_str()) == 0;
#endif
}

class OtherTools : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(TTempFiles::FromUtf8(Files.Path("sub")));
    for (const auto& [name, data] : std::map<std::string, TNxBytes>{
             {"plain.txt", Bytes("hello\n")},
             {"with space.bin", PatternBytes(1000)},
             {"\xC3\xBCn\xC3\xAF \xE2\x82\xAC.txt", Bytes("x")},  // ünï €.txt
             {"sub/nested.dat", PatternBytes(70000)},
         })
      AddFile(name, data);
  }

  // Writes the file and queues it with all its digests.
  void AddFile(const std::string& AName, const TNxBytes& AData) {
    const std::string path = Files.Write(AName, AData);
    Names.push_back(AName);
    const INxDigestList& digests = Digests[fs::canonical(TTempFiles::FromUtf8(path))] = AllDigestsOf(AData);
    TNxFileHashInfo* record = nullptr;
    ASSERT_TRUE(Queue.Add(path, record));
    for (const INxDigest& d : *digests) record->SetDigest(d);
  }

  // Runs ACommand in the scratch folder; its exit status.
  int Run(const std::string& ACommand) const {
    return std::system(("cd '" + Files.Root() + "' && { " + ACommand + "; } >/dev/null 2>&1").c_str());
  }

  std::string QuotedNames() const {
    std::string names;
    for (const std::string& n : Names) names += " '" + n + "'";
    return names;
  }

  // Reads the list with AReader and checks that every file came back with its AHash digest.
  void ExpectListed(const std::string& AList, const IChecksumFilePtr& AReader, TNxHash AHash) {
    SCOPED_TRACE(AList);
    TNxFileHashList loaded;
    std::vector<TNxFileHashInfo*> added;
    ASSERT_EQ(LoadChecksumFile(Files.Path(AList), AReader, &loaded, "", nullptr, &added), csfrOK);
    ASSERT_EQ(added.size(), Names.size());
    for (const TNxFileHashInfo* r : loaded) {
      ASSERT_EQ(r->FilePathType(), pthDos) << r->FileCaption();
      const auto found = Digests.find(fs::canonical(TTempFiles::FromUtf8(r->FileName())));
      ASSERT_NE(found, Digests.end()) << r->FileName();
      EXPECT_EQ(r->RequestHashes(), TNxHashes{AHash});
      ASSERT_TRUE(r->GetComparisonDigest(AHash)) << r->FileName();
      EXPECT_TRUE(r->GetComparisonDigest(AHash)->SameDigestInterfaced(found->second->FindHash(AHash)))
          << r->FileName();
    }
  }

  TTempFiles Files;
  std::vector<std::string> Names;
  std::map<fs::path, INxDigestList> Digests;
  TNxFileHashList Queue;
};

struct TSumTool {
  const char* tool;
  TNxHash hash;
  TChecksumFileFormat plain, unix, bsd;
};
const TSumTool SumTools[] = {
    {"md5sum", hshMd5, csffMd5sum, csffMd5sumUnix, csffMd5sumBsd},
    {"sha1sum", hshSha1, csffSha1sum, csffSha1sumUnix, csffSha1sumBsd},
    {"sha224sum", hshSha224, csffSha224sum, csffSha224sumUnix, csffSha224sumBsd},
    {"sha256sum", hshSha256, csffSha256sum, csffSha256sumUnix, csffSha256sumBsd},
    {"sha384sum", hshSha384, csffSha384sum, csffSha384sumUnix, csffSha384sumBsd},
    {"sha512sum", hshSha512, csffSha512sum, csffSha512sumUnix, csffSha512sumBsd},
};

TEST_F(OtherTools, CoreutilsListsAreRead) {
  for (const TSumTool& t : SumTools) {
    if (!HaveTool(t.tool)) GTEST_SKIP() << t.tool << " is not installed";
    const IChecksumFilePtr reader = CreateChecksumFile(t.plain);
    for (const char* option : {"", "-b", "--tag"}) {
      const std::string list = std::string(t.tool) + option + ".list";
      ASSERT_EQ(Run(std::string(t.tool) + " " + option + QuotedNames() + " > '" + list + "'"), 0);
      ExpectListed(list, reader, t.hash);
    }
  }
}

TEST_F(OtherTools, RhashListsAreRead) {
  if (!HaveTool("rhash")) GTEST_SKIP() << "rhash is not installed";
  ASSERT_EQ(Run("rhash --sfv" + QuotedNames() + " > rhash.sfv"), 0);
  ExpectListed("rhash.sfv", DetectChecksumFileType(Files.Path("rhash.sfv")), hshCrc32);
  ASSERT_EQ(Run("rhash --bsd --sha256" + QuotedNames() + " > rhash.sha256"), 0);
  ExpectListed("rhash.sha256", DetectChecksumFileType(Files.Path("rhash.sha256")), hshSha256);
  ASSERT_EQ(Run("rhash --bsd --md5" + QuotedNames() + " > rhash.md5"), 0);  // pads "MD5" with spaces
  ExpectListed("rhash.md5", DetectChecksumFileType(Files.Path("rhash.md5")), hshMd5);
  // A BSD list of another algorithm than the extension's: each line names its own.
  ASSERT_EQ(Run("rhash --bsd --sha1" + QuotedNames() + " > rhash-sha1.md5"), 0);
  ExpectListed("rhash-sha1.md5", DetectChecksumFileType(Files.Path("rhash-sha1.md5")), hshSha1);
}

TEST_F(OtherTools, ListsWrittenHerePassTheirChecks) {
  for (const TSumTool& t : SumTools) {
    if (!HaveTool(t.tool)) GTEST_SKIP() << t.tool << " is not installed";
    for (TChecksumFileFormat format : {t.plain, t.unix, t.bsd}) {
      const std::string list = "written_" + std::string(ChecksumFileFormatInfo(format).Key);
      ASSERT_EQ(CreateChecksumFile(format)->SaveToFile(Files.Path(list), &Queue), csfrOK);
      EXPECT_EQ(Run(std::string(t.tool) + " -c " + list), 0) << list;
    }
  }
  if (!HaveTool("rhash")) GTEST_SKIP() << "rhash is not installed";
  ASSERT_EQ(CreateChecksumFile(csffSFV)->SaveToFile(Files.Path("written.sfv"), &Queue), csfrOK);
  EXPECT_EQ(Run("rhash -c written.sfv"), 0);
  // A changed file must fail the check, or the checks above prove nothing.
  Files.Write("plain.txt", "changed");
  EXPECT_NE(Run("rhash -c written.sfv"), 0);
  EXPECT_NE(Run("sha256sum -c written_sha256_unix"), 0);
}

#ifndef _WIN32
// Names only POSIX allows: coreutils' lists of them (line breaks escaped, a leading star
// after two spaces) read with the right names, and the sum lists written here pass its
// check. The BSD layout cannot carry the star, SFV neither the star nor the line breaks.
// (A name with a leading space in coreutils' text mode reads without it: white space
// after the digest is skipped, as lists from Windows tools need.)
TEST_F(OtherTools, NamesWithLineBreaksAndStarsTravelBothWays) {
  if (!HaveTool("sha256sum")) GTEST_SKIP() << "sha256sum is not installed";
  AddFile("line\nbreak.txt", Bytes("lf"));
  AddFile("carriage\rreturn.txt", Bytes("cr"));
  AddFile("*star.txt", Bytes("star"));
  for (const char* option : {"", "-b"}) {
    const std::string list = std::string("coreutils") + option + ".sha256";
    ASSERT_EQ(Run("sha256sum " + std::string(option) + QuotedNames() + " > '" + list + "'"), 0);
    ExpectListed(list, CreateChecksumFile(csffSha256sum), hshSha256);
  }
  // Written in the binary form, which both readers take with its space.
  AddFile(" leading space.txt", Bytes("space"));
  for (TChecksumFileFormat format : {csffSha256sum, csffSha256sumUnix}) {
    const std::string list = "written_" + std::string(ChecksumFileFormatInfo(format).Key);
    ASSERT_EQ(CreateChecksumFile(format)->SaveToFile(Files.Path(list), &Queue), csfrOK);
    EXPECT_EQ(Run("sha256sum -c " + list), 0) << list;
    ExpectListed(list, CreateChecksumFile(format), hshSha256);
  }
  EXPECT_EQ(CreateChecksumFile(csffSha256sumBsd)->SaveToFile(Files.Path("written.bsd"), &Queue), csfrNameNotWritable);
  EXPECT_EQ(CreateChecksumFile(csffSFV)->SaveToFile(Files.Path("written.sfv"), &Queue), csfrNameNotWritable);
  EXPECT_FALSE(fs::exists(TTempFiles::FromUtf8(Files.Path("written.sfv"))));
}
#endif

}  // namespace
