// QuorvexMenu64.dll / QuorvexMenu.dll: the Explorer context-menu extension.
// An in-process COM server with one class, CQuorvexFileContextMenuExt (IUnknown,
// IShellExtInit, IContextMenu), its class factory, the five exports and self-
// registration. No exception leaves a COM method or export; the DLL needs nothing but
// system DLLs (static runtime).

#include <windows.h>
#include <objbase.h>
#include <oleauto.h>
#include <olectl.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <wrl/client.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <cwchar>
#include <new>
#include <vector>

#include "uMenuCore.h"
#include "uMenuTranslation.h"

using namespace qvmenu;

namespace {

// {F3A6B218-5D4C-4E97-8B1A-0C72E9D4B56E}
constexpr CLSID ClassId = {0xF3A6B218, 0x5D4C, 0x4E97, {0x8B, 0x1A, 0x0C, 0x72, 0xE9, 0xD4, 0xB5, 0x6E}};
// Must spell the same GUID as ClassId: it names the registry keys this DLL writes and deletes.
constexpr wchar_t ClassIdText[] = L"{F3A6B218-5D4C-4E97-8B1A-0C72E9D4B56E}";
constexpr wchar_t ClassDescription[] = L"QuorvexFileContextMenuExt Class";

// Set at process attach and read by ModulePath, so the path is this DLL's and not the host's.
HMODULE GModule = nullptr;
std::atomic<long> GObjects{0};  // live objects and class factories
std::atomic<long> GLocks{0};    // IClassFactory::LockServer
bool GPerUser = false;          // DllInstall(..., L"user") for the rest of the process

// These casts rely on wchar_t and char16_t both being UTF-16 code units on Windows.
const wchar_t* W(const char16_t* AText) { return reinterpret_cast<const wchar_t*>(AText); }
const wchar_t* W(const TText& AText) { return reinterpret_cast<const wchar_t*>(AText.c_str()); }
TText T(const wchar_t* AText) { return TText(reinterpret_cast<const char16_t*>(AText)); }

// The module's full path; false when it cannot be had whole.
bool ModulePath(TText& APath) {
  // Starts with room for MAX_PATH plus one unit and doubles after each truncated answer.
  std::vector<wchar_t> buffer(MAX_PATH + 1);
  for (;;) {
    SetLastError(ERROR_SUCCESS);
    const DWORD n = GetModuleFileNameW(GModule, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return false;
    // An answer is taken only when it left at least two units spare; for example, with 261 units a
    // 260-unit result counts as possibly truncated and is retried with 522.
    if (n < buffer.size() - 1 && GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
      APath.assign(reinterpret_cast<const char16_t*>(buffer.data()), n);
      return true;
    }
    if (buffer.size() > 32768) return false;  // truncated beyond any path the system allows
    buffer.resize(buffer.size() * 2);
  }
}

// The user's temporary folder with a trailing backslash; false for a failed or
// truncated answer.
bool TempFolder(TText& AFolder) {
  wchar_t buffer[MAX_PATH + 2] = {};
  // GetTempPathW returns the needed size instead of a length when the buffer is short, so any n
  // above MAX_PATH means nothing usable was written.
  const DWORD n = GetTempPathW(MAX_PATH + 1, buffer);
  if (n == 0 || n > MAX_PATH) return false;
  AFolder.assign(reinterpret_cast<const char16_t*>(buffer), n);
  // n is above zero here, so back() has a character to read.
  if (AFolder.back() != u'\\') AFolder.push_back(u'\\');
  return true;
}

// A new GUID in registry text form without its braces.
bool NewGuidName(TText& AName) {
  GUID guid;
  wchar_t text[40] = {};
  // A full answer is 38 characters plus the terminator, which gives 39; substr(1, 36) then drops
  // the two braces.
  if (FAILED(CoCreateGuid(&guid)) || StringFromGUID2(guid, text, 40) != 39) return false;
  AName = T(text).substr(1, 36);
  return true;
}

// Each call writes at most 1 MiB, so the DWORD count cannot overflow; a call that writes zero
// bytes ends with false instead of looping forever.
bool WriteAll(HANDLE AFile, const std::vector<std::uint8_t>& ABytes) {
  std::size_t done = 0;
  while (done < ABytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(ABytes.size() - done, 1u << 20));
    DWORD written = 0;
    if (!WriteFile(AFile, ABytes.data() + done, chunk, &written, nullptr) || written == 0) return false;
    done += written;
  }
  return true;
}

// Turns BoundedCopy's outcome into what GetCommandString must return: a short buffer is reported,
// and any other failure becomes E_INVALIDARG.
HRESULT ResultOf(TCopyResult AResult) {
  switch (AResult) {
    case TCopyResult::Ok:
      return S_OK;
    case TCopyResult::Truncated:
      return HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);  // STRSAFE_E_INSUFFICIENT_BUFFER
    default:
      return E_INVALIDARG;
  }
}

