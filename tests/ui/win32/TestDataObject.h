/*
 * Builds a reference-counted IDataObject that holds one HGLOBAL block in a single clipboard
 * format: either NUL-terminated UTF-16 text, or a DROPFILES header followed by a wide,
 * double-NUL-terminated list of names. Text and Files allocate and fill the block, then pass it to
 * the private constructor, which takes ownership of it. The object starts with one reference, and
 * the last Release frees the block. GetData hands out a fresh copy on each call, so a receiver
 * frees its own copy while the object keeps the original. DragEffect and DropOn drive an
 * IDropTarget with such an object at point 0,0 with no keys held.
 */
#pragma once
// A data object as a drag source hands it over: CF_UNICODETEXT or CF_HDROP, for
// calling a window's drop target directly.

#include <windows.h>

#include <ole2.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

class TTestDataObject final : public IDataObject {
 public:
  // The size counts the terminating NUL: L"ab" takes (2+1)*2 = 6 bytes with a 2-byte wchar_t, and
  // c_str supplies that NUL.
  static TTestDataObject* Text(const std::wstring& AText) {
    const std::size_t bytes = (AText.size() + 1) * sizeof(wchar_t);
    // GHND memory is moveable and zero-filled, so it must be locked to get a pointer and unlocked
    // afterwards.
    const HGLOBAL memory = GlobalAlloc(GHND, bytes);
    std::memcpy(GlobalLock(memory), AText.c_str(), bytes);
    GlobalUnlock(memory);
    return new TTestDataObject(CF_UNICODETEXT, memory);
  }
  static TTestDataObject* Files(const std::vector<std::wstring>& AFiles) {
    std::wstring names;
    // Each name is followed by a NUL, and one more NUL ends the list. For example, {L"C:\\a",
    // L"C:\\b"} gives "C:\\a\0C:\\b\0\0".
    for (const std::wstring& file : AFiles) names += file + L'\0';
    names += L'\0';
    const std::size_t bytes = sizeof(DROPFILES) + names.size() * sizeof(wchar_t);
    const HGLOBAL memory = GlobalAlloc(GHND, bytes);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    // pFiles is the offset from the start of the header to the list, which begins right after it.
    // pt and fNC stay zero from GHND.
    drop->pFiles = sizeof(DROPFILES);
    // Marks the names as UTF-16, matching how they were written.
    drop->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), names.data(), names.size() * sizeof(wchar_t));
    GlobalUnlock(memory);
    return new TTestDataObject(CF_HDROP, memory);
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID AIid, void** AObject) override {
    if (IsEqualIID(AIid, IID_IUnknown) || IsEqualIID(AIid, IID_IDataObject)) {
      *AObject = this;
      AddRef();
      return S_OK;
    }
    *AObject = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++FRefs; }
  // Returns the count after the decrement. At zero the object deletes itself, and its destructor
  // frees the held block.
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG refs = --FRefs;
    if (refs == 0) delete this;
    return refs;
  }
  // Refuses any format or medium that QueryGetData refuses. Otherwise it copies the whole block as
  // GlobalSize reports it. Because pUnkForRelease is null, the caller owns the copy and frees it.
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* AFormat, STGMEDIUM* AMedium) override {
    if (QueryGetData(AFormat) != S_OK) return DV_E_FORMATETC;
    const SIZE_T size = GlobalSize(FMemory);
    const HGLOBAL copy = GlobalAlloc(GHND, size);
    std::memcpy(GlobalLock(copy), GlobalLock(FMemory), size);
    GlobalUnlock(FMemory);
    GlobalUnlock(copy);
    AMedium->tymed = TYMED_HGLOBAL;
    AMedium->hGlobal = copy;
    AMedium->pUnkForRelease = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* AFormat) override {
    // Matches only its own clipboard format, and only when the requested medium set includes
    // TYMED_HGLOBAL. A null request is refused.
    return AFormat && AFormat->cfFormat == FFormat && (AFormat->tymed & TYMED_HGLOBAL) ? S_OK : DV_E_FORMATETC;
  }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* AOut) override {
    AOut->ptd = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  // Formats cannot be listed, so a target has to ask for a format through QueryGetData or GetData.
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  // Reached only through Text and Files. From here on, the object owns AMemory.
  TTestDataObject(CLIPFORMAT AFormat, HGLOBAL AMemory) : FFormat(AFormat), FMemory(AMemory) {}
  ~TTestDataObject() { GlobalFree(FMemory); }
  // Starts at 1 for the reference the factory's caller holds and must release.
  ULONG FRefs = 1;
  CLIPFORMAT FFormat;
  HGLOBAL FMemory;
};

// What a drag of AData over ATarget is offered (all effects allowed), and what a drop
// of it then gives.
inline DWORD DragEffect(IDropTarget* ATarget, IDataObject* AData) {
  // All three effects are offered. DragEnter narrows the effect to what the target accepts, and
  // DragLeave ends the drag without a drop.
  DWORD effect = DROPEFFECT_COPY | DROPEFFECT_LINK | DROPEFFECT_MOVE;
  ATarget->DragEnter(AData, 0, POINTL{0, 0}, &effect);
  ATarget->DragLeave();
  return effect;
}
inline DWORD DropOn(IDropTarget* ATarget, IDataObject* AData) {
  DWORD effect = DROPEFFECT_COPY | DROPEFFECT_LINK | DROPEFFECT_MOVE;
  ATarget->DragEnter(AData, 0, POINTL{0, 0}, &effect);
  // Reset because DragEnter may have narrowed it, so Drop sees the full offer again. The result is
  // what Drop leaves in effect.
  effect = DROPEFFECT_COPY | DROPEFFECT_LINK | DROPEFFECT_MOVE;
  ATarget->Drop(AData, 0, POINTL{0, 0}, &effect);
  return effect;
}
