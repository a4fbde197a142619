// Self-registration of the extension: DllRegisterServer, DllUnregisterServer
// and DllInstall with the per-user mode, in the registry view of this build. The keys
// are saved before each test and put back afterwards (the Wine prefix is shared).

#include <cstdio>
#include <map>

#include "MenuFixture.h"

namespace {

constexpr REGSAM OwnView = sizeof(void*) == 8 ? KEY_WOW64_64KEY : KEY_WOW64_32KEY;
constexpr REGSAM OtherView = sizeof(void*) == 8 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY;

const std::wstring ClassKey = std::wstring(L"CLSID\\") + MenuClassIdText;
const std::wstring HandlerKey = std::wstring(L"*\\shellex\\ContextMenuHandlers\\") + MenuClassIdText;
const std::wstring LibraryKey = std::wstring(L"TypeLib\\") + MenuLibraryIdText;
// The program's own handler entry, which self-registration must leave alone.
const std::wstring ProgramHandlerKey = L"*\\shellex\\ContextMenuHandlers\\Quorvex";

struct TTree {
  bool Exists = false;
  std::map<std::wstring, std::pair<DWORD, std::vector<BYTE>>> Values;  // name: type, data
  std::map<std::wstring, TTree> SubKeys;
};

TTree ReadTree(HKEY ARoot, const std::wstring& APath, REGSAM AView) {
  TTree tree;
  HKEY key = nullptr;
  if (RegOpenKeyExW(ARoot, APath.c_str(), 0, KEY_READ | AView, &key) != ERROR_SUCCESS) return tree;
  tree.Exists = true;
  wchar_t name[16384];
  for (DWORD i = 0;; ++i) {
    DWORD nameSize = 16384, type = 0, size = 0;
    if (RegEnumValueW(key, i, name, &nameSize, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) break;
    std::vector<BYTE> data(size);
    nameSize = 16384;
    RegEnumValueW(key, i, name, &nameSize, nullptr, &type, data.data(), &size);
    data.resize(size);
    tree.Values[name] = {type, data};
  }
  for (DWORD i = 0;; ++i) {
    DWORD nameSize = 16384;
    if (RegEnumKeyExW(key, i, name, &nameSize, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    tree.SubKeys[name] = ReadTree(ARoot, APath + L"\\" + name, AView);
  }
  RegCloseKey(key);
  return tree;
}

void DeleteTree(HKEY ARoot, const std::wstring& APath, REGSAM AView) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(ARoot, APath.c_str(), 0, KEY_ALL_ACCESS | AView, &key) == ERROR_SUCCESS) {
    RegDeleteTreeW(key, nullptr);
    RegCloseKey(key);
  }
  RegDeleteKeyExW(ARoot, APath.c_str(), AView, 0);
}

void WriteTree(HKEY ARoot, const std::wstring& APath, REGSAM AView, const TTree& ATree) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(ARoot, APath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | AView, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return;
  for (const auto& [name, value] : ATree.Values)
    RegSetValueExW(key, name.c_str(), 0, value.first, value.second.data(), static_cast<DWORD>(value.second.size()));
  RegCloseKey(key);
  for (const auto& [name, sub] : ATree.SubKeys) WriteTree(ARoot, APath + L"\\" + name, AView, sub);
}

bool KeyExists(HKEY ARoot, const std::wstring& APath, REGSAM AView = OwnView) {
  return ReadTree(ARoot, APath, AView).Exists;
}

std::wstring StringValue(const TTree& ATree, const std::wstring& AName) {
  const auto it = ATree.Values.find(AName);
  if (it == ATree.Values.end() || it->second.first != REG_SZ) return L"<missing>";
  std::wstring text(reinterpret_cast<const wchar_t*>(it->second.second.data()), it->second.second.size() / 2);
  while (!text.empty() && text.back() == L'\0') text.pop_back();
  return text;
}

const std::wstring Machine = L"Software\\Classes\\";
const std::wstring User = L"Software\\Classes\\";

// Saves and clears the extension's keys in both roots and views; puts them back after.
class TMenuRegistrySandbox {
 public:
  TMenuRegistrySandbox() {
    for (const HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
      for (const REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY})
        for (const std::wstring& key : {ClassKey, HandlerKey, LibraryKey, ProgramHandlerKey}) {
          const std::wstring path = L"Software\\Classes\\" + key;
          FSaved.push_back({root, view, path, ReadTree(root, path, view)});
          DeleteTree(root, path, view);
        }
  }
  ~TMenuRegistrySandbox() {
    for (const TSaved& saved : FSaved) {
      DeleteTree(saved.Root, saved.Path, saved.View);
      if (saved.Tree.Exists) WriteTree(saved.Root, saved.Path, saved.View, saved.Tree);
    }
  }
  TMenuRegistrySandbox(const TMenuRegistrySandbox&) = delete;
  TMenuRegistrySandbox& operator=(const TMenuRegistrySandbox&) = delete;

 private:
  struct TSaved {
    HKEY Root;
    REGSAM View;
    std::wstring Path;
    TTree Tree;
  };
  std::vector<TSaved> FSaved;
};

}  // namespace

class MenuRegistrationTest : public MenuTest {
 protected:
  // Exactly the specified keys below the classes root ARoot\Software\Classes.
  void ExpectRegisteredIn(HKEY ARoot) {
    const TTree server = ReadTree(ARoot, L"Software\\Classes\\" + ClassKey, OwnView);
    ASSERT_TRUE(server.Exists);
    EXPECT_EQ(server.Values.size(), 1u);
    EXPECT_EQ(StringValue(server, L""), L"QuorvexFileContextMenuExt Class");
    ASSERT_EQ(server.SubKeys.size(), 1u);
    // Key names compare without regard to case; the specified spelling is InprocServer32.
    const auto& [subName, inproc] = *server.SubKeys.begin();
    EXPECT_EQ(subName, L"InprocServer32");
    EXPECT_EQ(inproc.Values.size(), 2u);
    EXPECT_EQ(StringValue(inproc, L""), FDllPath);
    EXPECT_EQ(StringValue(inproc, L"ThreadingModel"), L"Apartment");
    EXPECT_TRUE(inproc.SubKeys.empty());
    const TTree handler = ReadTree(ARoot, L"Software\\Classes\\" + HandlerKey, OwnView);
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
  TMenuRegistrySandbox FSandbox;
};

TEST_F(MenuRegistrationTest, RegisterAndUnregisterForAllUsers) {
  // A stale class key is replaced whole.
  TTree stale;
  stale.Exists = true;
  stale.Values[L"Stale"] = {REG_SZ, {'x', 0, 0, 0}};
  stale.SubKeys[L"LocalServer32"].Exists = true;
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
  TTree otherBuild;
  otherBuild.Exists = true;
  otherBuild.Values[L""] = {REG_SZ, {'x', 0, 0, 0}};
  otherBuild.SubKeys[L"InprocServer32"].Exists = true;
  WriteTree(HKEY_LOCAL_MACHINE, Machine + ClassKey, OtherView, otherBuild);
  TTree programHandler;
  programHandler.Exists = true;
  programHandler.Values[L""] = {REG_SZ, std::vector<BYTE>(reinterpret_cast<const BYTE*>(MenuClassIdText),
                                                          reinterpret_cast<const BYTE*>(MenuClassIdText + 39))};
  WriteTree(HKEY_LOCAL_MACHINE, Machine + ProgramHandlerKey, OwnView, programHandler);
  const TTree otherBefore = ReadTree(HKEY_LOCAL_MACHINE, Machine + ClassKey, OtherView);
  ASSERT_TRUE(otherBefore.Exists);

  ASSERT_EQ(FRegisterServer(), S_OK);
  ExpectRegisteredIn(HKEY_LOCAL_MACHINE);
  ASSERT_EQ(FUnregisterServer(), S_OK);
  ExpectNotRegisteredIn(HKEY_LOCAL_MACHINE);

  const TTree otherAfter = ReadTree(HKEY_LOCAL_MACHINE, Machine + ClassKey, OtherView);
  EXPECT_TRUE(otherAfter.Exists);
  EXPECT_EQ(otherAfter.Values, otherBefore.Values);
  EXPECT_EQ(otherAfter.SubKeys.size(), 1u);
  const TTree handlerAfter = ReadTree(HKEY_LOCAL_MACHINE, Machine + ProgramHandlerKey, OwnView);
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