// Each object keeps the paths from its last Initialize and hands them over once in InvokeCommand;
// FRefs starts at 1 and so stands for the creator's reference.
class CQuorvexFileContextMenuExt final : public IShellExtInit, public IContextMenu {
 public:
  // The built-in texts stay in place unless the module path is known and LoadTranslation replaces
  // them.
  CQuorvexFileContextMenuExt() : FMenuText(DefaultMenuText), FHelpText(DefaultHelpText) {
    TText module;
    if (ModulePath(module)) LoadTranslation(module, FMenuText, FHelpText);
    // Counted last: a constructor that throws (out of memory) runs no destructor, and an
    // object counted before would keep the DLL loaded for good.
    ++GObjects;
  }
  CQuorvexFileContextMenuExt(const CQuorvexFileContextMenuExt&) = delete;
  CQuorvexFileContextMenuExt& operator=(const CQuorvexFileContextMenuExt&) = delete;

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID AIid, void** AObject) override {
    if (!AObject) return E_POINTER;
    // IUnknown is answered with the IShellExtInit pointer, so every request for IUnknown gives the
    // same address, as COM identity requires.
    if (IsEqualIID(AIid, IID_IUnknown) || IsEqualIID(AIid, IID_IShellExtInit)) {
      *AObject = static_cast<IShellExtInit*>(this);
    } else if (IsEqualIID(AIid, IID_IContextMenu)) {
      *AObject = static_cast<IContextMenu*>(this);
    } else {
      *AObject = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++FRefs); }
  STDMETHODIMP_(ULONG) Release() override {
    const long refs = --FRefs;
    // The destructor is private, so a Release that reaches zero is the only way an object is
    // deleted.
    if (refs == 0) delete this;
    return static_cast<ULONG>(refs);
  }

  // IShellExtInit
  STDMETHODIMP Initialize(PCIDLIST_ABSOLUTE, IDataObject* AData, HKEY) override {
    // Nothing thrown may cross the COM boundary; a failed read leaves no half-filled selection
    // behind.
    try {
      return DoInitialize(AData);
    } catch (...) {
      FSelection.clear();
      return E_OUTOFMEMORY;
    }
  }

  // IContextMenu
  STDMETHODIMP QueryContextMenu(HMENU AMenu, UINT AIndex, UINT AFirst, UINT, UINT AFlags) override {
    // For a default-only request no item is added, and zero commands are reported.
    if (AFlags & CMF_DEFAULTONLY) return MAKE_HRESULT(SEVERITY_SUCCESS, 0, 0);
    // Explorer reserves as many command numbers as we say we used: none when the item
    // could not be inserted.
    if (!InsertMenuW(AMenu, AIndex, MF_BYPOSITION | MF_STRING, AFirst, W(FMenuText)))
      return MAKE_HRESULT(SEVERITY_SUCCESS, 0, 0);
    // The code part of the result is the count of command identifiers used: one, at offset 0 from
    // AFirst.
    return MAKE_HRESULT(SEVERITY_SUCCESS, 0, 1);
  }

  STDMETHODIMP InvokeCommand(CMINVOKECOMMANDINFO* AInfo) override {
    if (!AInfo) return E_INVALIDARG;
    // The extended fields are read only when cbSize shows the caller passed the extended structure
    // and CMIC_MASK_UNICODE is set.
    const auto* wide = reinterpret_cast<const CMINVOKECOMMANDINFOEX*>(AInfo);
    const bool isWide = AInfo->cbSize == sizeof(CMINVOKECOMMANDINFOEX) && (AInfo->fMask & CMIC_MASK_UNICODE);
    if (isWide && !IS_INTRESOURCE(wide->lpVerbW)) {
      if (std::wcscmp(wide->lpVerbW, W(VerbW)) != 0) return E_FAIL;
    } else if (!IS_INTRESOURCE(AInfo->lpVerb)) {
      if (std::strcmp(AInfo->lpVerb, VerbA) != 0) return E_FAIL;
    } else if (LOWORD(reinterpret_cast<ULONG_PTR>(AInfo->lpVerb)) != 0) {
      return E_FAIL;
    }
    // Launch failures are swallowed, and the call still reports S_OK.
    try {
      LaunchMainProgram();
    } catch (...) {
    }
    return S_OK;
  }

  STDMETHODIMP GetCommandString(UINT_PTR ACommand, UINT AType, UINT*, CHAR* AName, UINT ASize) override {
    // Only command offset 0 exists, matching the single item QueryContextMenu inserts.
    if (ACommand != 0) return E_INVALIDARG;
    switch (AType) {
      case GCS_VERBA:
        return ResultOf(BoundedCopy<char>(AName, ASize, VerbA));
      case GCS_HELPTEXTA:
        // The ANSI help text is always the built-in default; only the wide help text carries a
        // translation.
        return ResultOf(BoundedCopy<char>(AName, ASize, DefaultHelpTextA));
      case GCS_VERBW:
        return ResultOf(BoundedCopy<wchar_t>(reinterpret_cast<wchar_t*>(AName), ASize, W(VerbW)));
      case GCS_HELPTEXTW:
        return ResultOf(BoundedCopy<wchar_t>(reinterpret_cast<wchar_t*>(AName), ASize, W(FHelpText)));
      default:
        // Other request types return S_OK with nothing written to AName.
        return S_OK;
    }
  }

 private:
  ~CQuorvexFileContextMenuExt() { --GObjects; }

  HRESULT DoInitialize(IDataObject* AData) {
    if (!AData) return E_INVALIDARG;
    // Asks for the shell's file list (CF_HDROP) in global memory only; any other medium is
    // released and rejected.
    FORMATETC format = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium = {};
    if (FAILED(AData->GetData(&format, &medium))) return E_INVALIDARG;
    if (medium.tymed != TYMED_HGLOBAL) {
      ReleaseStgMedium(&medium);
      return E_INVALIDARG;
    }
    const auto* drop = static_cast<const std::uint8_t*>(GlobalLock(medium.hGlobal));
    if (!drop) {
      ReleaseStgMedium(&medium);
      return E_INVALIDARG;
    }
    HRESULT result = E_INVALIDARG;
    try {
      // One pass over the list: asking DragQueryFileW for each item walks the list from its
      // start every time, which Explorer's thread pays for quadratically on large
      // selections. Paths are taken whole at any length.
      std::vector<TText> wide;
      std::vector<std::string> ansi;
      FSelection.clear();
      // Wide names are kept as they are, while ANSI names are converted with the system code page;
      // a name that converts to nothing is skipped.
      if (ReadDropList(drop, GlobalSize(medium.hGlobal), wide, ansi)) {
        FSelection = std::move(wide);
        for (const std::string& name : ansi) {
          // The first call only measures the length; the second one fills a buffer of exactly that
          // size.
          const int length = MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()), nullptr, 0);
          if (length <= 0) continue;
          TText path(static_cast<std::size_t>(length), u'\0');
          MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()), reinterpret_cast<wchar_t*>(path.data()),
                              length);
          FSelection.push_back(std::move(path));
        }
      }
      // An empty selection makes Initialize fail with E_INVALIDARG.
      result = FSelection.empty() ? E_INVALIDARG : S_OK;
    } catch (...) {
      FSelection.clear();
      result = E_OUTOFMEMORY;
    }
    // Reached on every path after a successful lock, including after a caught exception, so the
    // memory is always unlocked and released.
    GlobalUnlock(medium.hGlobal);
    ReleaseStgMedium(&medium);
    return result;
  }

  // Writes the selected paths to a temporary file named with a fresh GUID, then starts the program
  // in this DLL's folder and passes it that file's quoted path.
  void LaunchMainProgram() {
    if (FSelection.empty()) return;
    TText temp, guid, module;
    if (!TempFolder(temp) || !NewGuidName(guid)) return;
    const TText batch = temp + guid + u".tmp";
    const std::vector<std::uint8_t> bytes = BatchFileBytes(FSelection);
    // Every step of the batch file is checked; a file that could not be written whole is
    // removed again and nothing is started.
    const HANDLE file = CreateFileW(W(batch), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    const bool written = WriteAll(file, bytes);
    if (!CloseHandle(file) || !written) {
      DeleteFileW(W(batch));
      return;
    }
    // Cleared once the file is written, so a second InvokeCommand without a new Initialize does
    // nothing.
    FSelection.clear();
    if (!ModulePath(module)) {
      DeleteFileW(W(batch));
      return;
    }
    const TText program = DirectoryPart(module) + u"\\Quorvex.exe";
    // This string must be a writable buffer, because CreateProcessW may change the command line it
    // is given.
    TText commandLine = u"/FCME /BATCH /DELETEBATCH \"" + batch + u"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    // Both handles are closed at once, because nothing here waits for the started process.
    if (CreateProcessW(W(program), reinterpret_cast<wchar_t*>(commandLine.data()), nullptr, nullptr, FALSE, 0,
                       nullptr, nullptr, &startup, &process)) {
      CloseHandle(process.hThread);
      CloseHandle(process.hProcess);
    } else {
      // The batch file is removed here only when no process was started.
      DeleteFileW(W(batch));
    }
  }

  std::atomic<long> FRefs{1};
  std::vector<TText> FSelection;
  TText FMenuText, FHelpText;
};

