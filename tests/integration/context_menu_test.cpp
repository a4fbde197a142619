// The main program's own context-menu registration, its removal from every handler
// location, and the queries that look for the current user's entries first.

#include <gtest/gtest.h>

#include "NxLib.Registry.h"
#include "IntegrationRegistry.h"
#include "ScratchProgram.h"
#include "uContextMenuRegistration.h"
#include "uWideText.h"

namespace {

// Must equal the ClassId in IntegrationRegistry.cpp, so that the keys written here are ones the
// sandbox watches and restores.
constexpr char ClassId[] = "{F3A6B218-5D4C-4E97-8B1A-0C72E9D4B56E}";
const std::string ClassKey = std::string("CLSID\\") + ClassId;
const std::string Approval = "Software\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved";
// The order matters to the tests. Registration writes only entries 0 and 1, while unregistering
// must clear all five.
const char* const Handlers[] = {
    "AllFilesystemObjects\\shellex\\ContextMenuHandlers\\Quorvex", "Drive\\shellex\\ContextMenuHandlers\\Quorvex",
    "*\\shellex\\ContextMenuHandlers\\Quorvex",         "Directory\\shellex\\ContextMenuHandlers\\Quorvex",
    "Folder\\shellex\\ContextMenuHandlers\\Quorvex",
};

// Where a registration for the current user or for all users lands. Wine's classes
// root is the machine's classes; its WOW64 rules keep the class key apart per view.
struct TTarget {
  bool perUser;
  HKEY root;
  // The root that a registration for this target must leave untouched.
  HKEY otherRoot;
};
const TTarget Targets[] = {{true, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE},
                           {false, HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}};
std::string Name(const TTarget& ATarget) { return ATarget.perUser ? "current user" : "all users"; }
std::string InClasses(const std::string& APath) { return "Software\\Classes\\" + APath; }

class ContextMenu : public RegistryTest {
 protected:
  TScratchProgram FProgram;
};

TEST_F(ContextMenu, ExtensionFilesAreLookedForBesideTheProgram) {
  // The extension files are looked for in the scratch program folder, and the 32- and 64-bit names
  // are checked separately.
  EXPECT_FALSE(ContextMenuDllExists());
  EXPECT_FALSE(ContextMenu64DllExists());
  FProgram.AddFile("QuorvexMenu.dll");
  EXPECT_TRUE(ContextMenuDllExists());
  EXPECT_FALSE(ContextMenu64DllExists());
  FProgram.AddFile("QuorvexMenu64.dll");
  EXPECT_TRUE(ContextMenu64DllExists());
}

TEST_F(ContextMenu, WithoutTheExtensionNothingIsWritten) {
  // Only the 64-bit file exists, so both calls fail for both targets and the captured registry
  // must be unchanged.
  FProgram.AddFile("QuorvexMenu64.dll");  // the other build does not count
  const auto before = FSandbox.Capture();
  for (const bool perUser : {true, false}) {
    EXPECT_FALSE(RegisterContextMenuClass(perUser));
    EXPECT_FALSE(RegisterContextMenuHandlers(perUser));
  }
  EXPECT_EQ(FSandbox.Capture(), before);
}

TEST_F(ContextMenu, RegistrationWritesClassHandlersAndApproval) {
  FProgram.AddFile("QuorvexMenu.dll");
  for (const TTarget& t : Targets) {
    SCOPED_TRACE(Name(t));
    // Each target starts from a capture, so the final comparison shows that removal undoes exactly
    // what registration wrote.
    const auto before = FSandbox.Capture();
    ASSERT_TRUE(RegisterContextMenuClass(t.perUser));
    ASSERT_TRUE(RegisterContextMenuHandlers(t.perUser));

    EXPECT_EQ(StringIn(t.root, InClasses(ClassKey), "", OwnView), "Quorvex");
    EXPECT_EQ(StringIn(t.root, InClasses(ClassKey + "\\InProcServer32"), "", OwnView),
              FProgram.Path("QuorvexMenu.dll"));
    EXPECT_EQ(StringIn(t.root, InClasses(ClassKey + "\\InProcServer32"), "ThreadingModel", OwnView), "Apartment");
    EXPECT_EQ(StringIn(t.root, InClasses(Handlers[0]), "", OwnView), ClassId);
    EXPECT_EQ(StringIn(t.root, InClasses(Handlers[1]), "", OwnView), ClassId);
    for (const char* unwritten : {Handlers[2], Handlers[3], Handlers[4]})
      EXPECT_FALSE(KeyExistsIn(t.root, InClasses(unwritten), OwnView)) << unwritten;
    EXPECT_EQ(StringIn(t.root, Approval, ClassId, OwnView), "Quorvex shell extension");
    EXPECT_FALSE(KeyExistsIn(t.otherRoot, InClasses(ClassKey), OwnView));
    EXPECT_FALSE(ValueExistsIn(t.otherRoot, Approval, ClassId, OwnView));

    // Handlers are removed before the class, the reverse of the order they were registered in.
    UnregisterContextMenuHandlers(t.perUser);
    UnregisterContextMenuClass(t.perUser);
    EXPECT_EQ(FSandbox.Capture(), before) << "removal takes back everything registration wrote";
  }
}

TEST_F(ContextMenu, UnregisteringClearsAllFiveHandlerLocationsAndTheApproval) {
  for (const TTarget& t : Targets) {
    SCOPED_TRACE(Name(t));
    for (const char* handler : Handlers) WriteStringIn(t.root, InClasses(handler), "", ClassId, OwnView);
    WriteStringIn(t.root, InClasses(ClassKey + "\\InProcServer32"), "", "x.dll", OwnView);
    WriteStringIn(t.root, Approval, ClassId, "Quorvex shell extension", OwnView);
    // A foreign approval value beside ours must survive the removal.
    WriteStringIn(t.root, Approval, "{00000000-0000-0000-0000-000000000001}", "someone else", OwnView);
    WriteStringIn(t.otherRoot, InClasses(Handlers[2]), "", ClassId, OwnView);

    EXPECT_TRUE(UnregisterContextMenuHandlers(t.perUser));
    for (const char* handler : Handlers) EXPECT_FALSE(KeyExistsIn(t.root, InClasses(handler), OwnView)) << handler;
    EXPECT_TRUE(KeyExistsIn(t.root, InClasses("*\\shellex\\ContextMenuHandlers"), OwnView)) << "shared parents stay";
    EXPECT_FALSE(ValueExistsIn(t.root, Approval, ClassId, OwnView));
    EXPECT_TRUE(ValueExistsIn(t.root, Approval, "{00000000-0000-0000-0000-000000000001}", OwnView));
    EXPECT_TRUE(KeyExistsIn(t.root, InClasses(ClassKey), OwnView)) << "the class is a separate step";
    EXPECT_TRUE(KeyExistsIn(t.otherRoot, InClasses(Handlers[2]), OwnView)) << "the other root is not touched";

    // The approval is written again because UnregisterContextMenuHandlers removed it. This shows
    // that the class removal takes the approval away too.
    WriteStringIn(t.root, Approval, ClassId, "Quorvex shell extension", OwnView);
    EXPECT_TRUE(UnregisterContextMenuClass(t.perUser));
    EXPECT_FALSE(KeyExistsIn(t.root, InClasses(ClassKey), OwnView));
    EXPECT_TRUE(KeyExistsIn(t.root, InClasses("CLSID"), OwnView));
    EXPECT_FALSE(ValueExistsIn(t.root, Approval, ClassId, OwnView));
    EXPECT_TRUE(UnregisterContextMenuHandlers(t.perUser)) << "nothing left is no error";
    EXPECT_TRUE(UnregisterContextMenuClass(t.perUser));
    HKEY approval = nullptr;
    // The sandbox watches only our value under Approved, so the test deletes the foreign value
    // itself.
    if (RegOpenKeyExW(t.root, L"Software\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved", 0,
                      KEY_ALL_ACCESS | OwnView, &approval) == ERROR_SUCCESS) {
      RegDeleteValueW(approval, L"{00000000-0000-0000-0000-000000000001}");
      RegCloseKey(approval);
    }
  }
}

// The queries read where 64-bit Explorer reads: the 64-bit view, also from a 32-bit build.
TEST_F(ContextMenu, QueriesFindTheCurrentUsersEntriesFirst) {
  constexpr REGSAM view = KEY_WOW64_64KEY;
  bool perUser = true;
  // The out flag ends false when nothing is found.
  EXPECT_FALSE(IsContextMenuClassRegistered(perUser));
  EXPECT_FALSE(perUser);
  EXPECT_FALSE(AreContextMenuHandlersRegistered(perUser));

  for (const HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
    WriteStringIn(root, InClasses(ClassKey + "\\InProcServer32"), "", "x.dll", view);
    WriteStringIn(root, InClasses(Handlers[1]), "", ClassId, view);
  }
  // Both roots hold entries, and the current user's are found first, so the flag becomes true.
  EXPECT_TRUE(IsContextMenuClassRegistered(perUser));
  EXPECT_TRUE(perUser);
  EXPECT_TRUE(AreContextMenuHandlersRegistered(perUser));
  EXPECT_TRUE(perUser);

  // Only the InProcServer32 subkey is removed, and the class key itself stays under
  // HKEY_CURRENT_USER. The query below still reports the all-users entry, so a class without
  // InProcServer32 is not counted.
  RegDeleteKeyExW(HKEY_CURRENT_USER, Utf8ToWide(InClasses(ClassKey + "\\InProcServer32")).c_str(), view, 0);
  RegDeleteKeyExW(HKEY_CURRENT_USER, L"Software\\Classes\\Drive\\shellex\\ContextMenuHandlers\\Quorvex", view, 0);
  EXPECT_TRUE(IsContextMenuClassRegistered(perUser));
  EXPECT_FALSE(perUser) << "found for all users";
  EXPECT_TRUE(AreContextMenuHandlersRegistered(perUser));
  EXPECT_FALSE(perUser);
}

TEST_F(ContextMenu, AHandlerCountsAtAnyLocationWhenItNamesOurClass) {
  constexpr REGSAM view = KEY_WOW64_64KEY;
  struct Row {
    const char* location;
    std::string value;
    bool registered;
  };
  // A lower-case class id still counts, so the comparison ignores case. A foreign id, or our id
  // under a differently named handler key, does not count.
  const Row rows[] = {
      {Handlers[2], "{f3a6b218-5d4c-4e97-8b1a-0c72e9d4b56e}", true},
      {Handlers[4], ClassId, true},
      {Handlers[0], "{00000000-0000-0000-0000-000000000000}", false},
      {"Drive\\shellex\\ContextMenuHandlers\\Other", ClassId, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.location);
    WriteStringIn(HKEY_CURRENT_USER, InClasses(r.location), "", r.value, view);
    bool perUser = false;
    EXPECT_EQ(AreContextMenuHandlersRegistered(perUser), r.registered);
    EXPECT_EQ(perUser, r.registered);
    // Each row deletes its key, so every row starts with no handler registered.
    RegDeleteKeyExW(HKEY_CURRENT_USER, Utf8ToWide(InClasses(r.location)).c_str(), view, 0);
  }
}

// A key below a volatile one cannot be made lasting: a real failure to create it.
TEST_F(ContextMenu, AKeyThatCannotBeCreatedStopsRegistrationWithTheSystemError) {
  FProgram.AddFile("QuorvexMenu.dll");
  // The final true makes the class key volatile. The system then refuses to create a lasting
  // subkey below it, and the error comes back as an ERegistryError carrying
  // ERROR_CHILD_MUST_BE_VOLATILE.
  CreateKeyIn(HKEY_CURRENT_USER, InClasses(ClassKey), OwnView, true);
  try {
    RegisterContextMenuClass(true);
    ADD_FAILURE() << "no error";
  } catch (const ERegistryError& e) {
    EXPECT_EQ(e.ErrorCode(), ERROR_CHILD_MUST_BE_VOLATILE);
  }

  // The sandbox removes the volatile parent again, as it removes every parent it did not find.
  const std::string parent = InClasses("AllFilesystemObjects\\shellex\\ContextMenuHandlers");
  // The test can only make the parent volatile by creating it, so it skips when the parent is
  // already there.
  if (KeyExistsIn(HKEY_CURRENT_USER, parent, OwnView)) GTEST_SKIP() << "the handler parent exists already";
  CreateKeyIn(HKEY_CURRENT_USER, parent, OwnView, true);
  EXPECT_THROW(RegisterContextMenuHandlers(true), ERegistryError);
  // The first handler's parent is volatile, so registration stops there. The second handler and
  // the approval are never written.
  EXPECT_FALSE(KeyExistsIn(HKEY_CURRENT_USER, InClasses(Handlers[1]), OwnView)) << "stopped at the first failure";
  EXPECT_FALSE(ValueExistsIn(HKEY_CURRENT_USER, Approval, ClassId, OwnView));
}

}  // namespace
