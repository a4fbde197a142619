// Launches through the shell: the request as the shell sees it, waiting for the exit
// code, a refused elevation, and the registration helper beside the program.

#include <gtest/gtest.h>

#include "IntegrationRegistry.h"
#include "ScratchProgram.h"
#include "win32/ShellExecuteRecorder.h"
#include "uShellLaunch.h"

namespace {

using TMode = TShellExecuteRecorder::TMode;
// The class key name is the same under both roots; the last check uses it under
// HKEY_LOCAL_MACHINE.
constexpr char ClassId[] = "{F3A6B218-5D4C-4E97-8B1A-0C72E9D4B56E}";
const std::string UserClassKey = std::string("Software\\Classes\\CLSID\\") + ClassId;

// Builds a full path to a program in the system folder, converted to UTF-8.
std::string SystemProgram(const char* AName) {
  wchar_t folder[MAX_PATH];
  GetSystemDirectoryW(folder, MAX_PATH);
  return WideToUtf8(folder) + "\\" + AName;
}

TEST(ShellExecuteAndWait, TheRequestCarriesOnlyWhatWasGiven) {
  struct Row {
    int show;
    std::string directory, params;
    ULONG mask;
  };
  // SEE_MASK_NOCLOSEPROCESS is set in every row so the started process can be waited on;
  // SEE_MASK_FLAG_NO_UI is added only for SW_HIDE. Parameters and directory are passed only when
  // they are not empty.
  const Row rows[] = {
      {SW_SHOWNORMAL, "", "", SEE_MASK_NOCLOSEPROCESS},
      {SW_HIDE, "C:\\work", "/SETUP /REGISTERFILETYPES", SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI},
      {SW_SHOW, "C:\\work", "", SEE_MASK_NOCLOSEPROCESS},
      {SW_SHOW, "", "-x", SEE_MASK_NOCLOSEPROCESS},
  };
  // A made-up handle that is only compared, never used as a window.
  const HWND window = reinterpret_cast<HWND>(0x1234);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.params + " in " + r.directory);
    TShellExecuteRecorder shell(TMode::Refuse);
    std::uint32_t exitCode = 0;
    // The refused start makes the call return false, but the request is still recorded for
    // inspection.
    EXPECT_FALSE(ShellExecuteAndWait(window, "runas", "C:\\a b\\p.exe", exitCode, r.show, r.directory, r.params));
    ASSERT_EQ(shell.Requests().size(), 1u);
    const TShellRequest& q = shell.Requests()[0];
    EXPECT_EQ(q.Mask, r.mask);
    EXPECT_EQ(q.Window, window);
    EXPECT_EQ(q.Verb, "runas");
    EXPECT_EQ(q.File, "C:\\a b\\p.exe");
    EXPECT_EQ(q.HasParameters, !r.params.empty());
    EXPECT_EQ(q.Parameters, r.params);
    EXPECT_EQ(q.HasDirectory, !r.directory.empty());
    EXPECT_EQ(q.Directory, r.directory);
    EXPECT_EQ(q.Show, r.show);
  }
}

TEST(ShellExecuteAndWait, WaitsForTheProgramAndGivesItsExitCode) {
  std::uint32_t exitCode = 0;
  // cmd.exe ending with "exit 7" gives exit code 7, so the value comes from the program and not
  // from the launch.
  ASSERT_TRUE(ShellExecuteAndWait(nullptr, "open", SystemProgram("cmd.exe"), exitCode, SW_HIDE, "", "/c exit 7"));
  EXPECT_EQ(exitCode, 7u);
  ASSERT_TRUE(ShellExecuteAndWait(nullptr, "runas", SystemProgram("cmd.exe"), exitCode, SW_HIDE, "", "/c exit 0"));
  EXPECT_EQ(exitCode, 0u);
}

TEST(ShellExecuteAndWait, AFailedStartGivesTheShellsErrorNumber) {
  std::uint32_t exitCode = 12345;
  EXPECT_FALSE(ShellExecuteAndWait(nullptr, "open", "C:\\no such folder\\missing.exe", exitCode, SW_HIDE));
  // A failed start writes the shell's error number, which is at most 32, into the exit code.
  EXPECT_GT(exitCode, 0u);
  EXPECT_LE(exitCode, 32u);
}

class ElevatedLaunch : public RegistryTest {
 protected:
  TScratchProgram FProgram;
};

TEST_F(ElevatedLaunch, RunSelfStartsTheProgramItself) {
  TShellExecuteRecorder shell(TMode::Refuse);
  // Both flags true give "runas", SW_HIDE and no directory; both false give "open", SW_SHOWNORMAL
  // and the given directory. The file is always the running program's path.
  EXPECT_FALSE(RunSelf(nullptr, "/SETUP /REGISTERFILETYPES", "", true, true));
  EXPECT_FALSE(RunSelf(nullptr, "/UNINSTALL", "C:\\", false, false));
  ASSERT_EQ(shell.Requests().size(), 2u);
  EXPECT_EQ(shell.Requests()[0].Verb, "runas");
  EXPECT_EQ(shell.Requests()[0].File, FProgram.ProgramPath());
  EXPECT_EQ(shell.Requests()[0].Show, SW_HIDE);
  EXPECT_FALSE(shell.Requests()[0].HasDirectory);
  EXPECT_EQ(shell.Requests()[1].Verb, "open");
  EXPECT_EQ(shell.Requests()[1].Show, SW_SHOWNORMAL);
  EXPECT_EQ(shell.Requests()[1].Directory, "C:\\");
}

