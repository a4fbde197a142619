/*
 * A fixture that loads a context-menu shell extension DLL from a temporary program folder and
 * drives it through COM the way the shell would. SetUp builds the folder, copies the DLL and a
 * recording program into it, points TMP and TEMP at a private folder, loads the DLL and resolves
 * its five exports. TearDown checks DllCanUnloadNow, frees the library and restores the variables,
 * so the two always pair. TDropDataObject hands a list of paths to IShellExtInit::Initialize as a
 * CF_HDROP block. Commands are invoked by offset or by ANSI or wide verb, and TakeRecord reads the
 * lines the recording program leaves in record.txt beside it.
 */
#include "MenuFixture.h"

#include <shellapi.h>

#include <algorithm>
#include <cstring>

#include "WaitUntil.h"

// Turns forward slashes into backslashes, so paths given to the wide Win32 calls use one
// separator.
std::wstring Backslashes(std::wstring APath) {
  std::replace(APath.begin(), APath.end(), L'/', L'\\');
  return APath;
}

// Returns empty when the file cannot be opened; sharing delete lets the writer remove the file
// meanwhile, and the vector is cut to the byte count ReadFile reports.
std::vector<std::uint8_t> ReadBytes(const std::wstring& APath) {
  std::vector<std::uint8_t> bytes;
  const HANDLE file = CreateFileW(APath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return bytes;
  LARGE_INTEGER size{};
  GetFileSizeEx(file, &size);
  bytes.resize(static_cast<std::size_t>(size.QuadPart));
  DWORD read = 0;
  if (!bytes.empty()) ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  bytes.resize(read);
  CloseHandle(file);
  return bytes;
}

// CREATE_ALWAYS truncates an existing file; success requires every byte to be written.
bool WriteBytes(const std::wstring& APath, const std::string& ABytes) {
  const HANDLE file = CreateFileW(APath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(file, ABytes.data(), static_cast<DWORD>(ABytes.size()), &written, nullptr) &&
                  written == ABytes.size();
  CloseHandle(file);
  return ok;
}

bool Exists(const std::wstring& APath) { return GetFileAttributesW(APath.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Lists plain files only and sorts them, so results compare the same whatever order the search
// returns.
std::vector<std::wstring> FileNames(const std::wstring& AFolder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW((AFolder + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
  while (FindNextFileW(search, &found));
  FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}

// Hands out only IUnknown and IDataObject; the AddRef matches the reference the caller releases.
STDMETHODIMP TDropDataObject::QueryInterface(REFIID AIid, void** AObject) {
  if (IsEqualIID(AIid, IID_IUnknown) || IsEqualIID(AIid, IID_IDataObject)) {
    *AObject = static_cast<IDataObject*>(this);
    AddRef();
    return S_OK;
  }
  *AObject = nullptr;
  return E_NOINTERFACE;
}

// Reports the one format GetData serves, and only in Drop mode.
STDMETHODIMP TDropDataObject::QueryGetData(FORMATETC* AFormat) {
  return FMode == TMode::Drop && AFormat->cfFormat == CF_HDROP && (AFormat->tymed & TYMED_HGLOBAL) ? S_OK
                                                                                                    : DV_E_FORMATETC;
}

STDMETHODIMP TDropDataObject::GetData(FORMATETC* AFormat, STGMEDIUM* AMedium) {
  // Counted before any check, so refused calls are counted too.
  ++GetDataCalls;
  if (FMode != TMode::Drop || AFormat->cfFormat != CF_HDROP || !(AFormat->tymed & TYMED_HGLOBAL) ||
      AFormat->dwAspect != DVASPECT_CONTENT || AFormat->lindex != -1)
    return DV_E_FORMATETC;
  // Each path with its terminator, then an empty one ending the list (two for none).
  std::size_t chars = 2;
  // For paths a and bc: 2 + 2 + 3 = 7 wide chars; with no paths the 2 alone gives the double
  // terminator.
  for (const std::wstring& path : FPaths) chars += path.size() + 1;
  // GMEM_ZEROINIT supplies the closing empty string, since the loop copies only the paths and
  // their own terminators.
  const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + chars * sizeof(wchar_t));
  if (!memory) return E_OUTOFMEMORY;
  auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
  // pFiles is the offset from the block start to the first path, right after the header; fWide
  // marks the paths as UTF-16.
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  auto* text = reinterpret_cast<wchar_t*>(drop + 1);
  for (const std::wstring& path : FPaths) {
    std::memcpy(text, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
    text += path.size() + 1;
  }
  GlobalUnlock(memory);
  AMedium->tymed = TYMED_HGLOBAL;
  AMedium->hGlobal = memory;
  // With no release object, the receiver's ReleaseStgMedium frees the block with GlobalFree.
  AMedium->pUnkForRelease = nullptr;
  return S_OK;
}

void MenuTest::SetUp() {
  // Explorer's threads are single-threaded apartments.
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  const std::wstring root = Backslashes(Utf8ToWide(FTemp.Root()));
  FProgram = root + L"\\Program Files\\Quorvex";
  FTempFolder = root + L"\\tmp";
  // The parent may already exist, so its result is not checked; the two folders below must be new.
  CreateDirectoryW((root + L"\\Program Files").c_str(), nullptr);
  ASSERT_TRUE(CreateDirectoryW(FProgram.c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW(FTempFolder.c_str(), nullptr));
  FDllPath = FProgram + L"\\" + MenuDllName;
  ASSERT_TRUE(CopyFileW(Backslashes(Utf8ToWide(QV_MENU_DLL)).c_str(), FDllPath.c_str(), FALSE)) << QV_MENU_DLL;
  ASSERT_TRUE(CopyFileW(Backslashes(Utf8ToWide(QV_RECORDER_EXE)).c_str(), (FProgram + L"\\Quorvex.exe").c_str(), FALSE));

  // 32768 wide chars is the largest value an environment variable can hold.
  wchar_t old[32768];
  // Zero means unset or empty; the flags tell TearDown to delete rather than restore.
  FHadTmp = GetEnvironmentVariableW(L"TMP", old, 32768) > 0;
  if (FHadTmp) FOldTmp = old;
  FHadTemp = GetEnvironmentVariableW(L"TEMP", old, 32768) > 0;
  if (FHadTemp) FOldTemp = old;
  // Temporary files the loaded code makes through these variables land in the sandbox.
  SetEnvironmentVariableW(L"TMP", FTempFolder.c_str());
  SetEnvironmentVariableW(L"TEMP", FTempFolder.c_str());

  // Loaded from the copy, so the module's own path lies in the sandbox program folder.
  FDll = LoadLibraryW(FDllPath.c_str());
  ASSERT_NE(FDll, nullptr);
  // GetProcAddress yields a generic pointer; each is cast to its own signature below.
  auto get = [&](const char* AName) { return reinterpret_cast<void (*)()>(GetProcAddress(FDll, AName)); };
  FGetClassObject = reinterpret_cast<TDllGetClassObject>(get("DllGetClassObject"));
  FCanUnloadNow = reinterpret_cast<TDllFunction>(get("DllCanUnloadNow"));
  FRegisterServer = reinterpret_cast<TDllFunction>(get("DllRegisterServer"));
  FUnregisterServer = reinterpret_cast<TDllFunction>(get("DllUnregisterServer"));
  FInstall = reinterpret_cast<TDllInstall>(get("DllInstall"));
  ASSERT_TRUE(FGetClassObject && FCanUnloadNow && FRegisterServer && FUnregisterServer && FInstall);
}

void MenuTest::TearDown() {
  if (FDll) {
    EXPECT_EQ(FCanUnloadNow(), S_OK) << "an object or lock outlived the test";
    FreeLibrary(FDll);
  }
  // Passing null deletes a variable that did not exist before SetUp.
  SetEnvironmentVariableW(L"TMP", FHadTmp ? FOldTmp.c_str() : nullptr);
  SetEnvironmentVariableW(L"TEMP", FHadTemp ? FOldTemp.c_str() : nullptr);
  CoUninitialize();
}

void MenuTest::RemoveProgram() {
  // A recording program started just before may still be ending.
  ASSERT_TRUE(WaitUntil([this] { return DeleteFileW((FProgram + L"\\Quorvex.exe").c_str()) != 0; }));
}

// Returns null if no class object is had; a failed CreateInstance leaves menu null under COM
// rules. The factory is released either way, and the caller owns the returned reference.
IContextMenu* MenuTest::NewMenu() {
  IClassFactory* factory = nullptr;
  if (FAILED(FGetClassObject(MenuClassId, IID_IClassFactory, reinterpret_cast<void**>(&factory)))) return nullptr;
  IContextMenu* menu = nullptr;
  factory->CreateInstance(nullptr, IID_IContextMenu, reinterpret_cast<void**>(&menu));
  factory->Release();
  return menu;
}

// The drop object lives on this stack frame, so the extension must take what it needs during
// Initialize and hold no reference afterwards.
HRESULT MenuTest::InitializeWith(IContextMenu* AMenu, const std::vector<std::wstring>& APaths) {
  IShellExtInit* init = nullptr;
  if (FAILED(AMenu->QueryInterface(IID_IShellExtInit, reinterpret_cast<void**>(&init)))) return E_NOINTERFACE;
  TDropDataObject data(APaths);
  const HRESULT result = init->Initialize(nullptr, &data, nullptr);
  init->Release();
  return result;
}

HRESULT MenuTest::InvokeOffset(IContextMenu* AMenu, WORD AOffset) {
  CMINVOKECOMMANDINFO info = {};
  info.cbSize = sizeof(info);
  // MAKEINTRESOURCEA puts the offset in the verb pointer's low word, which InvokeCommand reads as
  // a command offset rather than a verb string.
  info.lpVerb = MAKEINTRESOURCEA(AOffset);
  info.nShow = SW_SHOWNORMAL;
  return AMenu->InvokeCommand(&info);
}

HRESULT MenuTest::InvokeVerbA(IContextMenu* AMenu, const char* AVerb) {
  CMINVOKECOMMANDINFO info = {};
  info.cbSize = sizeof(info);
  info.lpVerb = AVerb;
  info.nShow = SW_SHOWNORMAL;
  return AMenu->InvokeCommand(&info);
}

HRESULT MenuTest::InvokeVerbW(IContextMenu* AMenu, const wchar_t* AVerb, const char* AVerbA) {
  CMINVOKECOMMANDINFOEX info = {};
  info.cbSize = sizeof(info);
  // CMIC_MASK_UNICODE marks lpVerbW as valid; the ANSI verb travels alongside in lpVerb.
  info.fMask = CMIC_MASK_UNICODE;
  info.lpVerb = AVerbA;
  info.lpVerbW = AVerb;
  info.nShow = SW_SHOWNORMAL;
  return AMenu->InvokeCommand(reinterpret_cast<CMINVOKECOMMANDINFO*>(&info));
}

std::wstring MenuTest::MenuItemText(IContextMenu* AMenu) {
  const HMENU menu = CreatePopupMenu();
  // Items are inserted at position 0 with command ids from 1000 on; success carries the count of
  // items added, so exactly one is required.
  const HRESULT result = AMenu->QueryContextMenu(menu, 0, 1000, 2000, CMF_NORMAL);
  wchar_t text[512] = {};
  GetMenuStringW(menu, 0, text, 512, MF_BYPOSITION);
  DestroyMenu(menu);
  return result == MAKE_HRESULT(SEVERITY_SUCCESS, 0, 1) ? text : L"<QueryContextMenu failed>";
}

std::wstring MenuTest::HelpTextW(IContextMenu* AMenu) {
  wchar_t text[512] = {};
  // Asks for command 0's help text; the wide buffer passes through the CHAR* parameter with its
  // size in characters.
  if (AMenu->GetCommandString(0, GCS_HELPTEXTW, nullptr, reinterpret_cast<CHAR*>(text), 512) != S_OK) return L"<failed>";
  return text;
}

std::string MenuTest::HelpTextA(IContextMenu* AMenu) {
  char text[512] = {};
  if (AMenu->GetCommandString(0, GCS_HELPTEXTA, nullptr, text, 512) != S_OK) return "<failed>";
  return text;
}

std::vector<std::wstring> MenuTest::TakeRecord(DWORD AWaitMs) {
  const std::wstring path = FProgram + L"\\record.txt";
  // Returns empty if the file does not appear within AWaitMs.
  if (!WaitUntil([&] { return Exists(path); }, PollStep, std::chrono::milliseconds(AWaitMs))) return {};
  const std::vector<std::uint8_t> bytes = ReadBytes(path);
  // Deleted after reading, so the next invocation writes a fresh record.
  DeleteFileW(path.c_str());
  std::vector<std::wstring> lines;
  std::string line;
  // Splits on LF only; text after the last LF is not returned.
  for (const std::uint8_t b : bytes) {
    if (b == '\n') {
      lines.push_back(Utf8ToWide(line));
      line.clear();
    } else {
      line.push_back(static_cast<char>(b));
    }
  }
  return lines;
}

void MenuTest::AddLanguageFile(const std::wstring& AFolder, const std::wstring& AName, const std::string& ABytes) {
  // The folder may already exist, so only the file write is asserted.
  CreateDirectoryW((FProgram + L"\\" + AFolder).c_str(), nullptr);
  ASSERT_TRUE(WriteBytes(FProgram + L"\\" + AFolder + L"\\" + AName, ABytes));
}

std::wstring MenuTest::UserUiLocaleName() {
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  // Converts the user's UI language id to its locale name, for example en-US; the zeroed buffer
  // gives empty text if the conversion fails.
  LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH, 0);
  return name;
}
