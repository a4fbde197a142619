// The windowless setup and uninstall actions. A 32-bit build on 64-bit Windows leaves
// the context menu to the helper; a 64-bit build registers it itself.

#include <gtest/gtest.h>

#include "NxLib.Registry.h"
#include "IntegrationRegistry.h"
#include "ScratchProgram.h"
#include "win32/ShellExecuteRecorder.h"
#include "uFileTypes.h"
#include "uSetupActions.h"
#include "uWindowsFacts.h"

namespace {

using TMode = TShellExecuteRecorder::TMode;
// Short names for the roots and the locations that context menu registration writes.
const HKEY HKLM = HKEY_LOCAL_MACHINE;
const HKEY HKCU = HKEY_CURRENT_USER;
constexpr char ClassId[] = "{F3A6B218-5D4C-4E97-8B1A-0C72E9D4B56E}";
const std::string ClassKey = std::string("Software\\Classes\\CLSID\\") + ClassId;
const std::string DriveHandler = "Software\\Classes\\Drive\\shellex\\ContextMenuHandlers\\Quorvex";
const std::string Approval = "Software\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved";

// The scratch program holds the menu DLL, whose path registration writes, and a helper file.
class SetupAction : public RegistryTest {
 protected:
  void SetUp() override {
    FProgram.AddFile("QuorvexMenu.dll");
    // Only a stand-in: the recorder intercepts every start.
    FProgram.AddFile("QuorvexAide64.exe");
  }
  TScratchProgram FProgram;
};

TEST_F(SetupAction, RegistersFileTypesWhenAsked) {
  // The recorder captures every shell start and refuses it; an empty request list shows nothing
  // was started.
  TShellExecuteRecorder shell(TMode::Refuse);
  RunSetupAction({"/SETUP", "-registerfiletypes"});
  // Registering file types puts every ProgId in place.
  EXPECT_EQ(GetRegisteredProgIds(), AllProgIds);
  EXPECT_TRUE(shell.Requests().empty());
}

TEST_F(SetupAction, WithoutAnActionSwitchNothingHappens) {
  TShellExecuteRecorder shell(TMode::Refuse);
  const auto before = FSandbox.Capture();
  // /SETUP alone has no action; in the second call a switch without a prefix, one with "=1", and
  // /USER alone are not actions either, so neither call changes anything.
  RunSetupAction({"/SETUP"});
  RunSetupAction({"/SETUP", "REGISTERSHELLCTX", "/REGISTERFILETYPES=1", "/USER"});
  EXPECT_EQ(FSandbox.Capture(), before);
  EXPECT_TRUE(shell.Requests().empty());
}

TEST_F(SetupAction, On64BitWindowsTheHelperAloneDoesTheContextMenu) {
  if (!ProcessIsWow64()) GTEST_SKIP() << "only a 32-bit build on 64-bit Windows";
  struct Row {
    std::vector<std::string> args;
    const char* helperParams;
  };
  // Lowercase switches are passed to the helper in uppercase, and when register and unregister are
  // both given only unregister is passed on.
  const Row rows[] = {
      {{"/SETUP", "/REGISTERSHELLCTX"}, "/SETUP /REGISTERSHELLCTX"},
      {{"/setup", "/unregistershellctx"}, "/SETUP /UNREGISTERSHELLCTX"},
      {{"/SETUP", "/REGISTERSHELLCTX", "/UNREGISTERSHELLCTX"}, "/SETUP /UNREGISTERSHELLCTX"},
  };
  const auto before = FSandbox.Capture();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.helperParams);
    TShellExecuteRecorder shell(TMode::Refuse);
    RunSetupAction(r.args);
    // Exactly one helper start for each action.
    ASSERT_EQ(shell.Requests().size(), 1u);
    EXPECT_EQ(shell.Requests()[0].Parameters, r.helperParams);
    EXPECT_EQ(shell.Requests()[0].Verb, "open") << "the action itself runs elevated";
    EXPECT_EQ(shell.Requests()[0].File, FProgram.Path("QuorvexAide64.exe"));
    EXPECT_EQ(FSandbox.Capture(), before) << "nothing written by the program itself";
  }
}

// Uninstalling makes one helper start, which the recorder refuses, yet the sandbox ends clean: the
// program removes the file types and per-user associations itself.
TEST_F(SetupAction, On64BitWindowsUninstallingRemovesFileTypesAndCallsTheHelper) {
  if (!ProcessIsWow64()) GTEST_SKIP() << "only a 32-bit build on 64-bit Windows";
  const auto clean = FSandbox.Capture();
  ASSERT_TRUE(RegisterFileTypes());
  ASSERT_TRUE(AssociateFileTypesForUser(AllFileTypes));
  TShellExecuteRecorder shell(TMode::Refuse);
  RunUninstallAction();
  ASSERT_EQ(shell.Requests().size(), 1u);
  EXPECT_EQ(shell.Requests()[0].Parameters, "/SETUP /UNREGISTERSHELLCTX");
  EXPECT_EQ(FSandbox.Capture(), clean);
}

TEST_F(SetupAction, OtherwiseTheProgramRegistersTheContextMenuItself) {
  if (ProcessIsWow64()) GTEST_SKIP() << "a 32-bit build on 64-bit Windows uses the helper";
  TShellExecuteRecorder shell(TMode::Refuse);
  const auto clean = FSandbox.Capture();
  RunSetupAction({"-Setup", "-RegisterShellCtx"});
  // Without the helper, the server path names the 32-bit menu DLL, written in the program's own
  // view for all users only.
  EXPECT_EQ(StringIn(HKLM, ClassKey + "\\InProcServer32", "", OwnView), FProgram.Path("QuorvexMenu.dll"));
  EXPECT_EQ(StringIn(HKLM, DriveHandler, "", OwnView), ClassId);
  EXPECT_EQ(StringIn(HKLM, Approval, ClassId, OwnView), "Quorvex shell extension");
  EXPECT_FALSE(KeyExistsIn(HKCU, ClassKey, OwnView));

  RunSetupAction({"/SETUP", "/UNREGISTERSHELLCTX"});
  EXPECT_EQ(FSandbox.Capture(), clean);

  // Registers the menu and the file types in one action, and adds per-user associations;
  // uninstalling must remove all of it.
  RunSetupAction({"/SETUP", "/REGISTERSHELLCTX", "/REGISTERFILETYPES"});
  ASSERT_TRUE(AssociateFileTypesForUser(AllFileTypes));
  RunUninstallAction();
  EXPECT_EQ(FSandbox.Capture(), clean);
  // No shell start happened in any of the steps.
  EXPECT_TRUE(shell.Requests().empty());
}

TEST_F(SetupAction, ARegistryFailureEndsTheActionWithTheSystemError) {
  if (ProcessIsWow64()) GTEST_SKIP() << "a 32-bit build on 64-bit Windows uses the helper";
  // The class key is created beforehand so that the action's write fails there; the action throws
  // ERegistryError and does not go on.
  CreateKeyIn(HKLM, ClassKey, OwnView, true);
  EXPECT_THROW(RunSetupAction({"/SETUP", "/REGISTERSHELLCTX"}), ERegistryError);
  EXPECT_FALSE(KeyExistsIn(HKLM, DriveHandler, OwnView)) << "the handlers come after the class";
}

}  // namespace