TEST_F(ElevatedLaunch, ARefusedElevationChangesNothingAndReportsTheShellsNumber) {
  FProgram.AddFile("QuorvexAide64.exe");
  const auto before = FSandbox.Capture();
  TShellExecuteRecorder shell(TMode::Refuse);
  std::uint32_t exitCode = 0;
  // The second argument chooses the current user and the last one elevation, so both calls ask for
  // "runas"; the refusal reports SE_ERR_ACCESSDENIED and changes nothing.
  EXPECT_FALSE(RegisterShellContextMenu64(exitCode, false, nullptr, true));
  EXPECT_EQ(exitCode, static_cast<std::uint32_t>(SE_ERR_ACCESSDENIED));
  EXPECT_FALSE(UnregisterShellContextMenu64(exitCode, true, nullptr, true));
  EXPECT_EQ(exitCode, static_cast<std::uint32_t>(SE_ERR_ACCESSDENIED));
  ASSERT_EQ(shell.Requests().size(), 2u);
  EXPECT_EQ(shell.Requests()[0].Verb, "runas");
  EXPECT_EQ(FSandbox.Capture(), before);
}

TEST_F(ElevatedLaunch, AMissingHelperStartsNothing) {
  // Forward mode would really start the program, but no helper file was added, so every call fails
  // before any shell request is made.
  TShellExecuteRecorder shell(TMode::Forward);
  std::uint32_t exitCode = 77;
  // The helper path is built beside the program even when no file exists there.
  EXPECT_EQ(HelperProgramPath(), FProgram.Path("QuorvexAide64.exe"));
  EXPECT_FALSE(RegisterShellContextMenu64(exitCode, true, nullptr, false));
  EXPECT_FALSE(UnregisterShellContextMenu64(exitCode, false, nullptr, true));
  EXPECT_FALSE(RunHelper("/SETUP /REGISTERSHELLCTX", exitCode, nullptr, false));
  EXPECT_TRUE(shell.Requests().empty());
}

TEST_F(ElevatedLaunch, TheHelperRunsInItsFolderWithExactlyTheSwitchesAndReturnsItsExitCode) {
  SKIP_WITHOUT_HELPER64();
  ASSERT_TRUE(FProgram.AddHelper());
  TShellExecuteRecorder shell(TMode::Forward);
  std::uint32_t exitCode = 99;
  // Per-user and not elevated: "open", with /USER added to the switches.
  ASSERT_TRUE(RegisterShellContextMenu64(exitCode, true, nullptr, false));
  EXPECT_EQ(exitCode, 0u);
  ASSERT_EQ(shell.Requests().size(), 1u);
  const TShellRequest& q = shell.Requests()[0];
  EXPECT_EQ(q.Verb, "open");
  EXPECT_EQ(q.File, FProgram.Path("QuorvexAide64.exe"));
  EXPECT_EQ(q.Parameters, "/SETUP /REGISTERSHELLCTX /USER");
  EXPECT_EQ(q.Directory, FProgram.Folder());
  EXPECT_EQ(q.Show, SW_SHOW);
  EXPECT_EQ(StringIn(HKEY_CURRENT_USER, UserClassKey + "\\InProcServer32", "", KEY_WOW64_64KEY),
            FProgram.Path("QuorvexMenu64.dll"))
      << "the helper wrote the 64-bit view for the current user";

  ASSERT_TRUE(UnregisterShellContextMenu64(exitCode, true, nullptr, true));
  EXPECT_EQ(exitCode, 0u);
  EXPECT_EQ(shell.Requests()[1].Parameters, "/SETUP /UNREGISTERSHELLCTX /USER");
  // Elevation turns the verb into "runas".
  EXPECT_EQ(shell.Requests()[1].Verb, "runas");
  EXPECT_FALSE(KeyExistsIn(HKEY_CURRENT_USER, UserClassKey, KEY_WOW64_64KEY));

  // RunHelper returns true once the helper has started and ended, even though it exits with 1.
  ASSERT_TRUE(RunHelper("/SETUP", exitCode, nullptr, false)) << "it started and ended";
  EXPECT_EQ(exitCode, 1u) << "no action given";
  ASSERT_TRUE(RegisterShellContextMenu64(exitCode, false, nullptr, false));
  // Index 3, because the RunHelper call above was request 2.
  EXPECT_EQ(shell.Requests()[3].Parameters, "/SETUP /REGISTERSHELLCTX");
  EXPECT_TRUE(KeyExistsIn(HKEY_LOCAL_MACHINE, UserClassKey + "\\InProcServer32", KEY_WOW64_64KEY)) << "all users";
}

}  // namespace
