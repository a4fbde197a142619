// The context-menu extension on Explorer's thread, under Wine: its translation lookup with
// a "language.info" and a string file at the 16 MiB cap (the lookup runs on every right
// click), and a selection of many files through Initialize and InvokeCommand.
//   menu_bench PATH-OF-QuorvexMenu.dll [--files N] [--repeat N]
// The DLL is copied into a scratch folder without "Quorvex.exe", so the command writes its
// batch file and then, finding no program to start, deletes it again.

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "uMenuTranslation.h"

namespace {

using TClock = std::chrono::steady_clock;

double Millis(TClock::time_point AStart) {
  return std::chrono::duration<double, std::milli>(TClock::now() - AStart).count();
}

double ThreadCpuMillis() {
  FILETIME created, exited, kernel, user;
  if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) return 0;
  auto ticks = [](const FILETIME& T) { return (static_cast<std::uint64_t>(T.dwHighDateTime) << 32) | T.dwLowDateTime; };
  return static_cast<double>(ticks(kernel) + ticks(user)) / 1e4;
}

// Creates or truncates the file with no sharing, and counts a short write as failure as well as a
// failed one.
bool WriteText(const std::wstring& APath, const std::string& AText) {
  const HANDLE file = CreateFileW(APath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(file, AText.data(), static_cast<DWORD>(AText.size()), &written, nullptr) &&
                  written == AText.size();
  CloseHandle(file);
  return ok;
}

// 16 * 1024 * 1024 = 16777216 bytes, the size both translation files are filled up to.
constexpr std::size_t Cap = 16 * 1024 * 1024;

// Appends AMake(0), AMake(1), … and stops at the first line that would take the text past Cap, so
// the result never exceeds Cap unless AText already did. For example, at 16777210 bytes a 10-byte
// line is not added and the text comes back as it is.
template <class F>
std::string FillToCap(std::string AText, F AMake) {
  for (std::size_t i = 0;; ++i) {
    const std::string line = AMake(i);
    if (AText.size() + line.size() > Cap) return AText;
    AText += line;
  }
}

// CF_HDROP as the shell hands it over.
class TDropData final : public IDataObject {
 public:
  // Only a reference is kept: the vector must outlive this object, as paths outlives data in
  // wmain.
  explicit TDropData(const std::vector<std::wstring>& APaths) : FPaths(APaths) {}
  // Hands out this same object for IUnknown and IDataObject, and for nothing else.
  STDMETHODIMP QueryInterface(REFIID AIid, void** AObject) override {
    if (IsEqualIID(AIid, IID_IUnknown) || IsEqualIID(AIid, IID_IDataObject)) {
      *AObject = this;
      return S_OK;
    }
    *AObject = nullptr;
    return E_NOINTERFACE;
  }
  // The counts are constants and nothing is freed on the last Release: the object lives on the
  // stack of wmain, and its lifetime is that scope.
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  // Builds a fresh DROPFILES block on each call: the header, then every path with its terminator,
  // plus 2 spare characters. For paths of 5 and 7 characters that is 2 + 6 + 8 = 16 wchar_t.
  // GMEM_ZEROINIT leaves the spare characters zero, which ends the list with an empty string.
  STDMETHODIMP GetData(FORMATETC* AFormat, STGMEDIUM* AMedium) override {
    if (AFormat->cfFormat != CF_HDROP) return DV_E_FORMATETC;
    std::size_t chars = 2;
    for (const std::wstring& path : FPaths) chars += path.size() + 1;
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + chars * sizeof(wchar_t));
    if (!memory) return E_OUTOFMEMORY;
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    // The file list starts right after the header, and fWide marks it as UTF-16.
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    auto* text = reinterpret_cast<wchar_t*>(drop + 1);
    for (const std::wstring& path : FPaths) {
      std::memcpy(text, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
      text += path.size() + 1;
    }
    GlobalUnlock(memory);
    // With no pUnkForRelease, the receiver owns the HGLOBAL and frees it through ReleaseStgMedium.
    AMedium->tymed = TYMED_HGLOBAL;
    AMedium->hGlobal = memory;
    AMedium->pUnkForRelease = nullptr;
    return S_OK;
  }
  STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  STDMETHODIMP QueryGetData(FORMATETC* AFormat) override { return AFormat->cfFormat == CF_HDROP ? S_OK : DV_E_FORMATETC; }
  STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  STDMETHODIMP DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  const std::vector<std::wstring>& FPaths;
};

}  // namespace

