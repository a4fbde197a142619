/*
 * Implements IDropTarget around two callbacks: FAccept judges a dragged data object once on entry,
 * and FDrop takes it on drop. DragEnter stores the effects FAccept allows. DragOver and Drop
 * narrow them to what the source allows and the keys choose. DragLeave and the end of Drop clear
 * them. Revoke unregisters the window, drops the callbacks and gives back the caller's reference.
 * Two helpers read Unicode text and file lists from a data object.
 */
#include "uDropTarget.h"

#include <shellapi.h>

#include "uWin32Ui.h"

TDropTarget::TDropTarget(HWND AWindow, TAccept AAccept, TDrop ADrop)
    : FWindow(AWindow), FAccept(std::move(AAccept)), FDrop(std::move(ADrop)) {}

TDropTarget* TDropTarget::Register(HWND AWindow, TAccept AAccept, TDrop ADrop) {
  auto* target = new TDropTarget(AWindow, std::move(AAccept), std::move(ADrop));
  // A failed registration still returns the object; FRegistered stops Revoke from revoking what
  // was never registered.
  target->FRegistered = SUCCEEDED(RegisterDragDrop(AWindow, target));
  return target;
}

void TDropTarget::Revoke() {
  if (FRegistered) RevokeDragDrop(FWindow);
  FRegistered = false;
  // The callbacks go at once: Accepted and Drop check them, so a call arriving while other
  // references live does nothing.
  FAccept = nullptr;
  FDrop = nullptr;
  Release();
}

HRESULT TDropTarget::QueryInterface(REFIID AIid, void** AObject) {
  if (!AObject) return E_POINTER;
  if (IsEqualIID(AIid, IID_IUnknown) || IsEqualIID(AIid, IID_IDropTarget)) {
    *AObject = static_cast<IDropTarget*>(this);
    AddRef();
    return S_OK;
  }
  *AObject = nullptr;
  return E_NOINTERFACE;
}

ULONG TDropTarget::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&FRefs)); }

ULONG TDropTarget::Release() {
  const LONG refs = InterlockedDecrement(&FRefs);
  // The last reference deletes the object.
  if (refs == 0) delete this;
  return static_cast<ULONG>(refs);
}

DWORD TDropTarget::Accepted(IDataObject* AData, DWORD AAllowed) const {
  // A disabled window refuses every drag.
  if (!AData || !FAccept || !IsWindowEnabled(FWindow)) return DROPEFFECT_NONE;
  // Nothing here may throw into the drag loop.
  try {
    // Masked by what the source allows: accepted COPY|MOVE against allowed MOVE|LINK leaves MOVE.
    return FAccept(AData) & AAllowed;
  } catch (...) {
  }
  return DROPEFFECT_NONE;
}

DWORD TDropTarget::Choose(DWORD AKeys, DWORD AAllowed) const {
  const DWORD effects = FAccepted & AAllowed;
  try {
    // A FChoose answer counts only if it shares a bit with the effects. Example: with COPY|MOVE
    // allowed, asking MOVE gives MOVE, while asking LINK falls to the order below and gives COPY.
    if (FChoose)
      if (const DWORD wanted = FChoose(AKeys); effects & wanted) return wanted;
  } catch (...) {
  }
  // One effect: the first the target names that the source allows.
  for (const DWORD effect : {DROPEFFECT_COPY, DROPEFFECT_LINK, DROPEFFECT_MOVE})
    if (effects & effect) return effect;
  return DROPEFFECT_NONE;
}

HRESULT TDropTarget::DragEnter(IDataObject* AData, DWORD AKeys, POINTL, DWORD* AEffect) {
  if (!AEffect) return E_INVALIDARG;
  FKeys = AKeys;
  // Judged once per drag; DragOver reuses FAccepted.
  FAccepted = Accepted(AData, *AEffect);
  *AEffect = Choose(AKeys, *AEffect);
  return S_OK;
}

HRESULT TDropTarget::DragOver(DWORD AKeys, POINTL, DWORD* AEffect) {
  if (!AEffect) return E_INVALIDARG;
  FKeys = AKeys;
  *AEffect = Choose(AKeys, *AEffect);
  return S_OK;
}

HRESULT TDropTarget::DragLeave() {
  FAccepted = DROPEFFECT_NONE;
  return S_OK;
}

HRESULT TDropTarget::Drop(IDataObject* AData, DWORD AKeys, POINTL, DWORD* AEffect) {
  if (!AEffect) return E_INVALIDARG;
  FKeys = AKeys;
  FAccepted = Accepted(AData, *AEffect);
  *AEffect = Choose(AKeys, *AEffect);
  // Cleared whatever follows, as DragLeave would.
  FAccepted = DROPEFFECT_NONE;
  if (*AEffect == DROPEFFECT_NONE || !FDrop) return S_OK;
  // A drop that fails says why, as a dropped file list does: never an exception into
  // the system's drag loop, never a failure nobody sees.
  bool dropped = false;
  Guarded(FWindow, [&] {
    FDrop(AData);
    dropped = true;
    return LRESULT{0};
  });
  // A failed FDrop reports no effect, so a moving source does not delete its data.
  if (!dropped) *AEffect = DROPEFFECT_NONE;
  return S_OK;
}

std::optional<std::wstring> DataObjectText(IDataObject* AData) {
  FORMATETC format{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  // No text in an HGLOBAL gives nullopt, and so does a block that cannot be locked; a readable
  // block gives its text, which may be empty.
  if (!AData || FAILED(AData->GetData(&format, &medium))) return std::nullopt;
  std::optional<std::wstring> text;
  if (const auto* units = static_cast<const wchar_t*>(GlobalLock(medium.hGlobal))) {
    // Never past the block, terminator or not.
    const std::size_t limit = GlobalSize(medium.hGlobal) / sizeof(wchar_t);
    std::size_t length = 0;
    while (length < limit && units[length] != 0) ++length;
    text.emplace(units, length);
    GlobalUnlock(medium.hGlobal);
  }
  ReleaseStgMedium(&medium);
  return text;
}

std::vector<std::wstring> DataObjectFiles(IDataObject* AData) {
  std::vector<std::wstring> files;
  FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  if (!AData || FAILED(AData->GetData(&format, &medium))) return files;
  if (const auto drop = static_cast<HDROP>(GlobalLock(medium.hGlobal))) {
    // 0xFFFFFFFF asks for the number of files.
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
      // The first call gives the length without the terminator; the buffer gets one unit more, and
      // the resize trims it to the units copied.
      std::wstring file(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
      file.resize(DragQueryFileW(drop, i, file.data(), static_cast<UINT>(file.size())));
      files.push_back(std::move(file));
    }
    GlobalUnlock(medium.hGlobal);
  }
  // Released whether or not the lock worked.
  ReleaseStgMedium(&medium);
  return files;
}
