#pragma once
// The small busy window shown over its owner while long work runs elsewhere: a message,
// the spinning ring, a status line and Cancel. It runs no message loop of its own: the
// owner is disabled while it shows, and the work closes it when it ends.

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "NxVisualLib.Progress.h"
#include "uWindowBase.h"
#include "uWinOwners.h"

class TCustomBusyForm final : public TWindowBase {
 public:
  // Created hidden, centred on AOwner, with ACaption.
  TCustomBusyForm(HWND AOwner, const std::wstring& ACaption);
  // Closes the window and gives the owner back its input.
  ~TCustomBusyForm();
  TCustomBusyForm(const TCustomBusyForm&) = delete;
  TCustomBusyForm& operator=(const TCustomBusyForm&) = delete;

  void SetMessage(const std::wstring& AMessage, bool ADisplayMarquee, bool AAllowCancel);
  void SetStatus(const std::wstring& AStatus);
  // Shows the window and disables its owner; the owner's earlier state comes back when the
  // window goes.
  void Show();
  // The owner is disabled because of this window alone (no modal dialog of its own is up).
  bool HoldsOwner() const { return FOwnerDisabled; }

  // Cancel, Esc and closing the window: the button disables itself until the work ends.
  std::function<void()> OnCancel;

 private:
  static LRESULT CALLBACK CancelKeyProc(HWND AWindow, UINT AMsg, WPARAM AWParam, LPARAM ALParam, UINT_PTR,
                                        DWORD_PTR AData);
  LRESULT HandleMessage(UINT AMsg, WPARAM AWParam, LPARAM ALParam) override;
  void Layout();
  void Cancel();

  HWND FOwner = nullptr;
  HWND FMessage = nullptr, FStatus = nullptr, FCancel = nullptr;
  TGdiObject<HFONT> FFont;
  int FDpi = 96;
  bool FOwnerHeld = false;      // Show has disabled the owner, or found it disabled
  bool FOwnerDisabled = false;  // ... and it was enabled before
  std::unique_ptr<TNxCircularProgressControl> FRing;
};