// Options are read in pairs from argv[2]; a trailing option with no value is ignored.
int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: menu_bench PATH-OF-DLL [--files N] [--repeat N]\n");
    return 2;
  }
  int files = 20000, repeat = 3;
  for (int i = 2; i + 1 < argc; ++i) {
    if (std::wcscmp(argv[i], L"--files") == 0) files = _wtoi(argv[++i]);
    if (std::wcscmp(argv[i], L"--repeat") == 0) repeat = _wtoi(argv[++i]);
  }
  wchar_t temp[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH, temp);
  // The process id in the folder name keeps parallel runs apart.
  const std::wstring root = std::wstring(temp) + L"qv-menu-bench-" + std::to_wstring(GetCurrentProcessId());
  CreateDirectoryW(root.c_str(), nullptr);
  // The copy takes the 64-bit file name in a 64-bit build and the 32-bit name otherwise.
  const std::wstring dll = root + L"\\" + (sizeof(void*) == 8 ? L"QuorvexMenu64.dll" : L"QuorvexMenu.dll");
  if (!CopyFileW(argv[1], dll.c_str(), FALSE)) {
    std::fprintf(stderr, "cannot copy the DLL\n");
    return 1;
  }

  // The translation lookup: a folder for the user's interface language, both files at the cap.
  qvmenu::TText locale;
  // The folder beside the DLL copy is named after the locale name of the user's interface
  // language.
  qvmenu::LocaleNameOf(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), locale);
  const std::wstring folder = root + L"\\" + reinterpret_cast<const wchar_t*>(locale.c_str());
  CreateDirectoryW(folder.c_str(), nullptr);
  // The string file is named after the DLL's file name, the part after the last backslash, plus
  // ".lng".
  const std::wstring module = dll.substr(dll.rfind(L'\\') + 1);
  // A "language.info" whose locale list "x0,x1,…" runs up to the cap.
  const std::string bigInfo = FillToCap("LanguageName=X\nAdditionalLocaleIDs=", [](std::size_t i) {
    return "x" + std::to_string(i) + ",";
  });
  // String lines numbered from 101, each with a "%" and a digit from 0 to 9 in its text.
  const std::string bigStrings = FillToCap("", [](std::size_t i) {
    return std::to_string(i + 101) + "=Pr\xC3\xBC" "fsumme %" + std::to_string(i % 10) + " berechnen\n";
  });
  const struct {
    const char* Name;
    const std::string& Info;
    std::string Strings;
  } lookups[] = {
      {"\"language.info\" at the cap", bigInfo, "101=&Pr\xC3\xBC" "fsumme berechnen\n"},
      {"string file at the cap", "LanguageName=X\n", bigStrings},
      {"both at the cap", bigInfo, bigStrings},
  };
  // Each case rewrites both files before its runs, and the best CPU and wall time of the runs is
  // kept.
  for (const auto& l : lookups) {
    WriteText(folder + L"\\language.info", l.Info);
    WriteText(folder + L"\\" + module + L".lng", l.Strings);
    double bestCpu = 1e300, bestWall = 1e300;
    qvmenu::TText menu;
    for (int r = 0; r < repeat; ++r) {
      // The menu text is reset to the English default before each run; "found" is printed only
      // when the lookup changed it.
      menu = u"&Calculate hash with Quorvex";
      qvmenu::TText help = u"Calculate file hash with Quorvex";
      const auto start = TClock::now();
      const double cpu = ThreadCpuMillis();
      qvmenu::LoadTranslation(reinterpret_cast<const char16_t*>(dll.c_str()), menu, help);
      bestCpu = std::min(bestCpu, ThreadCpuMillis() - cpu);
      bestWall = std::min(bestWall, Millis(start));
    }
    std::printf("translation lookup, %s (%s): %.0f ms CPU, %.0f ms wall\n", l.Name,
                menu == u"&Calculate hash with Quorvex" ? "not found" : "found", bestCpu, bestWall);
  }

  // A large selection through the DLL, as Explorer drives it.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const HMODULE library = LoadLibraryW(dll.c_str());
  using TGetClassObject = HRESULT(WINAPI*)(REFCLSID, REFIID, void**);
  const auto getClassObject =
      reinterpret_cast<TGetClassObject>(reinterpret_cast<void (*)()>(GetProcAddress(library, "DllGetClassObject")));
  // The class id asked of the DLL's class factory.
  const CLSID classId = {0xF3A6B218, 0x5D4C, 0x4E97, {0x8B, 0x1A, 0x0C, 0x72, 0xE9, 0xD4, 0xB5, 0x6E}};
  IClassFactory* factory = nullptr;
  if (!getClassObject || FAILED(getClassObject(classId, IID_IClassFactory, reinterpret_cast<void**>(&factory)))) {
    std::fprintf(stderr, "cannot load the extension\n");
    return 1;
  }
  std::vector<std::wstring> paths;
  // Numbers from 100000 up give every name the same length for up to 900000 files.
  for (int i = 0; i < files; ++i)
    paths.push_back(L"C:\\Users\\someone\\Pictures\\Holidays 2026\\IMG_" + std::to_wstring(100000 + i) + L".jpg");
  TDropData data(paths);
  double bestCpu = 1e300, bestWall = 1e300;
  // Each run uses a new instance, and only Initialize and InvokeCommand fall inside the timed
  // span.
  for (int r = 0; r < repeat; ++r) {
    IContextMenu* contextMenu = nullptr;
    factory->CreateInstance(nullptr, IID_IContextMenu, reinterpret_cast<void**>(&contextMenu));
    IShellExtInit* init = nullptr;
    contextMenu->QueryInterface(IID_IShellExtInit, reinterpret_cast<void**>(&init));
    const auto start = TClock::now();
    const double cpu = ThreadCpuMillis();
    const HRESULT initialized = init->Initialize(nullptr, &data, nullptr);
    CMINVOKECOMMANDINFO invoke = {};
    invoke.cbSize = sizeof(invoke);
    // A verb given as MAKEINTRESOURCEA(0) picks the extension's command at offset 0.
    invoke.lpVerb = MAKEINTRESOURCEA(0);
    const HRESULT invoked = contextMenu->InvokeCommand(&invoke);
    bestCpu = std::min(bestCpu, ThreadCpuMillis() - cpu);
    bestWall = std::min(bestWall, Millis(start));
    // A failed call is reported, but its time has already been counted.
    if (initialized != S_OK || invoked != S_OK) std::fprintf(stderr, "Initialize or InvokeCommand failed\n");
    init->Release();
    contextMenu->Release();
  }
  std::printf("Initialize + InvokeCommand, %d files: %.0f ms CPU, %.0f ms wall\n", files, bestCpu, bestWall);
  factory->Release();
  // The library is freed before the DLL copy is deleted, because Windows will not delete the file
  // of a loaded module. Files go before their folders, since RemoveDirectoryW removes only empty
  // folders.
  FreeLibrary(library);
  CoUninitialize();
  DeleteFileW((folder + L"\\language.info").c_str());
  DeleteFileW((folder + L"\\" + module + L".lng").c_str());
  RemoveDirectoryW(folder.c_str());
  DeleteFileW(dll.c_str());
  RemoveDirectoryW(root.c_str());
  return 0;
}
