// Self-registration of the extension: DllRegisterServer, DllUnregisterServer
// and DllInstall with the per-user mode, in the registry view of this build. The keys
// are saved before each test and put back afterwards (the Wine prefix is shared).

#include <cstdio>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "win32/RegistrySandbox.h"

namespace {

constexpr REGSAM OtherView = sizeof(void*) == 8 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY;

const std::wstring ClassKey = std::wstring(L"CLSID\\") + MenuClassIdText;
const std::wstring HandlerKey = std::wstring(L"*\\shellex\\ContextMenuHandlers\\") + MenuClassIdText;
const std::wstring LibraryKey = std::wstring(L"TypeLib\\") + MenuLibraryIdText;
// The program's own handler entry, which self-registration must leave alone.
const std::wstring ProgramHandlerKey = L"*\\shellex\\ContextMenuHandlers\\Quorvex";

bool KeyExists(HKEY ARoot, const std::wstring& APath, REGSAM AView = OwnView) {
  return ReadTree(ARoot, APath, AView).Exists;
}

const std::wstring Machine = L"Software\\Classes\\";
const std::wstring User = L"Software\\Classes\\";

// The extension's keys in both roots and views.
std::vector<TWatched> MenuEntries() {
  std::vector<TWatched> watched;
  for (const HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
    for (const REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY})
      for (const std::wstring& key : {ClassKey, HandlerKey, LibraryKey, ProgramHandlerKey})
        watched.push_back({root, L"Software\\Classes\\" + key, view});
  return watched;
}

TRegTree KeyWith(std::vector<TRegValue> AValues, std::vector<std::wstring> ASubKeys = {}) {
  TRegTree tree{true, std::move(AValues), {}};
  for (const std::wstring& name : ASubKeys) tree.SubKeys.emplace_back(name, TRegTree{true, {}, {}});
  return tree;
}

}  // namespace

class MenuRegistrationTest : public MenuTest {
 protected:
  // Exactly the specified keys below the classes root ARoot\Software\Classes.
  void ExpectRegisteredIn(HKEY ARoot) {
    const TRegTree server = ReadTree(ARoot, L"Software\\Classes\\" + ClassKey, OwnView);
    ASSERT_TRUE(server.Exists);
    EXPECT_EQ(server.Values.size(), 1u);
    EXPECT_EQ(StringValueOf(server, L""), L"QuorvexFileContextMenuExt Class");
    ASSERT_EQ(server.SubKeys.size(), 1u);
    // Key names compare without regard to case; the specified spelling is InprocServer32.
    const auto& [subName, inproc] = *server.SubKeys.begin();
    EXPECT_EQ(subName, L"InprocServer32");
    EXPECT_EQ(inproc.Values.size(), 2u);
    EXPECT_EQ(StringValueOf(inproc, L""), FDllPath);
    EXPECT_EQ(StringValueOf(inproc, L"ThreadingModel"), L"Apartment");
    EXPECT_TRUE(inproc.SubKeys.empty());
    const TRegTree handler = ReadTree(ARoot, L"Software\\Classes\\" + HandlerKey, OwnView);
    ASSERT_TRUE(handler.Exists);
    EXPECT_TRUE(handler.Values.empty());
    EXPECT_TRUE(handler.SubKeys.empty());
  }
  void ExpectNotRegisteredIn(HKEY ARoot, REGSAM AView = OwnView) {
    EXPECT_FALSE(KeyExists(ARoot, L"Software\\Classes\\" + ClassKey, AView));
    EXPECT_FALSE(KeyExists(ARoot, L"Software\\Classes\\" + HandlerKey, AView));
  }
  bool LibraryRegistered() {
    ITypeLib* library = nullptr;
    if (FAILED(LoadRegTypeLib(MenuLibraryId, 1, 0, LOCALE_NEUTRAL, &library))) return false;
    library->Release();
    return true;
  }
  bool LibraryKeyExists() {
    for (const HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
      for (const REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY})
        if (KeyExists(root, L"Software\\Classes\\" + LibraryKey, view)) return true;
    return false;
  }
  TRegistrySandbox FSandbox{MenuEntries()};
};

