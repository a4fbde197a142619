#pragma once
// An OLE drop target for one control: AAccept says which effect a drag of its data
// would get (DROPEFFECT_NONE refuses it, and nothing is offered while dragging), ADrop
// takes the data. Registered on the control; Revoke before the control goes.

#include <windows.h>

#include <ole2.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class TDropTarget final : public IDropTarget {
 public:
  using TAccept = std::function<DWORD(IDataObject*)>;
  using TDrop = std::function<void(IDataObject*)>;
  // Registered on AWindow (when OLE is initialised on this thread); the caller owns one
  // reference and gives it back with Revoke.
  static TDropTarget* Register(HWND AWindow, TAccept AAccept, TDrop ADrop);
  void Revoke();
  // Of the accepted effects, the one AChoose names for the keys held (MK_SHIFT...), as
  // the keys change during the drag; without it the first of copy, link and move.
  void SetEffectChoice(std::function<DWORD(DWORD AKeys)> AChoose) { FChoose = std::move(AChoose); }
  // The keys and buttons held at the drop (or the latest drag step), for ADrop.
  DWORD Keys() const { return FKeys; }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID AIid, void** AObject) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // IDropTarget
  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* AData, DWORD AKeys, POINTL APoint, DWORD* AEffect) override;
  HRESULT STDMETHODCALLTYPE DragOver(DWORD AKeys, POINTL APoint, DWORD* AEffect) override;
  HRESULT STDMETHODCALLTYPE DragLeave() override;
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* AData, DWORD AKeys, POINTL APoint, DWORD* AEffect) override;

 private:
  TDropTarget(HWND AWindow, TAccept AAccept, TDrop ADrop);
  ~TDropTarget() = default;
  // The effects accepted for AData, within what the source allows.
  DWORD Accepted(IDataObject* AData, DWORD AAllowed) const;
  // One effect of FAccepted for the keys held.
  DWORD Choose(DWORD AKeys, DWORD AAllowed) const;

  LONG FRefs = 1;
  HWND FWindow;
  bool FRegistered = false;
  TAccept FAccept;
  TDrop FDrop;
  std::function<DWORD(DWORD)> FChoose;
  DWORD FAccepted = DROPEFFECT_NONE;  // of the drag under way
  DWORD FKeys = 0;
};

// The text of a data object (CF_UNICODETEXT), if it has one.
std::optional<std::wstring> DataObjectText(IDataObject* AData);
// The files of a data object (CF_HDROP).
std::vector<std::wstring> DataObjectFiles(IDataObject* AData);
