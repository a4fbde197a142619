/*
 * Tests ProcessCommandLine, which turns a command line into a TCommandLinePlan of folders, file
 * candidates, switch values, batch files and notices, against TFakeFileSystem, an in-memory
 * INxCommandLineFileSystem. Before each test the fixture adds files under cwd and data, and the
 * folders cwd/sub and other. Deleting is a separate step: DeleteBatchFiles acts on
 * BatchFilesToDelete after planning. The fake records each deletion, which shows that planning
 * itself deletes nothing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "NxLib.Unicode.h"
#include "uCommandLinePlan.h"
#include "uPathNames.h"

namespace {

#ifdef _WIN32
const std::string Root = "C:\\";
constexpr char Sep = '\\';
#else
const std::string Root = "/";
constexpr char Sep = '/';
#endif

// A name below the fake file system's root, written with "/" here.
std::string P(std::string AName) {
  // "cwd/a.txt" becomes C:\cwd\a.txt on Windows and /cwd/a.txt elsewhere.
  for (char& c : AName)
    if (c == '/') c = Sep;
  return Root + AName;
}

const std::string Guid = "0F3A6B21-5D4C-4E97-8B1A-0C72E9D4B56E";

class TFakeFileSystem final : public INxCommandLineFileSystem {
 public:
  // A name is a folder only if it is in Folders. Reads of names in Unreadable fail even when the
  // file exists.
  std::map<std::string, TNxBytes> Files;
  std::set<std::string> Folders;
  std::set<std::string> Unreadable;
  // Records every name passed to DeleteFile, including names that did not exist.
  std::vector<std::string> Deleted;

  void AddFile(const std::string& AName, const std::string& AText = {}) {
    Files[AName] = TNxBytes(AText.begin(), AText.end());
  }
  void AddBatch(const std::string& AName, const std::string& AText) {
    Files[AName] = TNxTextEncoding(teUTF16LE, true).GetBytes(AText);
  }

  bool FileExists(const std::string& AName) override { return Files.contains(AName); }
  bool FolderExists(const std::string& AName) override { return Folders.contains(AName); }
  bool ReadFile(const std::string& AName, TNxBytes& ABytes) override {
    if (Unreadable.contains(AName) || !Files.contains(AName)) return false;
    ABytes = Files[AName];
    return true;
  }
  bool DeleteFile(const std::string& AName) override {
    Deleted.push_back(AName);
    return Files.erase(AName) > 0;
  }
  std::string ExpandEnvironment(const std::string& AText) override {
    // Only a leading %DATA% is expanded: its six characters are replaced by P("data"), so
    // "%DATA%/d.bin" becomes /data/d.bin on POSIX.
    return AText.starts_with("%DATA%") ? P("data") + AText.substr(6) : AText;
  }
  std::string AbsolutePath(const std::string& AFolder, const std::string& AName) override {
    // Lexical normalization resolves "..", so "../other" joined to /cwd becomes /other.
    const std::string combined = CombinePathName(AFolder, AName);
    const std::u8string normal =
        std::filesystem::path(std::u8string(combined.begin(), combined.end())).lexically_normal().u8string();
    return std::string(normal.begin(), normal.end());
  }
  std::string CurrentFolder() override { return P("cwd"); }
  // Unlike CurrentFolder, the temp folder ends in a separator.
  std::string TempFolder() override { return P("tmp") + Sep; }
};

class CommandLinePlan : public ::testing::Test {
 protected:
  TFakeFileSystem Fs;
  TCommandLineSettings Settings;

  void SetUp() override {
    Fs.AddFile(P("cwd/a.txt"));
    Fs.AddFile(P("cwd/list.sha256"));
    Fs.AddFile(P("data/d.bin"));
    Fs.Folders.insert(P("cwd/sub"));
    Fs.Folders.insert(P("other"));
  }
  TCommandLinePlan Plan(const std::string& ALine) { return ProcessCommandLine(ALine, Settings, Fs); }
};

}  // namespace

TEST_F(CommandLinePlan, PathsBecomeFoldersOrCandidatesInOrder) {
  // Tokens starting with "/" are switches (on POSIX absolute names too), so names here
  // are relative to the current folder.
  const TCommandLinePlan plan =
      Plan("q.exe a.txt \"sub\" missing.txt list.sha256 %DATA%/d.bin \"../other\" /UNKNOWN /a.txt \"\" -dash");
  // q.exe is skipped as the program token, and missing.txt and -dash are dropped because they do
  // not exist. The empty token is ignored, and /UNKNOWN and /a.txt are switches that raise no
  // notice. Survivors keep their order, with folders and files listed apart.
  EXPECT_EQ(plan.Folders, (std::vector<std::string>{P("cwd/sub"), P("other")}));
  EXPECT_EQ(plan.Candidates, (std::vector<std::string>{P("cwd/a.txt"), P("cwd/list.sha256"), P("data/d.bin")}));
  EXPECT_FALSE(plan.Recursive);
  EXPECT_TRUE(plan.Notices.empty());
  EXPECT_TRUE(plan.BatchFiles.empty());
}

TEST_F(CommandLinePlan, ProgramTokenIsNeverExamined) {
  // The first token is always the program's, even an existing file or a switch, so here /RECURSION
  // neither sets Recursive nor hides a.txt.
  EXPECT_TRUE(Plan("a.txt").Candidates.empty());
  EXPECT_TRUE(Plan("").Candidates.empty());
  EXPECT_EQ(Plan("/RECURSION a.txt").Candidates, std::vector<std::string>{P("cwd/a.txt")});
  EXPECT_FALSE(Plan("/RECURSION a.txt").Recursive);
}

TEST_F(CommandLinePlan, MissingPathsAreKeptOnlyWhenWanted) {
  Settings.IgnorePathNotExist = true;
  EXPECT_EQ(Plan("q missing.txt").Candidates, std::vector<std::string>{P("cwd/missing.txt")});
}

TEST_F(CommandLinePlan, RecursionAndBlockSwitches) {
  const auto Bad = [](std::string ASwitch, std::string AValue) {
    return TCommandLineNotice{clpBadNumber, std::move(ASwitch), std::move(AValue)};
  };
  struct Case {
    std::string Switches;
    bool SettingRecursion;
    bool Recursive;
    std::int64_t Offset, BlockSize;
    std::vector<TCommandLineNotice> Notices;
  };
  // UseFolderRecursion gives the default, /recursion turns it on in any letter case, and "-" is no
  // switch character here. The largest int64 is accepted, and one more is refused, as are letters,
  // a sign, a suffix and a missing value, each with its own notice in line order.
  const Case cases[] = {
      {"", false, false, 0, 0, {}},
      {"", true, true, 0, 0, {}},
      {"/recursion", false, true, 0, 0, {}},
      {"-RECURSION", false, false, 0, 0, {}},
      {"/OFFSET:1024 /blocksize=4096", false, false, 1024, 4096, {}},
      {"/OFFSET:9223372036854775807", false, false, 9223372036854775807, 0, {}},
      {"/OFFSET:abc /BLOCKSIZE:-5", false, false, 0, 0, {Bad("OFFSET", "abc"), Bad("BLOCKSIZE", "-5")}},
      {"/OFFSET /BLOCKSIZE:12k", false, false, 0, 0, {Bad("OFFSET", ""), Bad("BLOCKSIZE", "12k")}},
      {"/OFFSET:9223372036854775808", false, false, 0, 0, {Bad("OFFSET", "9223372036854775808")}},
  };
  for (const Case& c : cases) {
    Settings.UseFolderRecursion = c.SettingRecursion;
    const TCommandLinePlan plan = Plan("q sub a.txt " + c.Switches);
    EXPECT_EQ(plan.Recursive, c.Recursive) << c.Switches;
    EXPECT_EQ(plan.Offset, c.Offset) << c.Switches;
    EXPECT_EQ(plan.BlockSize, c.BlockSize) << c.Switches;
    EXPECT_EQ(plan.Notices, c.Notices) << c.Switches;
    // A refused value loses nothing else of the line.
    EXPECT_EQ(plan.Folders, std::vector<std::string>{P("cwd/sub")}) << c.Switches;
    EXPECT_EQ(plan.Candidates, std::vector<std::string>{P("cwd/a.txt")}) << c.Switches;
  }
}

TEST_F(CommandLinePlan, ProcessIdSwitch) {
  struct Case {
    std::string Switch;
    bool All;
    std::vector<std::uint32_t> Ids;
  };
  // An empty /PID or /pid= sets AllProcesses. Otherwise the ids are kept once each, in first-seen
  // order. Zero, empty items, negatives, values above 4294967295 and trailing letters are dropped,
  // so "0,abc" gives no ids and still not AllProcesses.
  const Case cases[] = {
      {"", false, {}},
      {"/PID", true, {}},
      {"/pid=", true, {}},
      {"/PID:1234", false, {1234}},
      {"/PID=1234,5678,1234", false, {1234, 5678}},
      {"/PID:0,abc", false, {}},
      {"/PID:12,,-3,4294967295,4294967296,7x,8", false, {12, 4294967295u, 8}},
      {"-PID:12", false, {}},
  };
  for (const Case& c : cases) {
    const TCommandLinePlan plan = Plan("q a.txt " + c.Switch);
    EXPECT_EQ(plan.AllProcesses, c.All) << c.Switch;
    EXPECT_EQ(plan.ProcessIds, c.Ids) << c.Switch;
  }

  // A hand-over of 100,000 ids, every one twice: each once, in order, and without searching
  // the ids kept so far for every new one.
  std::string ids = "/PID:";
  std::vector<std::uint32_t> expected;
  for (std::uint32_t id = 1; id <= 100000; ++id) {
    // Every id is written twice and followed by a comma, so the line also ends in an empty item.
    ids += std::to_string(id) + "," + std::to_string(id) + ",";
    expected.push_back(id);
  }
  EXPECT_EQ(Plan("q " + ids).ProcessIds, expected);
}

TEST_F(CommandLinePlan, BatchFilesAddTheirLinesAgainstTheirOwnFolder) {
  const std::string batch = P("tmp/") + Guid + ".tmp";
  Fs.AddFile(P("tmp/rel.txt"));
  // The lines hold a file, a quoted folder, a blank line, a relative name, a missing name and a
  // last file. The blank and missing lines are dropped, and rel.txt resolves to tmp/rel.txt.
  Fs.AddBatch(batch,
              P("cwd/a.txt") + "\n\"" + P("cwd/sub") + "\"\n\nrel.txt\nnot-there\n" + P("cwd/list.sha256") + "\n");
  // /FCME takes the program token's place and is not examined, and the batch name is resolved
  // against /cwd.
  const TCommandLinePlan plan = Plan("/FCME /BATCH /DELETEBATCH \"../tmp/" + Guid + ".tmp\"");
  EXPECT_EQ(plan.Folders, std::vector<std::string>{P("cwd/sub")});
  EXPECT_EQ(plan.Candidates, (std::vector<std::string>{P("cwd/a.txt"), P("tmp/rel.txt"), P("cwd/list.sha256")}));
  EXPECT_EQ(plan.BatchFiles, std::vector<std::string>{batch});
  EXPECT_EQ(plan.BatchFilesToDelete, std::vector<std::string>{batch});
  EXPECT_TRUE(Fs.Deleted.empty());  // deleting is the window's step, after the plan
  DeleteBatchFiles(plan, Fs);
  EXPECT_FALSE(Fs.FileExists(batch));
}

TEST_F(CommandLinePlan, BatchModeRefusalsLoseNothing) {
  const std::string good = P("tmp/") + Guid + ".tmp";
  // Same folder as good, but with its first character changed, so the name no longer matches Guid.
  const std::string unreadable = P("tmp/1") + Guid.substr(1) + ".tmp";
  const std::string foreign = P("cwd/a.txt");
  Fs.AddBatch(good, P("data/d.bin") + "\n");
  Fs.AddBatch(unreadable, P("cwd/a.txt") + "\n");
  Fs.Unreadable.insert(unreadable);
  // With /BATCH every path token is taken as a batch file. missing.tmp and the folder sub are
  // skipped silently, the unreadable file adds only a notice, and a.txt is read although it lies
  // outside the temp folder.
  const TCommandLinePlan plan = Plan("q /BATCH /DELETEBATCH \"../tmp/1" + Guid.substr(1) +
                                     ".tmp\" missing.tmp sub ../tmp/" + Guid + ".tmp a.txt");
  // A folder or a missing name is no batch file; an unreadable one is reported and kept.
  EXPECT_EQ(plan.BatchFiles, (std::vector<std::string>{good, foreign}));
  EXPECT_EQ(plan.Candidates, std::vector<std::string>{P("data/d.bin")});
  // Only good is queued; a.txt is listed, reported as kept and left in place.
  EXPECT_EQ(plan.BatchFilesToDelete, std::vector<std::string>{good});
  EXPECT_EQ(plan.Notices,
            (std::vector<TCommandLineNotice>{{clpUnreadableBatch, unreadable, ""}, {clpBatchKept, foreign, ""}}));
}

TEST_F(CommandLinePlan, BatchFilesStayWithoutDeleteBatch) {
  const std::string batch = P("tmp/") + Guid + ".tmp";
  Fs.AddBatch(batch, P("cwd/a.txt"));
  const TCommandLinePlan plan = Plan("q /BATCH ../tmp/" + Guid + ".tmp");
  EXPECT_EQ(plan.Candidates, std::vector<std::string>{P("cwd/a.txt")});
  EXPECT_TRUE(plan.BatchFilesToDelete.empty());
  // A name that does not exist never reaches the delete list.
  EXPECT_TRUE(Plan("q /BATCH /DELETEBATCH missing.tmp").BatchFilesToDelete.empty());
}