TEST_F(MenuRegistrationTest, RegisterAndUnregisterForAllUsers) {
  // A stale class key is replaced whole.
  const TRegTree stale = KeyWith({{L"Stale", REG_SZ, {'x', 0, 0, 0}}}, {L"LocalServer32"});
  WriteTree(HKEY_LOCAL_MACHINE, Machine + ClassKey, OwnView, stale);

  ASSERT_EQ(FRegisterServer(), S_OK);
  ExpectRegisteredIn(HKEY_LOCAL_MACHINE);
  ExpectNotRegisteredIn(HKEY_CURRENT_USER);
  // This build's view only: class keys are redirected between the two views.
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, Machine + ClassKey, OtherView));
  EXPECT_TRUE(LibraryRegistered());
  EXPECT_TRUE(LibraryKeyExists());

  // Registering again changes nothing.
  ASSERT_EQ(FRegisterServer(), S_OK);
  ExpectRegisteredIn(HKEY_LOCAL_MACHINE);

  ASSERT_EQ(FUnregisterServer(), S_OK);
  ExpectNotRegisteredIn(HKEY_LOCAL_MACHINE);
  EXPECT_FALSE(LibraryKeyExists());
  EXPECT_FALSE(LibraryRegistered());
  // The shared parents stay.
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, Machine + L"*\\shellex\\ContextMenuHandlers"));
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, Machine + L"CLSID"));

  // Unregistering what is not registered is fine.
  EXPECT_EQ(FUnregisterServer(), S_OK);
}

TEST_F(MenuRegistrationTest, UnregisteringRemovesOnlyItsOwnKeysInItsOwnView) {
  // The other build's class in the other view and the program's own handler entry.
  const TRegTree otherBuild = KeyWith({{L"", REG_SZ, {'x', 0, 0, 0}}}, {L"InprocServer32"});
  WriteTree(HKEY_LOCAL_MACHINE, Machine + ClassKey, OtherView, otherBuild);
  const TRegTree programHandler =
      KeyWith({{L"", REG_SZ,
                std::vector<BYTE>(reinterpret_cast<const BYTE*>(MenuClassIdText),
                                  reinterpret_cast<const BYTE*>(MenuClassIdText + 39))}});
  WriteTree(HKEY_LOCAL_MACHINE, Machine + ProgramHandlerKey, OwnView, programHandler);
  const TRegTree otherBefore = ReadTree(HKEY_LOCAL_MACHINE, Machine + ClassKey, OtherView);
  ASSERT_TRUE(otherBefore.Exists);

  ASSERT_EQ(FRegisterServer(), S_OK);
  ExpectRegisteredIn(HKEY_LOCAL_MACHINE);
  ASSERT_EQ(FUnregisterServer(), S_OK);
  ExpectNotRegisteredIn(HKEY_LOCAL_MACHINE);

  const TRegTree otherAfter = ReadTree(HKEY_LOCAL_MACHINE, Machine + ClassKey, OtherView);
  EXPECT_TRUE(otherAfter.Exists);
  EXPECT_EQ(otherAfter.Values, otherBefore.Values);
  EXPECT_EQ(otherAfter.SubKeys.size(), 1u);
  const TRegTree handlerAfter = ReadTree(HKEY_LOCAL_MACHINE, Machine + ProgramHandlerKey, OwnView);
  EXPECT_TRUE(handlerAfter.Exists);
  EXPECT_EQ(handlerAfter.Values, programHandler.Values);
}