class CClassFactory final : public IClassFactory {
 public:
  // Factories are counted in GObjects too, so DllCanUnloadNow keeps the DLL loaded while any
  // factory lives.
  CClassFactory() { ++GObjects; }
  CClassFactory(const CClassFactory&) = delete;
  CClassFactory& operator=(const CClassFactory&) = delete;

  STDMETHODIMP QueryInterface(REFIID AIid, void** AObject) override {
    if (!AObject) return E_POINTER;
    if (IsEqualIID(AIid, IID_IUnknown) || IsEqualIID(AIid, IID_IClassFactory)) {
      *AObject = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *AObject = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++FRefs); }
  STDMETHODIMP_(ULONG) Release() override {
    const long refs = --FRefs;
    if (refs == 0) delete this;
    return static_cast<ULONG>(refs);
  }

  // AObject is cleared first, so every failure path leaves the caller a null pointer.
  STDMETHODIMP CreateInstance(IUnknown* AOuter, REFIID AIid, void** AObject) override {
    if (!AObject) return E_POINTER;
    *AObject = nullptr;
    if (AOuter) return CLASS_E_NOAGGREGATION;
    try {
      // A nothrow new gives null when it cannot allocate, but the constructor can still throw
      // while copying texts; the catch covers that case.
      auto* object = new (std::nothrow) CQuorvexFileContextMenuExt();
      if (!object) return E_OUTOFMEMORY;
      const HRESULT result = object->QueryInterface(AIid, AObject);
      // This drops the creator's reference. If QueryInterface failed, the count reaches zero and
      // the object is deleted here.
      object->Release();
      return result;
    } catch (...) {
      return E_OUTOFMEMORY;
    }
  }
  STDMETHODIMP LockServer(BOOL ALock) override {
    if (ALock)
      ++GLocks;
    else
      --GLocks;
    return S_OK;
  }

