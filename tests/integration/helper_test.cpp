// QuorvexAide64 as a process: its switches, exit codes and what it leaves in the
// 64-bit view, from a copy in a scratch folder.

#include <gtest/gtest.h>

#include "IntegrationRegistry.h"
#include "ScratchProgram.h"

namespace {

// Short names for the two roots, and the flag that sends every check below to the 64-bit view
// whatever the bitness of the test process, since that view is where the helper is expected to
// write.
const HKEY HKLM = HKEY_LOCAL_MACHINE;
const HKEY HKCU = HKEY_CURRENT_USER;
constexpr REGSAM View64 = KEY_WOW64_64KEY;
constexpr char ClassId[] = "{F3A6B218-5D4C-4E97-8B1A-0C72E9D4B56E}";
// The class key, the two handler keys and the approval value are the locations the helper writes
// for one root and must remove again.
const std::string ClassKey = std::string("Software\\Classes\\CLSID\\") + ClassId;
const std::string Approval = "Software\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved";
const std::string AllObjectsHandler = "Software\\Classes\\AllFilesystemObjects\\shellex\\ContextMenuHandlers\\Quorvex";
const std::string DriveHandler = "Software\\Classes\\Drive\\shellex\\ContextMenuHandlers\\Quorvex";

// RegistryTest supplies FSandbox, whose Capture snapshots are compared below; SetUp skips the test
// when no 64-bit helper is available and stops it if the helper cannot be placed in the scratch
// folder.
class Helper : public RegistryTest {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_HELPER64();
    ASSERT_TRUE(FProgram.AddHelper());
  }
  std::uint32_t Run(const std::string& AArgs) {
    // Starts with a value that none of the tests expect, so a failed start cannot pass for exit
    // code 0 or 1.
    std::uint32_t exitCode = 12345;
    // A failed start is recorded without stopping the test, with the arguments in the message, so
    // the row loop keeps going.
    EXPECT_TRUE(RunProgram(FProgram.Path("QuorvexAide64.exe"), AArgs, exitCode)) << AArgs;
    return exitCode;
  }
  // True only when all three locations are present for that root; a partial registration counts as
  // not registered.
  bool RegisteredIn(HKEY ARoot) {
    return KeyExistsIn(ARoot, ClassKey + "\\InProcServer32", View64) && KeyExistsIn(ARoot, DriveHandler, View64) &&
           ValueExistsIn(ARoot, Approval, ClassId, View64);
  }
  TScratchProgram FProgram;
};

TEST_F(Helper, SwitchesChooseActionAndRoot) {
  struct Row {
    const char* args;
    std::uint32_t exitCode;
    bool user, allUsers;
  };
  // Switches match case-insensitively with either a slash or a dash; /USER picks the current user,
  // otherwise all users. With both register and unregister, in either order, the entries end up
  // present for all users. A switch without a prefix, one with a suffix, or /SETUP or /USER alone
  // gives exit code 1.
  const Row rows[] = {
      {"-registershellctx -user", 0, true, false},
      {"/SETUP /REGISTERSHELLCTX /USER", 0, true, false},
      {"/SETUP /REGISTERSHELLCTX /UNREGISTERSHELLCTX", 0, false, true},
      {"/UNREGISTERSHELLCTX /REGISTERSHELLCTX", 0, false, true},
      {"/Setup -RegisterShellCtx", 0, false, true},
      {"", 1, false, false},
      {"/SETUP", 1, false, false},
      {"/USER", 1, false, false},
      {"REGISTERSHELLCTX", 1, false, false},
      {"/REGISTERSHELLCTX:yes", 1, false, false},
  };
  // Snapshot taken before any row runs; each row that fails must leave the sandbox exactly like
  // this.
  const auto clean = FSandbox.Capture();
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string("\"") + r.args + "\"");
    EXPECT_EQ(Run(r.args), r.exitCode);
    EXPECT_EQ(RegisteredIn(HKCU), r.user);
    EXPECT_EQ(RegisteredIn(HKLM), r.allUsers);
    // Only failing rows are compared, because successful rows wrote entries that the two runs
    // below remove again.
    if (r.exitCode == 1) {
      EXPECT_EQ(FSandbox.Capture(), clean) << "nothing changed";
    }
    // Both roots are unregistered after every row, and their exit codes are ignored, so each row
    // starts with no entries.
    Run("/UNREGISTERSHELLCTX /USER");
    Run("/UNREGISTERSHELLCTX");
  }
}

