// The extension's COM object driven as Explorer drives it: the class
// factory, Initialize, QueryContextMenu, InvokeCommand with the launch of the recording
// "Quorvex.exe", GetCommandString and DllCanUnloadNow.

#include <regex>

#include "MenuFixture.h"

namespace {

constexpr HRESULT InsufficientBuffer = HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);  // STRSAFE_E_INSUFFICIENT_BUFFER

std::vector<std::uint8_t> BatchBytes(const std::vector<std::wstring>& APaths) {
  std::vector<std::uint8_t> bytes{0xFF, 0xFE};
  for (const std::wstring& path : APaths)
    for (const wchar_t c : path + L"\n") {
      bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
      bytes.push_back(static_cast<std::uint8_t>(c >> 8));
    }
  return bytes;
}

}  // namespace

class MenuComTest : public MenuTest {
 protected:
  // A file, a folder, a drive root and a path of 300 characters.
  std::vector<std::wstring> Selection() {
    const std::wstring file = FTempFolder + L"\\..\\a file.txt";
    WriteBytes(file, "x");
    std::wstring longPath = L"C:\\" + std::wstring(150, L'a') + L"\\";
    longPath += std::wstring(300 - longPath.size() - 4, L'b') + L".txt";
    EXPECT_EQ(longPath.size(), 300u);
    return {file, FProgram, L"C:\\", longPath};
  }
};

TEST_F(MenuComTest, FactoryAndInterfaces) {
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(FGetClassObject(IID_IContextMenu, IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(object, nullptr);
  IClassFactory* factory = nullptr;
  ASSERT_EQ(FGetClassObject(MenuClassId, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
  object = reinterpret_cast<void*>(1);
  EXPECT_EQ(factory->CreateInstance(reinterpret_cast<IUnknown*>(factory), IID_IUnknown, &object),
            CLASS_E_NOAGGREGATION);
  EXPECT_EQ(object, nullptr);
  IUnknown* unknown = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
  factory->Release();
  for (const IID& iid : {IID_IUnknown, IID_IShellExtInit, IID_IContextMenu}) {
    IUnknown* answer = nullptr;
    EXPECT_EQ(unknown->QueryInterface(iid, reinterpret_cast<void**>(&answer)), S_OK);
    if (answer) answer->Release();
  }
  for (const IID& iid : {IID_IContextMenu2, IID_IContextMenu3, IID_IClassFactory, IID_IDataObject, IID_IDispatch}) {
    IUnknown* answer = reinterpret_cast<IUnknown*>(1);
    EXPECT_EQ(unknown->QueryInterface(iid, reinterpret_cast<void**>(&answer)), E_NOINTERFACE);
    EXPECT_EQ(answer, nullptr);
  }
  // The same identity through either interface.
  IShellExtInit* init = nullptr;
  IContextMenu* menu = nullptr;
  unknown->QueryInterface(IID_IShellExtInit, reinterpret_cast<void**>(&init));
  unknown->QueryInterface(IID_IContextMenu, reinterpret_cast<void**>(&menu));
  IUnknown *fromInit = nullptr, *fromMenu = nullptr;
  init->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&fromInit));
  menu->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&fromMenu));
  EXPECT_EQ(fromInit, fromMenu);
  for (IUnknown* p : {static_cast<IUnknown*>(init), static_cast<IUnknown*>(menu), fromInit, fromMenu, unknown})
    p->Release();
}