TEST_F(MenuRegistrationTest, DllInstallWithUserRegistersForTheCurrentUser) {
  ASSERT_EQ(FInstall(TRUE, L"user"), S_OK);
  ExpectRegisteredIn(HKEY_CURRENT_USER);
  ExpectNotRegisteredIn(HKEY_LOCAL_MACHINE);
  EXPECT_TRUE(LibraryRegistered());

  // The mode holds for the rest of the process: unregistering without "user" removes
  // the per-user entries.
  ASSERT_EQ(FInstall(FALSE, nullptr), S_OK);
  ExpectNotRegisteredIn(HKEY_CURRENT_USER);
  ExpectNotRegisteredIn(HKEY_LOCAL_MACHINE);
  EXPECT_FALSE(LibraryKeyExists());
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, User + L"*\\shellex\\ContextMenuHandlers"));
}

TEST_F(MenuRegistrationTest, DllInstallUserWithoutRegardToCase) {
  ASSERT_EQ(FInstall(TRUE, L"USER"), S_OK);
  ExpectRegisteredIn(HKEY_CURRENT_USER);
  ExpectNotRegisteredIn(HKEY_LOCAL_MACHINE);
  ASSERT_EQ(FUnregisterServer(), S_OK);
  ExpectNotRegisteredIn(HKEY_CURRENT_USER);
}

TEST_F(MenuRegistrationTest, DllInstallWithOtherTextsRegistersForAllUsers) {
  ASSERT_EQ(FInstall(TRUE, L"users"), S_OK);
  ExpectRegisteredIn(HKEY_LOCAL_MACHINE);
  ExpectNotRegisteredIn(HKEY_CURRENT_USER);
  ASSERT_EQ(FInstall(FALSE, L""), S_OK);
  ExpectNotRegisteredIn(HKEY_LOCAL_MACHINE);
  ASSERT_EQ(FInstall(TRUE, nullptr), S_OK);
  ExpectRegisteredIn(HKEY_LOCAL_MACHINE);
  ASSERT_EQ(FInstall(FALSE, nullptr), S_OK);
  ExpectNotRegisteredIn(HKEY_LOCAL_MACHINE);
  EXPECT_FALSE(LibraryKeyExists());
}

// As Explorer creates it: through COM and the registry entries just written.
TEST_F(MenuRegistrationTest, RegisteredClassIsMadeThroughCom) {
  for (const bool perUser : {false, true}) {
    SCOPED_TRACE(perUser ? "per user" : "all users");
    ASSERT_EQ(perUser ? FInstall(TRUE, L"user") : FRegisterServer(), S_OK);
    if (perUser && !KeyExists(HKEY_CLASSES_ROOT, ClassKey)) {
      // Wine's classes root does not merge in the per-user classes (Windows does), so
      // COM cannot find a per-user class there; the keys themselves are checked above.
      std::printf("note: the classes root does not show per-user classes here; COM creation not tried\n");
      ASSERT_EQ(FUnregisterServer(), S_OK);
      continue;
    }
    IContextMenu* menu = nullptr;
    ASSERT_EQ(CoCreateInstance(MenuClassId, nullptr, CLSCTX_INPROC_SERVER, IID_IContextMenu,
                               reinterpret_cast<void**>(&menu)),
              S_OK);
    EXPECT_EQ(MenuItemText(menu), L"&Calculate hash with Quorvex");
    ASSERT_EQ(InitializeWith(menu, {L"C:\\one.txt"}), S_OK);
    EXPECT_EQ(InvokeVerbA(menu, "quorvex"), S_OK);
    EXPECT_FALSE(TakeRecord().empty());
    menu->Release();
    for (const std::wstring& file : FileNames(FTempFolder)) DeleteFileW((FTempFolder + L"\\" + file).c_str());
    ASSERT_EQ(FUnregisterServer(), S_OK);
    ExpectNotRegisteredIn(HKEY_LOCAL_MACHINE);
    ExpectNotRegisteredIn(HKEY_CURRENT_USER);
  }
  CoFreeUnusedLibraries();
}