 private:
  ~CClassFactory() { --GObjects; }
  std::atomic<long> FRefs{1};
};

// Self-registration: HKEY_CLASSES_ROOT, or HKEY_CURRENT_USER\Software\Classes per user.
HKEY ClassesRoot() { return GPerUser ? HKEY_CURRENT_USER : HKEY_CLASSES_ROOT; }
// In per-user mode every key goes below Software\Classes of HKEY_CURRENT_USER, the per-user
// counterpart of HKEY_CLASSES_ROOT.
TText ClassesKey(const TText& AKey) { return (GPerUser ? TText(u"Software\\Classes\\") : TText()) + AKey; }
TText ClassKey() { return ClassesKey(u"CLSID\\" + T(ClassIdText)); }
TText HandlerKey() { return ClassesKey(u"*\\shellex\\ContextMenuHandlers\\" + T(ClassIdText)); }

// A missing key counts as success, so unregistering, or registering over nothing, does not fail.
LONG DeleteTree(const TText& AKey) {
  const LONG result = RegDeleteTreeW(ClassesRoot(), W(AKey));
  return result == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : result;
}

// Creates or opens the key, then sets the default value and an optional named value; after the
// first error nothing more is set, and that error is returned.
LONG WriteKey(const TText& AKey, const wchar_t* ADefault, const wchar_t* AName = nullptr,
              const wchar_t* AValue = nullptr) {
  HKEY key = nullptr;
  LONG result = RegCreateKeyExW(ClassesRoot(), W(AKey), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
  if (result != ERROR_SUCCESS) return result;
  auto set = [&](const wchar_t* AValueName, const wchar_t* AText) {
    // The byte count includes the terminating null, as REG_SZ expects.
    if (result == ERROR_SUCCESS)
      result = RegSetValueExW(key, AValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(AText),
                              static_cast<DWORD>((std::wcslen(AText) + 1) * sizeof(wchar_t)));
  };
  if (ADefault) set(nullptr, ADefault);
  if (AName) set(AName, AValue);
  RegCloseKey(key);
  return result;
}

using TRegisterForUser = HRESULT(WINAPI*)(ITypeLib*, OLECHAR*, OLECHAR*);
using TUnregisterForUser = HRESULT(WINAPI*)(REFGUID, WORD, WORD, LCID, SYSKIND);

// Looks the function up by name in the already loaded oleaut32 and gives null when the module or
// the function is absent.
FARPROC OleAutProc(const char* AName) {
  const HMODULE oleaut = GetModuleHandleW(L"oleaut32.dll");
  return oleaut ? GetProcAddress(oleaut, AName) : nullptr;
}

HRESULT RegisterTypeLibrary(const TText& AModule) {
  Microsoft::WRL::ComPtr<ITypeLib> library;
  // REGKIND_NONE loads the library without registering it, so registration can then go either per
  // user or machine-wide.
  HRESULT result = LoadTypeLibEx(W(AModule), REGKIND_NONE, &library);
  if (FAILED(result)) return result;
  auto* path = const_cast<OLECHAR*>(W(AModule));
  if (GPerUser) {
    const auto func = reinterpret_cast<TRegisterForUser>(reinterpret_cast<void (*)()>(OleAutProc("RegisterTypeLibForUser")));
    result = func ? func(library.Get(), path, nullptr) : HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
  } else {
    result = RegisterTypeLib(library.Get(), path, nullptr);
  }
  return result;
}

HRESULT UnregisterTypeLibrary(const TText& AModule) {
  Microsoft::WRL::ComPtr<ITypeLib> library;
  HRESULT result = LoadTypeLibEx(W(AModule), REGKIND_NONE, &library);
  if (FAILED(result)) return result;
  TLIBATTR* attributes = nullptr;
  result = library->GetLibAttr(&attributes);
  if (SUCCEEDED(result)) {
    // The attributes are copied before ReleaseTLibAttr frees the structure they came from.
    const TLIBATTR a = *attributes;
    library->ReleaseTLibAttr(attributes);
    BSTR registered = nullptr;
    if (FAILED(QueryPathOfRegTypeLib(a.guid, a.wMajorVerNum, a.wMinorVerNum, a.lcid, &registered))) {
      // Not registered: nothing to remove.
      return S_OK;
    }
    SysFreeString(registered);
    if (GPerUser) {
      const auto func = reinterpret_cast<TUnregisterForUser>(reinterpret_cast<void (*)()>(OleAutProc("UnRegisterTypeLibForUser")));
      result = func ? func(a.guid, a.wMajorVerNum, a.wMinorVerNum, a.lcid, a.syskind)
                    : HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
    } else {
      result = UnRegisterTypeLib(a.guid, a.wMajorVerNum, a.wMinorVerNum, a.lcid, a.syskind);
    }
  }
  return result;
}

HRESULT RegisterServer() {
  TText module;
  if (!ModulePath(module)) return SELFREG_E_CLASS;
  // The old class key is deleted first, so subkeys left by an earlier registration do not survive.
  LONG error = DeleteTree(ClassKey());
  if (error == ERROR_SUCCESS) error = WriteKey(ClassKey(), ClassDescription);
  // Apartment threading tells COM to call the object on the thread that created it, so FSelection
  // is never touched by two threads at once.
  if (error == ERROR_SUCCESS) error = WriteKey(ClassKey() + u"\\InprocServer32", W(module), L"ThreadingModel", L"Apartment");
  // An empty key below *\shellex\ContextMenuHandlers makes the handler apply to files of every
  // type.
  if (error == ERROR_SUCCESS) error = WriteKey(HandlerKey(), nullptr);
  if (error != ERROR_SUCCESS) return HRESULT_FROM_WIN32(error);
  return RegisterTypeLibrary(module);
}

// Both key trees are deleted even when the first deletion fails, and the type library is always
// attempted; a registry error outranks the library's result.
HRESULT UnregisterServer() {
  TText module;
  if (!ModulePath(module)) return SELFREG_E_CLASS;
  LONG error = DeleteTree(ClassKey());
  const LONG handlerError = DeleteTree(HandlerKey());
  if (error == ERROR_SUCCESS) error = handlerError;
  const HRESULT library = UnregisterTypeLibrary(module);
  if (error != ERROR_SUCCESS) return HRESULT_FROM_WIN32(error);
  return library;
}

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE AInstance, DWORD AReason, LPVOID) {
  // Thread notifications stay on: the static runtime's thread-local storage needs them.
  if (AReason == DLL_PROCESS_ATTACH) GModule = AInstance;
  return TRUE;
}