TEST_F(MenuComTest, CanUnloadOnlyWithoutObjectsAndLocks) {
  EXPECT_EQ(FCanUnloadNow(), S_OK);
  IClassFactory* factory = nullptr;
  ASSERT_EQ(FGetClassObject(MenuClassId, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
  // A class factory someone holds keeps the module too.
  EXPECT_EQ(FCanUnloadNow(), S_FALSE);
  IContextMenu* menu = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IContextMenu, reinterpret_cast<void**>(&menu)), S_OK);
  EXPECT_EQ(factory->LockServer(TRUE), S_OK);
  factory->Release();
  EXPECT_EQ(FCanUnloadNow(), S_FALSE);
  menu->Release();
  EXPECT_EQ(FCanUnloadNow(), S_FALSE);  // the lock
  ASSERT_EQ(FGetClassObject(MenuClassId, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);
  factory->Release();
  EXPECT_EQ(FCanUnloadNow(), S_OK);
  menu = NewMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(FCanUnloadNow(), S_FALSE);  // an object alone
  menu->Release();
  EXPECT_EQ(FCanUnloadNow(), S_OK);
}

TEST_F(MenuComTest, InitializeRefusesWhatHoldsNoPaths) {
  IContextMenu* menu = NewMenu();
  ASSERT_NE(menu, nullptr);
  IShellExtInit* init = nullptr;
  ASSERT_EQ(menu->QueryInterface(IID_IShellExtInit, reinterpret_cast<void**>(&init)), S_OK);
  EXPECT_EQ(init->Initialize(nullptr, nullptr, nullptr), E_INVALIDARG);
  TDropDataObject noDrop({L"C:\\x"}, TDropDataObject::TMode::NoDrop);
  EXPECT_EQ(init->Initialize(nullptr, &noDrop, nullptr), E_INVALIDARG);
  EXPECT_EQ(noDrop.GetDataCalls, 1);
  TDropDataObject empty({});
  EXPECT_EQ(init->Initialize(nullptr, &empty, nullptr), E_INVALIDARG);
  // Nothing selected: invoking starts nothing (every start leaves its batch file).
  EXPECT_EQ(InvokeOffset(menu, 0), S_OK);
  EXPECT_TRUE(FileNames(FTempFolder).empty());
  init->Release();
  menu->Release();
}

TEST_F(MenuComTest, QueryContextMenuAddsOneItemUnlessDefaultOnly) {
  IContextMenu* menu = NewMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(InitializeWith(menu, {L"C:\\x.txt"}), S_OK);
  const HMENU popup = CreatePopupMenu();
  AppendMenuW(popup, MF_STRING, 1, L"first");
  AppendMenuW(popup, MF_STRING, 2, L"second");
  EXPECT_EQ(menu->QueryContextMenu(popup, 1, 300, 400, CMF_DEFAULTONLY), MAKE_HRESULT(SEVERITY_SUCCESS, 0, 0));
  EXPECT_EQ(GetMenuItemCount(popup), 2);
  EXPECT_EQ(menu->QueryContextMenu(popup, 1, 300, 400, CMF_NORMAL | CMF_EXPLORE), MAKE_HRESULT(SEVERITY_SUCCESS, 0, 1));
  ASSERT_EQ(GetMenuItemCount(popup), 3);
  EXPECT_EQ(GetMenuItemID(popup, 1), 300u);
  wchar_t text[128] = {};
  GetMenuStringW(popup, 1, text, 128, MF_BYPOSITION);
  EXPECT_STREQ(text, L"&Calculate hash with Quorvex");
  MENUITEMINFOW item = {};
  item.cbSize = sizeof(item);
  item.fMask = MIIM_FTYPE | MIIM_SUBMENU | MIIM_BITMAP;
  ASSERT_TRUE(GetMenuItemInfoW(popup, 1, TRUE, &item));
  EXPECT_EQ(item.fType, static_cast<UINT>(MFT_STRING));
  EXPECT_EQ(item.hSubMenu, nullptr);
  EXPECT_EQ(item.hbmpItem, nullptr);
  // A menu the item cannot go into: no command number is claimed.
  DestroyMenu(popup);
  EXPECT_EQ(menu->QueryContextMenu(popup, 0, 300, 400, CMF_NORMAL), MAKE_HRESULT(SEVERITY_SUCCESS, 0, 0));
  menu->Release();
}

TEST_F(MenuComTest, InvokeByOffsetWritesTheBatchFileAndStartsTheProgram) {
  const std::vector<std::wstring> selection = Selection();
  IContextMenu* menu = NewMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(InitializeWith(menu, selection), S_OK);
  EXPECT_EQ(InvokeOffset(menu, 0), S_OK);
  const std::vector<std::wstring> record = TakeRecord();
  ASSERT_GE(record.size(), 2u) << "the program was not started";
  // "/FCME /BATCH /DELETEBATCH "<temporary folder>\<GUID>.tmp"", no program token.
  const std::wstring prefix = L"/FCME /BATCH /DELETEBATCH \"" + FTempFolder + L"\\";
  const std::wstring& commandLine = record[0];
  ASSERT_EQ(commandLine.substr(0, prefix.size()), prefix) << WideToUtf8(commandLine);
  const std::wstring name = commandLine.substr(prefix.size());
  EXPECT_TRUE(std::regex_match(WideToUtf8(name), std::regex("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.tmp\"")))
      << WideToUtf8(name);
  EXPECT_EQ(_wcsicmp(record[1].c_str(), (FProgram + L"\\Quorvex.exe").c_str()), 0) << WideToUtf8(record[1]);
  const std::wstring batch = FTempFolder + L"\\" + name.substr(0, name.size() - 1);
  // The recording program leaves the batch file alone: it holds the mark and the paths.
  EXPECT_EQ(ReadBytes(batch), BatchBytes(selection));
  EXPECT_EQ(FileNames(FTempFolder), std::vector<std::wstring>{name.substr(0, name.size() - 1)});
  DeleteFileW(batch.c_str());

  // The selection is used up: a second invocation writes no batch file, so it starts nothing.
  EXPECT_EQ(InvokeOffset(menu, 0), S_OK);
  EXPECT_TRUE(FileNames(FTempFolder).empty());
  menu->Release();
}

TEST_F(MenuComTest, InvokeByVerbAnsiAndWide) {
  IContextMenu* menu = NewMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(InitializeWith(menu, {L"C:\\one.txt"}), S_OK);
  EXPECT_EQ(InvokeVerbA(menu, "quorvex"), S_OK);
  auto record = TakeRecord();
  ASSERT_FALSE(record.empty());

  ASSERT_EQ(InitializeWith(menu, {L"C:\\two.txt"}), S_OK);
  EXPECT_EQ(InvokeVerbW(menu, L"quorvex", "quorvex"), S_OK);
  record = TakeRecord();
  ASSERT_FALSE(record.empty());

  // The wide record with an offset for the wide verb: the offset of the 8-bit field.
  ASSERT_EQ(InitializeWith(menu, {L"C:\\three.txt"}), S_OK);
  EXPECT_EQ(InvokeVerbW(menu, reinterpret_cast<LPCWSTR>(MAKEINTRESOURCEW(0)), MAKEINTRESOURCEA(0)), S_OK);
  record = TakeRecord();
  ASSERT_FALSE(record.empty());
  for (const std::wstring& file : FileNames(FTempFolder)) DeleteFileW((FTempFolder + L"\\" + file).c_str());
  menu->Release();
}

TEST_F(MenuComTest, OtherVerbsAndOffsetsFail) {
  IContextMenu* menu = NewMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(InitializeWith(menu, {L"C:\\one.txt"}), S_OK);
  EXPECT_EQ(InvokeVerbA(menu, "Quorvex"), E_FAIL);
  EXPECT_EQ(InvokeVerbA(menu, "QUORVEX"), E_FAIL);
  EXPECT_EQ(InvokeVerbA(menu, "open"), E_FAIL);
  EXPECT_EQ(InvokeVerbW(menu, L"Quorvex", "quorvex"), E_FAIL);  // the wide verb decides
  EXPECT_EQ(InvokeVerbW(menu, L"quorvex ", "quorvex"), E_FAIL);
  EXPECT_EQ(InvokeOffset(menu, 1), E_FAIL);
  EXPECT_EQ(InvokeVerbW(menu, reinterpret_cast<LPCWSTR>(MAKEINTRESOURCEW(0)), MAKEINTRESOURCEA(1)), E_FAIL);
  // A record of the short size is read in its 8-bit form even with the Unicode flag.
  CMINVOKECOMMANDINFOEX shortWide = {};
  shortWide.cbSize = sizeof(CMINVOKECOMMANDINFO);
  shortWide.fMask = CMIC_MASK_UNICODE;
  shortWide.lpVerb = "Quorvex";
  shortWide.lpVerbW = L"quorvex";
  EXPECT_EQ(menu->InvokeCommand(reinterpret_cast<CMINVOKECOMMANDINFO*>(&shortWide)), E_FAIL);
  EXPECT_TRUE(FileNames(FTempFolder).empty()) << "no batch file, so nothing was started";
  // The selection is still there for the right command.
  EXPECT_EQ(InvokeOffset(menu, 0), S_OK);
  EXPECT_FALSE(TakeRecord().empty());
  for (const std::wstring& file : FileNames(FTempFolder)) DeleteFileW((FTempFolder + L"\\" + file).c_str());
  menu->Release();
}

TEST_F(MenuComTest, WithoutTheProgramNoBatchFileRemains) {
  IContextMenu* menu = NewMenu();
  ASSERT_NE(menu, nullptr);
  // With the program, this selection leaves its batch file: the same invocation without
  // it differs only in the start that fails.
  ASSERT_EQ(InitializeWith(menu, Selection()), S_OK);
  EXPECT_EQ(InvokeOffset(menu, 0), S_OK);
  ASSERT_FALSE(TakeRecord().empty());
  ASSERT_EQ(FileNames(FTempFolder).size(), 1u);
  DeleteFileW((FTempFolder + L"\\" + FileNames(FTempFolder).front()).c_str());

  RemoveProgram();
  ASSERT_EQ(InitializeWith(menu, Selection()), S_OK);
  EXPECT_EQ(InvokeOffset(menu, 0), S_OK);
  EXPECT_TRUE(FileNames(FTempFolder).empty()) << "the batch file of a start that failed is removed";
  menu->Release();
}

TEST_F(MenuComTest, AnUnusableTemporaryFolderStartsNothing) {
  IContextMenu* menu = NewMenu();
  ASSERT_NE(menu, nullptr);
  // A folder that does not exist: the batch file cannot be made.
  SetEnvironmentVariableW(L"TMP", (FTempFolder + L"\\missing").c_str());
  SetEnvironmentVariableW(L"TEMP", (FTempFolder + L"\\missing").c_str());
  ASSERT_EQ(InitializeWith(menu, {L"C:\\one.txt"}), S_OK);
  EXPECT_EQ(InvokeOffset(menu, 0), S_OK);
  // A temporary folder longer than the system's limit is not taken cut short.
  const std::wstring tooLong = FTempFolder + L"\\" + std::wstring(300, L'l');
  SetEnvironmentVariableW(L"TMP", tooLong.c_str());
  SetEnvironmentVariableW(L"TEMP", tooLong.c_str());
  ASSERT_EQ(InitializeWith(menu, {L"C:\\one.txt"}), S_OK);
  EXPECT_EQ(InvokeOffset(menu, 0), S_OK);
  // A batch file somewhere else would not show here: only the record tells that neither
  // invocation started the program.
  EXPECT_TRUE(TakeRecord(1000).empty());
  EXPECT_TRUE(FileNames(FTempFolder).empty());
  menu->Release();
}

TEST_F(MenuComTest, GetCommandStringTable) {
  IContextMenu* menu = NewMenu();
  ASSERT_NE(menu, nullptr);
  char a[64];
  wchar_t w[64];
  auto fillA = [&] { std::fill(std::begin(a), std::end(a), '#'); };
  auto fillW = [&] { std::fill(std::begin(w), std::end(w), L'#'); };
  auto W = [&] { return reinterpret_cast<CHAR*>(w); };

  fillA();
  EXPECT_EQ(menu->GetCommandString(1, GCS_VERBA, nullptr, a, 64), E_INVALIDARG);
  EXPECT_EQ(menu->GetCommandString(1, GCS_HELPTEXTW, nullptr, W(), 64), E_INVALIDARG);
  EXPECT_EQ(a[0], '#');

  EXPECT_EQ(menu->GetCommandString(0, GCS_VERBA, nullptr, a, 64), S_OK);
  EXPECT_STREQ(a, "quorvex");
  EXPECT_EQ(menu->GetCommandString(0, GCS_HELPTEXTA, nullptr, a, 64), S_OK);
  EXPECT_STREQ(a, "Calculate file hash with Quorvex");
  EXPECT_EQ(menu->GetCommandString(0, GCS_VERBW, nullptr, W(), 64), S_OK);
  EXPECT_STREQ(w, L"quorvex");
  EXPECT_EQ(menu->GetCommandString(0, GCS_HELPTEXTW, nullptr, W(), 64), S_OK);
  EXPECT_STREQ(w, L"Calculate file hash with Quorvex");

  // Size 0: invalid, the buffer untouched.
  fillA();
  EXPECT_EQ(menu->GetCommandString(0, GCS_VERBA, nullptr, a, 0), E_INVALIDARG);
  EXPECT_EQ(a[0], '#');
  fillW();
  EXPECT_EQ(menu->GetCommandString(0, GCS_HELPTEXTW, nullptr, W(), 0), E_INVALIDARG);
  EXPECT_EQ(w[0], L'#');
  // Too small: cut to size - 1 plus the terminator.
  fillA();
  EXPECT_EQ(menu->GetCommandString(0, GCS_VERBA, nullptr, a, 5), InsufficientBuffer);
  EXPECT_STREQ(a, "quor");
  EXPECT_EQ(a[5], '#');
  fillW();
  EXPECT_EQ(menu->GetCommandString(0, GCS_VERBW, nullptr, W(), 5), InsufficientBuffer);
  EXPECT_STREQ(w, L"quor");
  EXPECT_EQ(w[5], L'#');
  EXPECT_EQ(menu->GetCommandString(0, GCS_HELPTEXTA, nullptr, a, 10), InsufficientBuffer);
  EXPECT_STREQ(a, "Calculate");
  EXPECT_EQ(menu->GetCommandString(0, GCS_HELPTEXTW, nullptr, W(), 1), InsufficientBuffer);
  EXPECT_STREQ(w, L"");
  EXPECT_EQ(menu->GetCommandString(0, GCS_VERBA, nullptr, a, 8), S_OK);  // exactly fits
  EXPECT_STREQ(a, "quorvex");
  // Other types: success, the buffer untouched.
  for (const UINT type : {static_cast<UINT>(GCS_VALIDATEA), static_cast<UINT>(GCS_VALIDATEW), 3u, 7u}) {
    fillA();
    EXPECT_EQ(menu->GetCommandString(0, type, nullptr, a, 64), S_OK) << type;
    EXPECT_EQ(a[0], '#');
  }
  menu->Release();
}
