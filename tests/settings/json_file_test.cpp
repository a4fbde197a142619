// Files: reading, and saves that replace a document only with a complete new one.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "NxLib.JsonWriter.h"
#include "NxLib.SafeFile.h"
#include "NxLib.Unicode.h"
#include "TempFiles.h"

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#endif

namespace fs = std::filesystem;

namespace {

// Reads the raw bytes so that the mark and CRLF are compared exactly; a file that cannot be opened
// gives an empty string.
std::string FileText(const std::string& AName) {
  std::ifstream in(TTempFiles::FromUtf8(AName), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Lists the folder's direct children by name, which shows whether a save left any temporary file
// behind.
std::set<std::string> Entries(const TTempFiles& AFolder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(TTempFiles::FromUtf8(AFolder.Root())))
    names.insert(TTempFiles::Utf8(e.path().filename()));
  return names;
}

// Builds an object whose keys key0 to keyN-1 hold their own index, so Document(2) is {"key0": 0,
// "key1": 1}.
INxJsonValue Document(int AEntries) {
  auto doc = TNxJson::NewValue();
  for (int i = 0; i < AEntries; ++i) doc->Add("key" + std::to_string(i), TNxJson::NewValue(i));
  return doc;
}

TEST(JsonFile, SaveAndParseFromFileWithAUnicodeName) {
  TTempFiles folder;
  // The é and € in the name check that UTF-8 names reach the file system intact on both save and
  // read.
  const std::string name = folder.Path("Pr\xC3\xA9" "f\xC3\xA9rences \xE2\x82\xAC.json");
  ASSERT_TRUE(TNxJson::SaveToFile(Document(2), name));
  // SaveToFile writes a UTF-8 byte-order mark and CRLF line ends.
  EXPECT_EQ(FileText(name), "\xEF\xBB\xBF{\r\n\t\"key0\": 0,\r\n\t\"key1\": 1\r\n}\r\n");
  EXPECT_EQ(TNxJson::ParseFromFile(name)->GetValues("key1")->AsInteger(), 1);

  TNxBytes bytes;
  EXPECT_TRUE(ReadFileContents(name, bytes));
  // ReadFileContents returns every byte, mark included.
  EXPECT_EQ(bytes.size(), FileText(name).size());
}

TEST(JsonFile, MissingFilesAndEmptyDocuments) {
  TTempFiles folder;
  // A missing file, a folder and an empty file all give an undefined value; only malformed content
  // throws.
  EXPECT_TRUE(TNxJson::ParseFromFile(folder.Path("absent.json"))->IsUndefined());
  EXPECT_TRUE(TNxJson::ParseFromFile(folder.Root())->IsUndefined()) << "a folder is no file";
  EXPECT_TRUE(TNxJson::ParseFromFile(folder.Write("empty.json", ""))->IsUndefined());
  EXPECT_THROW(TNxJson::ParseFromFile(folder.Write("bad.json", "{\"a\" 1}")), EJsonScanner);

  // Saving an undefined value fails and creates no file, so only the two files written above
  // remain.
  EXPECT_FALSE(TNxJson::SaveToFile(TNxJson::NewValue(), folder.Path("nothing.json")));
  EXPECT_EQ(Entries(folder), (std::set<std::string>{"bad.json", "empty.json"}));
}

TEST(JsonFile, ReplacingLeavesOnlyTheNewFile) {
  TTempFiles folder;
  const std::string name = folder.Write("settings.json", "old contents");
  ASSERT_TRUE(TNxJson::SaveToFile(Document(3), name));
  EXPECT_EQ(TNxJson::ParseFromFile(name)->Count(), 3);

  TNxJsonWriter writer;
  writer.LoadJSON(TNxJson::NewValue("caf\xC3\xA9"));
  // With false the text is written converted by Utf8ToAnsi and without a byte-order mark.
  ASSERT_TRUE(writer.SaveToFile(name, false));
  EXPECT_EQ(FileText(name), Utf8ToAnsi("\"caf\xC3\xA9\"\r\n"));
  EXPECT_EQ(Entries(folder), std::set<std::string>{"settings.json"});
}

TEST(JsonFile, FailedRenameLeavesTargetAndNoTemporaryFile) {
  TTempFiles folder;
  // A folder in the way: the new file is written completely, then cannot take its place.
  const std::string name = folder.Path("settings.json");
  // A folder with the target's name lets the new file be written but not moved into place. The
  // folder and its contents must survive, and no temporary file may remain beside it.
  fs::create_directory(TTempFiles::FromUtf8(name));
  folder.Write("settings.json/inside", "kept");
  EXPECT_FALSE(TNxJson::SaveToFile(Document(1), name));
  EXPECT_EQ(Entries(folder), std::set<std::string>{"settings.json"});
  EXPECT_EQ(FileText(folder.Path("settings.json/inside")), "kept");

  // A missing parent folder also fails without leaving anything in the test folder.
  EXPECT_FALSE(TNxJson::SaveToFile(Document(1), folder.Path("no such folder/settings.json")));
  EXPECT_EQ(Entries(folder), std::set<std::string>{"settings.json"});
}

#ifndef _WIN32
// A write that fails half-way (the file-size limit stands in for a full disk).
TEST(JsonFile, FailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  TTempFiles folder;
  const std::string name = folder.Write("settings.json", "old contents");
  // The file-size limit drops to 64 bytes so that writing 100 entries fails partway. SIGXFSZ is
  // ignored so the write returns an error instead of ending the process. Both are restored before
  // the checks, so a failed expectation cannot leave them changed.
  rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool saved_ok = TNxJson::SaveToFile(Document(100), name);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(saved_ok);
  // The old contents must be untouched and the partly written temporary file removed.
  EXPECT_EQ(FileText(name), "old contents");
  EXPECT_EQ(Entries(folder), std::set<std::string>{"settings.json"});
}

TEST(JsonFile, ReplacedFileKeepsItsPermissions) {
  TTempFiles folder;
  const std::string name = folder.Write("settings.json", "{}");
  // The replaced file must keep these mode bits rather than take a new file's defaults. The mask
  // 07777 compares permission bits only, not the file-type bits.
  ASSERT_EQ(::chmod(name.c_str(), 0640), 0);
  ASSERT_TRUE(TNxJson::SaveToFile(Document(1), name));
  struct stat st;
  ASSERT_EQ(::stat(name.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}
#endif

}  // namespace
