#pragma once
// What the tool dialogs' window tests share: an owner window with OLE ready and read-only
// settings, control texts, and a watcher that closes a modal dialog.

#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>
#include <ole2.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "NxLib.CmdLineSwitches.h"
#include "WaitUntil.h"
#include "win32/WindowText.h"

class ToolDialogs : public testing::Test {
 protected:
  ToolDialogs() {
    SetArgumentsSource([] { return std::vector<std::string>{"ui_window_tests", "/READONLY"}; });
    OleInitialize(nullptr);
    Owner = CreateWindowExW(0, WC_STATICW, L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 700, 500, nullptr,
                            nullptr, GetModuleHandleW(nullptr), nullptr);
  }
  ~ToolDialogs() override {
    DestroyWindow(Owner);
    OleUninitialize();
    SetArgumentsSource(nullptr);
  }
  HWND Owner = nullptr;
};

// A watcher that finds the first dialog with ACaption and acts on it from its own thread
// (by default: Cancel); Found tells whether there was one. StopWatching ends the watch
// early, for a test that expects no such dialog once what could show it is over.
class TDialogCloser {
 public:
  explicit TDialogCloser(std::wstring ACaption, std::function<void(HWND)> AAction = nullptr)
      : FCaption(std::move(ACaption)), FAction(std::move(AAction)) {
    FThread = std::thread([this] {
      HWND dialog = nullptr;
      // Visible only once its initialisation is over: text set earlier would be overwritten.
      if (!WaitUntil([&] {
            dialog = FindWindowW(L"#32770", FCaption.c_str());
            return (dialog && IsWindowVisible(dialog)) || FStop;
          }) ||
          !dialog || !IsWindowVisible(dialog))
        return;
      FFound = true;
      if (FAction)
        FAction(dialog);
      else
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
  }
  bool Found() {
    if (FThread.joinable()) FThread.join();
    return FFound;
  }
  bool StopWatching() {
    FStop = true;
    return Found();
  }
  ~TDialogCloser() {
    if (FThread.joinable()) FThread.join();
  }

 private:
  std::wstring FCaption;
  std::function<void(HWND)> FAction;
  std::atomic<bool> FFound{false}, FStop{false};
  std::thread FThread;
};

// Closes the main form and takes the quit message its end posts.
inline void CloseMainForm(HWND AForm) {
  SendMessageW(AForm, WM_CLOSE, 0, 0);
  bool quit = false;
  EXPECT_TRUE(WaitUntil([&] { return quit; }, [&](int AMaxMs) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min(AMaxMs, 50)), QS_ALLINPUT);
    for (MSG msg; !quit && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);)
      if (msg.message == WM_QUIT)
        quit = true;
      else
        DispatchMessageW(&msg);
  })) << "the main form's end posted no quit message";
}