TEST_F(Helper, WritesTheLayoutForTheExtensionBesideIt) {
  ASSERT_EQ(Run("/SETUP /REGISTERSHELLCTX"), 0u);
  EXPECT_EQ(StringIn(HKLM, ClassKey, "", View64), "Quorvex");
  // The server path names the 64-bit menu DLL in the same scratch folder as the helper.
  EXPECT_EQ(StringIn(HKLM, ClassKey + "\\InProcServer32", "", View64), FProgram.Path("QuorvexMenu64.dll"));
  EXPECT_EQ(StringIn(HKLM, ClassKey + "\\InProcServer32", "ThreadingModel", View64), "Apartment");
  EXPECT_EQ(StringIn(HKLM, AllObjectsHandler, "", View64), ClassId);
  EXPECT_EQ(StringIn(HKLM, DriveHandler, "", View64), ClassId);
  EXPECT_EQ(StringIn(HKLM, Approval, ClassId, View64), "Quorvex shell extension");
  EXPECT_FALSE(KeyExistsIn(HKLM, ClassKey, KEY_WOW64_32KEY)) << "the 32-bit view belongs to the main program";
  EXPECT_FALSE(KeyExistsIn(HKCU, ClassKey, View64));

  // A dash prefix with /USER writes the same layout under the current user.
  ASSERT_EQ(Run("-REGISTERSHELLCTX -USER"), 0u);
  EXPECT_EQ(StringIn(HKCU, ClassKey + "\\InProcServer32", "", View64), FProgram.Path("QuorvexMenu64.dll"));
  EXPECT_EQ(StringIn(HKCU, AllObjectsHandler, "", View64), ClassId);
  EXPECT_EQ(StringIn(HKCU, Approval, ClassId, View64), "Quorvex shell extension");
}

TEST_F(Helper, RegisteringTwiceLeavesOneSetOfEntries) {
  ASSERT_EQ(Run("/REGISTERSHELLCTX"), 0u);
  ASSERT_EQ(Run("/REGISTERSHELLCTX /USER"), 0u);
  // Snapshot after the first pair; running both registrations again must not add, duplicate or
  // change anything.
  const auto once = FSandbox.Capture();
  ASSERT_EQ(Run("/REGISTERSHELLCTX"), 0u);
  ASSERT_EQ(Run("/REGISTERSHELLCTX /USER"), 0u);
  EXPECT_EQ(FSandbox.Capture(), once);
}

TEST_F(Helper, UnregisteringRemovesEveryLocationAndMayBeRepeated) {
  const auto clean = FSandbox.Capture();
  for (const HKEY root : {HKLM, HKCU}) {
    const bool user = root == HKCU;
    ASSERT_EQ(Run(user ? "/REGISTERSHELLCTX /USER" : "/REGISTERSHELLCTX"), 0u);
    // Handler names the helper never wrote, under three more classes; unregistering must remove
    // these as well.
    for (const char* extra : {"*", "Directory", "Folder"})
      WriteStringIn(root, std::string("Software\\Classes\\") + extra + "\\shellex\\ContextMenuHandlers\\Quorvex", "",
                    ClassId, View64);
    // A nested subkey under the server key, so removal has to delete the class key as a whole
    // tree.
    WriteStringIn(root, ClassKey + "\\InProcServer32\\deeper\\still", "", "x", View64);
    // The second round runs with everything already gone and must still exit with 0.
    for (int round = 0; round < 2; ++round)
      EXPECT_EQ(Run(user ? "/SETUP /UNREGISTERSHELLCTX /USER" : "/SETUP /UNREGISTERSHELLCTX"), 0u) << round;
  }
  // After both roots went through register and unregister, the sandbox matches its state at the
  // start.
  EXPECT_EQ(FSandbox.Capture(), clean);
}

}  // namespace
