// The plan against the real file system: what the context-menu extension's hand-over
// leaves behind, and what it must not touch.
#include <gtest/gtest.h>

#include <filesystem>

#include "NxLib.Unicode.h"
#include "TempFiles.h"
#include "uCommandLineFileSystem.h"
#include "uCommandLinePlan.h"

namespace {

// A name as a command-line token. On POSIX an absolute name would start with "/", the
// switch character, so it is given relative to the current folder.
std::string Token(const std::string& AName) {
#ifdef _WIN32
  return "\"" + AName + "\"";
#else
  return "\"" + TTempFiles::Utf8(std::filesystem::relative(TTempFiles::FromUtf8(AName))) + "\"";
#endif
}

std::vector<std::uint8_t> Utf16File(const std::string& AText) {
  return TNxTextEncoding(teUTF16LE, true).GetBytes(AText);
}

}  // namespace

TEST(CommandLineFiles, ExtensionBatchIsReadAndDeleted) {
  TTempFiles dir;
  const std::string a = dir.Write("a.txt", "a");
  const std::string b = dir.Write("b c.txt", "b");
  std::filesystem::create_directory(TTempFiles::FromUtf8(dir.Path("folder")));
  // Directly in the temporary folder, named as the extension names its batch files.
  const auto batchPath = std::filesystem::temp_directory_path() / "0F3A6B21-5D4C-4E97-8B1A-0C72E9D4B56E.tmp";
  const std::string batch = TTempFiles::Utf8(batchPath);
  {
    TTempFiles writer;
    const std::string written = writer.Write("batch", Utf16File(a + "\n\"" + b + "\"\n" + dir.Path("folder") + "\n"));
    std::filesystem::rename(TTempFiles::FromUtf8(written), batchPath);
  }
  TNxSystemCommandLineFileSystem fs;
  const TCommandLinePlan plan = ProcessCommandLine("/FCME /BATCH /DELETEBATCH " + Token(batch), {}, fs);
  EXPECT_EQ(plan.Candidates, (std::vector<std::string>{a, b}));
  EXPECT_EQ(plan.Folders, std::vector<std::string>{dir.Path("folder")});
  DeleteBatchFiles(plan, fs);
  EXPECT_FALSE(std::filesystem::exists(batchPath));
}

TEST(CommandLineFiles, OtherFilesSurviveDeleteBatch) {
  TTempFiles dir;
  const std::string list = dir.Write("mine.md5", Utf16File("rel.txt\n"));
  const std::string guidNamed = dir.Write("0F3A6B21-5D4C-4E97-8B1A-0C72E9D4B56E.tmp", Utf16File("rel.txt\n"));
  const std::string rel = dir.Write("rel.txt", "r");
  TNxSystemCommandLineFileSystem fs;
  const TCommandLinePlan plan =
      ProcessCommandLine("q /BATCH /DELETEBATCH " + Token(list) + " " + Token(guidNamed), {}, fs);
  // Relative lines are read against the batch file's folder, not the current one.
  EXPECT_EQ(plan.Candidates, (std::vector<std::string>{rel, rel}));
  EXPECT_TRUE(plan.BatchFilesToDelete.empty());
  DeleteBatchFiles(plan, fs);
  EXPECT_TRUE(std::filesystem::exists(TTempFiles::FromUtf8(list)));
  EXPECT_TRUE(std::filesystem::exists(TTempFiles::FromUtf8(guidNamed)));
}

TEST(CommandLineFiles, OversizedBatchIsRefusedAndKept) {
  TTempFiles dir;
  dir.Write("rel.txt", "r");
  const std::string batch = dir.Write("big.tmp", Utf16File("rel.txt\n"));
  TNxSystemCommandLineFileSystem fs(8);
  const TCommandLinePlan plan = ProcessCommandLine("q /BATCH /DELETEBATCH " + Token(batch), {}, fs);
  EXPECT_TRUE(plan.Candidates.empty());
  EXPECT_TRUE(plan.BatchFilesToDelete.empty());
  ASSERT_EQ(plan.Notices.size(), 1u);
  EXPECT_EQ(plan.Notices[0].Problem, clpUnreadableBatch);
}
