/*
 * Keeps an ITaskbarList3 made when the shell announces the button, and sends progress state and
 * value for the window given then. Until the list exists, every setter returns at once.
 */
#include "uTaskbarButton.h"

TTaskbarButton::TTaskbarButton() : FCreatedMessage(RegisterWindowMessageW(L"TaskbarButtonCreated")) {}

TTaskbarButton::~TTaskbarButton() = default;

void TTaskbarButton::ButtonCreated(HWND AWindow) {
  FWindow = AWindow;
  // A repeated announcement only updates the window; the list made once is kept.
  if (FList) return;
  ComPtr<ITaskbarList3> list;
  if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&list))) ||
      FAILED(list->HrInit()))
    return;
  FList = std::move(list);
}

void TTaskbarButton::SetState(TTaskbarState AState) {
  if (!FList) return;
  TBPFLAG flag = TBPF_NOPROGRESS;
  switch (AState) {
    case tbsNormal: flag = TBPF_NORMAL; break;
    case tbsPaused: flag = TBPF_PAUSED; break;
    case tbsError: flag = TBPF_ERROR; break;
    case tbsNone: break;
  }
  FList->SetProgressState(FWindow, flag);
}

void TTaskbarButton::SetValue(int ADone, int ATotal) {
  // A zero total is skipped, so no value is sent without a scale.
  if (FList && ATotal > 0)
    FList->SetProgressValue(FWindow, static_cast<ULONGLONG>(ADone), static_cast<ULONGLONG>(ATotal));
}