STDAPI DllGetClassObject(REFCLSID AClassId, REFIID AIid, LPVOID* AObject) {
  if (!AObject) return E_POINTER;
  *AObject = nullptr;
  // Only the one class this DLL serves is accepted.
  if (!IsEqualCLSID(AClassId, ClassId)) return CLASS_E_CLASSNOTAVAILABLE;
  auto* factory = new (std::nothrow) CClassFactory();
  if (!factory) return E_OUTOFMEMORY;
  const HRESULT result = factory->QueryInterface(AIid, AObject);
  // This drops the factory's creation reference, so the caller's reference alone keeps it alive.
  factory->Release();
  return result;
}

// Unloading is allowed only with no live objects or factories and no server locks.
STDAPI DllCanUnloadNow() { return GObjects.load() == 0 && GLocks.load() == 0 ? S_OK : S_FALSE; }

STDAPI DllRegisterServer() {
  try {
    return RegisterServer();
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

STDAPI DllUnregisterServer() {
  try {
    return UnregisterServer();
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

STDAPI DllInstall(BOOL AInstall, LPCWSTR ACommandLine) {
  try {
    // "user" in any ASCII case switches the DLL to per-user keys, and it stays that way: nothing
    // here ever sets the flag back.
    if (ACommandLine && SameTextIgnoreCase(T(ACommandLine), u"user")) GPerUser = true;
    if (!AInstall) return UnregisterServer();
    const HRESULT result = RegisterServer();
    // A failed registration runs the unregistration, so no partial set of keys stays behind.
    if (FAILED(result)) UnregisterServer();
    return result;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

}  // extern "C"
