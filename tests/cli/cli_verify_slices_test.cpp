// verify reads a sum list a slice at a time: whatever the slice's size, the same lines,
// warnings, summary and exit code, with a name listed twice checked twice, names taken
// from the list's folder, and an improper line said only once the list is a sum list.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <tuple>

#include "TempFiles.h"
#include "CliCommands.h"
#include "CliOptions.h"
#include "NxLib.PathNames.h"

namespace {

const std::string DigestOfA = "ca978112ca1bbdcafac231b39a23dc4da786eff8147c4e72b9807785afee48bb";
const std::string DigestOfB = "3e23e8160039594a33894f6564e1b1348bbd7a0088d42c4acb73eeaed59c009d";
const std::string DigestOfC = "2e7d2c03a9507ae265ecf5b5356885a53393a2029d241394997265a1a25aefc6";

struct TRun {
  int Code;
  std::string Out, Err;
};

TRun Verify(TCliOptions AOptions, std::size_t ASlice) {
  AOptions.Command = TCliCommand::Verify;
  AOptions.Progress = TCliProgressMode::Off;
  AOptions.ListSlice = ASlice;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int code = RunVerifyCommand(AOptions);
  std::fflush(stdout);
  std::fflush(stderr);
  std::string out = testing::internal::GetCapturedStdout();
  return {code, std::move(out), testing::internal::GetCapturedStderr()};
}

class CliVerifySlices : public testing::Test {
 protected:
  TTempFiles FFiles;
  std::string FList;

  // The list names its files from its own folder; the one named gone.txt was moved to
  // new.txt. Line 4 is no checksum line, a.txt is named twice.
  void WriteList(const std::string& AName) {
    std::filesystem::create_directories(TTempFiles::FromUtf8(FFiles.Path("set/sub")));
    FFiles.Write("set/a.txt", "a");
    FFiles.Write("set/b.txt", "b");
    FFiles.Write("set/sub/c.txt", "c");
    FFiles.Write("set/new.txt", "b");
    FList = FFiles.Write("set/" + AName, DigestOfA + "  a.txt\n" + std::string(64, '0') + "  b.txt\n" + DigestOfB +
                                             "  gone.txt\nnot a checksum line\n" + DigestOfA + "  a.txt\n" +
                                             DigestOfC + "  sub/c.txt\n");
  }
};

TEST_F(CliVerifySlices, ReportsAsOneWholeList) {
  WriteList("SUMS.sha256");
  const std::string warning = "quorvex-cli: " + FList + ": WARNING: 1 line is improperly formatted\n";
  // The name as the system writes it: Windows turns the list's slashes round.
  const std::string sub = std::string("sub") + SystemPathDelimiter + "c.txt";
  // Missing files nobody is told about are still counted.
  const struct {
    bool IgnoreMissing;
    std::string Out;
  } cases[] = {
      {false, "a.txt: OK\nb.txt: FAILED\ngone.txt: FAILED open or read\na.txt: OK\n" + sub + ": OK\n"},
      {true, "a.txt: OK\nb.txt: FAILED\na.txt: OK\n" + sub + ": OK\n"},
  };
  for (const auto& c : cases) {
    TCliOptions options;
    options.Operands = {FList};
    options.IgnoreMissing = c.IgnoreMissing;
    const TRun run = Verify(options, 2);
    SCOPED_TRACE(c.IgnoreMissing ? "ignoring missing files" : "plain");
    EXPECT_EQ(run.Out, c.Out);
    EXPECT_EQ(run.Err, warning + "3 OK, 1 FAILED, 1 MISSING, 0 UNREADABLE\n");
    EXPECT_EQ(run.Code, 1);
  }
}

// Every slice size, for every way of reporting, says what the whole list at once says.
TEST_F(CliVerifySlices, SliceSizeChangesNothing) {
  const auto plain = [](TCliOptions&) {};
  const struct {
    const char* Name;
    void (*Set)(TCliOptions&);
  } modes[] = {
      {"plain", plain},
      {"quiet", [](TCliOptions& o) { o.Quiet = true; }},
      {"status", [](TCliOptions& o) { o.Status = true; }},
      {"ignore-missing", [](TCliOptions& o) { o.IgnoreMissing = true; }},
      {"warn, strict", [](TCliOptions& o) { o.Warn = o.Strict = true; }},
      {"json", [](TCliOptions& o) { o.Json = true; }},
      {"audit", [](TCliOptions& o) { o.Audit = true; }},
  };
  // With an extension and without: then the content tells, SFV being tried as well.
  for (const char* list : {"SUMS.sha256", "CHECKSUM"}) {
    WriteList(list);
    for (const auto& mode : modes) {
      TCliOptions options;
      options.Operands = {FList};
      mode.Set(options);
      const TRun whole = Verify(options, 1000);
      for (const std::size_t slice : {1, 2, 3}) {
        const TRun sliced = Verify(options, slice);
        SCOPED_TRACE(std::string(list) + ", " + mode.Name + ", slices of " + std::to_string(slice));
        EXPECT_EQ(std::tie(sliced.Code, sliced.Out, sliced.Err), std::tie(whole.Code, whole.Out, whole.Err));
      }
    }
    std::filesystem::remove(TTempFiles::FromUtf8(FList));
  }
}

// What the sum-list reading skipped is said once the list is known: each line of a list
// with no checksum line, nothing of a list that turns out to be SFV.
TEST_F(CliVerifySlices, SkippedLinesAreSaidOfSumListsOnly) {
  std::filesystem::create_directories(TTempFiles::FromUtf8(FFiles.Path("set")));
  FFiles.Write("set/a.txt", "a");
  const std::string notes = FFiles.Write("set/NOTES", "one\ntwo\n");
  const std::string sfv = FFiles.Write("set/LIST", "a.txt e8b7be43\n");
  const struct {
    std::string List, Out, Err;
    int Code;
  } cases[] = {
      {notes, "",
       "quorvex-cli: " + notes + ": 1: improperly formatted checksum line\nquorvex-cli: " + notes +
           ": 2: improperly formatted checksum line\nquorvex-cli: " + notes +
           ": no properly formatted checksum lines found\n0 OK, 0 FAILED, 0 MISSING, 0 UNREADABLE\n",
       1},
      {sfv, "a.txt: OK\n", "1 OK, 0 FAILED, 0 MISSING, 0 UNREADABLE\n", 0},
  };
  for (const auto& c : cases) {
    TCliOptions options;
    options.Operands = {c.List};
    options.Warn = true;
    const TRun run = Verify(options, 1);
    SCOPED_TRACE(c.List);
    EXPECT_EQ(run.Out, c.Out);
    EXPECT_EQ(run.Err, c.Err);
    EXPECT_EQ(run.Code, c.Code);
  }
}

}  // namespace
