#include "uTaskbarButton.h"

TTaskbarButton::TTaskbarButton() : FCreatedMessage(RegisterWindowMessageW(L"TaskbarButtonCreated")) {}

TTaskbarButton::~TTaskbarButton() {
  if (FList) FList->Release();
}

void TTaskbarButton::ButtonCreated(HWND AWindow) {
  FWindow = AWindow;
  if (FList) return;
  ITaskbarList3* list = nullptr;
  if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                              reinterpret_cast<void**>(&list))))
    return;
  if (FAILED(list->HrInit())) {
    list->Release();
    return;
  }
  FList = list;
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
  if (FList && ATotal > 0)
    FList->SetProgressValue(FWindow, static_cast<ULONGLONG>(ADone), static_cast<ULONGLONG>(ATotal));
}
