#pragma once
// The progress on the window's taskbar button (Windows 7 and later). The button exists
// only once the shell says so ("TaskbarButtonCreated"); before that, and where the shell
// offers no taskbar list (Wine), every call does nothing.

#include <windows.h>

#include <shobjidl.h>

#include "uCalculationRun.h"
#include "uWinOwners.h"

class TTaskbarButton {
 public:
  TTaskbarButton();
  ~TTaskbarButton();
  TTaskbarButton(const TTaskbarButton&) = delete;
  TTaskbarButton& operator=(const TTaskbarButton&) = delete;

  // The message the shell sends when the button (re)appears; ButtonCreated answers it.
  UINT CreatedMessage() const { return FCreatedMessage; }
  void ButtonCreated(HWND AWindow);
  void SetState(TTaskbarState AState);
  void SetValue(int ADone, int ATotal);

 private:
  UINT FCreatedMessage = 0;
  HWND FWindow = nullptr;
  ComPtr<ITaskbarList3> FList;
};
