// TNxSettingsFile: base folder codes, folder creation, and loads and saves that never
// touch anything but the complete file at its place.

#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "SettingsSandbox.h"
#include "uAppConfig.h"

namespace {

// Hands the reader's text over, or refuses to write anything.
class TTextDocument final : public INxCustomSettingsReader, public INxCustomSettingsWriter {
 public:
  // The whole stream text taken by LoadFromStream and given back by SaveToStream.
  std::string Text;
  // When set, SaveToStream fails before writing anything, which lets tests model a writer that
  // fails.
  bool Refuse = false;
  bool LoadFromStream(std::istream& AStream) override {
    std::ostringstream all;
    // Copies the stream's buffer to its end, so CR LF pairs and zero bytes come through unchanged.
    all << AStream.rdbuf();
    Text = all.str();
    return true;
  }
  bool SaveToStream(std::ostream& AStream) override {
    if (Refuse) return false;
    AStream << Text;
    return true;
  }
};

TEST(SettingsFile, BaseFolderCodes) {
  TSettingsSandbox box;
  const std::string sub = std::string("Sub") + Sep + "Leaf" + Sep;
  struct TCase {
    std::uint32_t Code;
    std::string RelativePath;
    std::string Expected;
  };
  // Codes 1 to 6 map to the sandbox base folders. Backslashes in the relative path become the
  // platform separator, with one trailing separator added. sbfEmpty uses the relative path alone,
  // while sbfNone and the unknown code 4711 take it as the full folder.
  const TCase cases[] = {
      {sbfRoamingAppData, "Sub\\Leaf", box.BaseDir(1) + sub},
      {sbfLocalAppData, "Sub\\Leaf\\", box.BaseDir(2) + sub},
      {sbfLocalAppDataLow, "Sub\\Leaf", box.BaseDir(3) + sub},
      {sbfCommonAppData, "Sub\\Leaf", box.BaseDir(4) + sub},
      {sbfPublicDocuments, "Sub\\Leaf", box.BaseDir(5) + sub},
      {sbfDocuments, "Sub\\Leaf", box.BaseDir(6) + sub},
      {sbfEmpty, "Sub\\Leaf", sub},
      {sbfProgramFolder, "Sub\\Leaf", box.ProgramDir() + sub},
      {sbfProgramFolder, "", box.ProgramDir()},
      {sbfNone, box.Root() + "Full", box.Root() + "Full" + Sep},
      {4711, box.Root() + "Full", box.Root() + "Full" + Sep},
  };
  for (const TCase& c : cases) {
    const TNxSettingsFile file(c.Code, c.RelativePath, "x.json");
    EXPECT_EQ(file.GetPath(), c.Expected) << c.Code;
    EXPECT_EQ(file.GetFullPath(), c.Expected + "x.json") << c.Code;
    // Creating each resolved folder chain succeeds.
    EXPECT_TRUE(file.CreatePath());
  }
  // In the two-argument form the name comes first and the relative path second, and the base is
  // the same folder as code 1.
  EXPECT_EQ(TNxSettingsFile("a.json", "Rel").GetPath(), box.BaseDir(1) + "Rel" + Sep);
}

// A file whose folder cannot be found is neither read nor written: it must not land in
// whatever the current folder is.
TEST(SettingsFile, NoFolderNoFile) {
  TSettingsSandbox box;
  // Every base folder code now resolves to an empty string.
  SetBaseFolderSource([](std::uint32_t) { return std::string(); });
  std::random_device random;
  // A random name means a file left from an earlier run cannot make the Exists checks pass.
  const std::string name = "qv-settings-" + std::to_string(random()) + ".json";
  TTextDocument doc;
  doc.Text = "{}";
  // With no base folder, every code gives an empty path, even sbfNone and sbfEmpty with an empty
  // relative path. Save, Load and FileExists all fail.
  for (TNxSettingsFile file :
       {TNxSettingsFile(sbfRoamingAppData, "Tarnwick\\Quorvex\\", name), TNxSettingsFile(sbfLocalAppDataLow, "", name),
        TNxSettingsFile(sbfNone, "", name), TNxSettingsFile(sbfEmpty, "", name)}) {
    EXPECT_EQ(file.GetPath(), "");
    EXPECT_EQ(file.GetFullPath(), "");
    EXPECT_FALSE(file.Save(doc));
    EXPECT_FALSE(file.Load(doc));
    EXPECT_FALSE(file.FileExists());
  }
  // Neither the bare name nor the relative chain was created under the current folder.
  EXPECT_FALSE(Exists(name));
  EXPECT_FALSE(Exists(std::string("Tarnwick") + Sep + "Quorvex" + Sep + name));
}

TEST(SettingsFile, SaveCreatesTheFolderChainAndLoadReadsTheWholeFile) {
  TSettingsSandbox box;
  TNxSettingsFile file(sbfLocalAppData, "One\\Two\\Three", "doc.json");
  EXPECT_FALSE(file.PathExists());
  TTextDocument doc;
  // The length is given because the text holds a zero byte that would otherwise end the literal:
  // 19 bytes in all.
  doc.Text = std::string("line 1\r\nline 2\0tail", 19);
  // Save creates the three missing folders and writes the whole text, which loads back byte for
  // byte.
  ASSERT_TRUE(file.Save(doc));
  EXPECT_TRUE(file.PathExists());
  EXPECT_TRUE(file.FileExists());
  TTextDocument loaded;
  ASSERT_TRUE(file.Load(loaded));
  EXPECT_EQ(loaded.Text, doc.Text);

  TNxSettingsFile noCreate(sbfDocuments, "Missing", "doc.json");
  // With creation turned off, Save fails on a missing folder and leaves it missing.
  noCreate.SetCreatePath(false);
  EXPECT_FALSE(noCreate.Save(doc));
  EXPECT_FALSE(noCreate.PathExists());

  // A blank or empty file name, an absent file, and a default-constructed file all fail.
  EXPECT_FALSE(TNxSettingsFile(sbfLocalAppData, "One", " ").Save(doc)) << "a blank name is no file";
  EXPECT_FALSE(TNxSettingsFile(sbfLocalAppData, "One", "").Load(loaded));
  EXPECT_FALSE(TNxSettingsFile(sbfLocalAppData, "One", "absent.json").Load(loaded));
  EXPECT_FALSE(TNxSettingsFile().Save(doc));
}

TEST(SettingsFile, AFailedSaveLeavesTheOldFile) {
  TSettingsSandbox box;
  TNxSettingsFile file(sbfProgramFolder, "", "keep.json");
  const std::string name = box.Write(file.GetFullPath(), "old");
  TTextDocument doc;
  // The writer refuses, so Save returns false and the file keeps its old text.
  doc.Refuse = true;
  EXPECT_FALSE(file.Save(doc));
  EXPECT_EQ(ReadText(name), "old");

  // A folder in the file's place: the new text cannot take it.
  doc.Refuse = false;
  doc.Text = "new";
  // A folder stands where the file must go, so Save cannot put the file there and fails.
  MakeFolders(box.ProgramFile("busy.json"));
  EXPECT_FALSE(TNxSettingsFile(sbfProgramFolder, "", "busy.json").Save(doc));
}

TEST(SettingsFile, SettingsObjectsReadAndWriteFilesDirectly) {
  TSettingsSandbox box;
  TSettings s;
  s.SetLanguage("pt-BR");
  const std::string name = box.ProgramFile("direct.json");
  // A TSettings object saves and loads through a full file name, with no base folder code
  // involved.
  ASSERT_TRUE(s.SaveToFile(name));
  TSettings loaded;
  ASSERT_TRUE(loaded.LoadFromFile(name));
  EXPECT_EQ(loaded.Language(), "pt-BR");
  EXPECT_FALSE(loaded.LoadFromFile(box.ProgramFile("absent.json")));
  // Loading an absent file fails, and so does saving into a folder that does not exist, which this
  // call does not create.
  EXPECT_FALSE(s.SaveToFile(box.Root() + "no such folder" + Sep + "x.json"));
}

}  // namespace
