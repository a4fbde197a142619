#pragma once
// The extension under test, as Explorer meets it: a copy of the built DLL in a scratch
// program folder (its path has blanks), loaded for one test and unloaded afterwards,
// with the recording program as "Quorvex.exe" beside it and the temporary folder
// (TMP) moved to a scratch folder of the test's own, so that batch files can be
// counted. Also a minimal IDataObject that serves CF_HDROP as the shell does.

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "TempFiles.h"
#include "WaitUntil.h"
#include "uWideText.h"

inline const CLSID MenuClassId = {0xF3A6B218, 0x5D4C, 0x4E97, {0x8B, 0x1A, 0x0C, 0x72, 0xE9, 0xD4, 0xB5, 0x6E}};
inline constexpr wchar_t MenuClassIdText[] = L"{F3A6B218-5D4C-4E97-8B1A-0C72E9D4B56E}";
// The type library's identifier (shellext/QuorvexMenu.idl).
inline const GUID MenuLibraryId = {0x3C5E9A41, 0x7B2D, 0x4F86, {0x9E, 0x13, 0xA8, 0xD0, 0x4C, 0x6B, 0x2F, 0x71}};
inline constexpr wchar_t MenuLibraryIdText[] = L"{3C5E9A41-7B2D-4F86-9E13-A8D04C6B2F71}";

// This build's file name of the extension.
inline constexpr const wchar_t* MenuDllName = sizeof(void*) == 8 ? L"QuorvexMenu64.dll" : L"QuorvexMenu.dll";

std::wstring Backslashes(std::wstring APath);
std::vector<std::uint8_t> ReadBytes(const std::wstring& APath);
bool WriteBytes(const std::wstring& APath, const std::string& ABytes);
bool Exists(const std::wstring& APath);
std::vector<std::wstring> FileNames(const std::wstring& AFolder);  // plain files only, sorted

// CF_HDROP in a global memory block, wide, as the shell hands it over.
class TDropDataObject final : public IDataObject {
 public:
  enum class TMode { Drop, NoDrop };
  explicit TDropDataObject(std::vector<std::wstring> APaths, TMode AMode = TMode::Drop)
      : FPaths(std::move(APaths)), FMode(AMode) {}
  int GetDataCalls = 0;

  STDMETHODIMP QueryInterface(REFIID AIid, void** AObject) override;
  STDMETHODIMP_(ULONG) AddRef() override { return ++FRefs; }
  STDMETHODIMP_(ULONG) Release() override { return --FRefs; }  // lives on the test's stack
  STDMETHODIMP GetData(FORMATETC* AFormat, STGMEDIUM* AMedium) override;
  STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  STDMETHODIMP QueryGetData(FORMATETC* AFormat) override;
  STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC* AOut) override {
    if (AOut) AOut->ptd = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  STDMETHODIMP DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  std::vector<std::wstring> FPaths;
  TMode FMode;
  ULONG FRefs = 1;
};

using TDllGetClassObject = HRESULT(WINAPI*)(REFCLSID, REFIID, void**);
using TDllFunction = HRESULT(WINAPI*)();
using TDllInstall = HRESULT(WINAPI*)(BOOL, LPCWSTR);

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Program folder (no trailing backslash), the DLL's path there, the test's TMP.
  std::wstring FProgram, FDllPath, FTempFolder;
  HMODULE FDll = nullptr;
  TDllGetClassObject FGetClassObject = nullptr;
  TDllFunction FCanUnloadNow = nullptr, FRegisterServer = nullptr, FUnregisterServer = nullptr;
  TDllInstall FInstall = nullptr;

  void RemoveProgram();  // takes the recording "Quorvex.exe" away
  IContextMenu* NewMenu();
  // Initialize with these paths; the result of Initialize.
  HRESULT InitializeWith(IContextMenu* AMenu, const std::vector<std::wstring>& APaths);
  HRESULT InvokeOffset(IContextMenu* AMenu, WORD AOffset);
  HRESULT InvokeVerbA(IContextMenu* AMenu, const char* AVerb);
  HRESULT InvokeVerbW(IContextMenu* AMenu, const wchar_t* AVerb, const char* AVerbA);
  std::wstring MenuItemText(IContextMenu* AMenu);
  std::wstring HelpTextW(IContextMenu* AMenu);
  std::string HelpTextA(IContextMenu* AMenu);

  // The recording program's record: command line, its own path, its folder; waits up to
  // AWaitMs for it and removes it. Empty when none came.
  std::vector<std::wstring> TakeRecord(DWORD AWaitMs = WaitDeadline.count());

  // A language folder below the program folder with the given files (name, bytes).
  void AddLanguageFile(const std::wstring& AFolder, const std::wstring& AName, const std::string& ABytes);
  // LocaleNameOf (the user's interface language), as the extension computes it.
  static std::wstring UserUiLocaleName();

 private:
  TTempFiles FTemp;
  std::wstring FOldTmp, FOldTemp;
  bool FHadTmp = false, FHadTemp = false;
};
