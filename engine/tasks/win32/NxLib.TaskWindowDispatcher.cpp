// The Win32 dispatcher: one message-only window per dispatcher, one posted message at a
// time; the wake-ups themselves wait in a queue so that a posted message never carries
// a pointer that may be stale by the time it arrives.

#include "NxLib.TaskWindowDispatcher.h"

#include <windows.h>

#include <deque>
#include <mutex>

struct TNxWindowDispatcherState : std::enable_shared_from_this<TNxWindowDispatcherState> {
  std::mutex FLock;
  std::deque<TNxTaskMonitor::TWeakRef> FQueue;
  HWND FWindow = nullptr;  // null once the dispatcher is destroyed
  bool FPosted = false;    // a wake message is on its way
  TNxWindowDispatcher::TPostWake FPost = nullptr;

  void Drain() {
    std::deque<TNxTaskMonitor::TWeakRef> queue;
    {
      std::lock_guard lock(FLock);
      FPosted = false;
      queue.swap(FQueue);
    }
    for (const TNxTaskMonitor::TWeakRef& monitor : queue) monitor.ProcessMessages();
  }
};

namespace {

constexpr UINT WM_QV_TASKWAKE = WM_APP + 1;
constexpr wchar_t DispatcherClassName[] = L"QuorvexTaskDispatcher";

LRESULT CALLBACK DispatcherWindowProc(HWND AWindow, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  if (AMsg == WM_QV_TASKWAKE) {
    auto* state = reinterpret_cast<TNxWindowDispatcherState*>(GetWindowLongPtrW(AWindow, GWLP_USERDATA));
    // Kept alive across the handlers, which may destroy the dispatcher.
    if (state) state->shared_from_this()->Drain();
    return 0;
  }
  return DefWindowProcW(AWindow, AMsg, AWParam, ALParam);
}

// The module this code is linked into, which need not be the program's own.
HINSTANCE ThisModule() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     DispatcherClassName, &module);
  return module;
}

void RegisterDispatcherClass(HINSTANCE AInstance) {
  static const bool registered = [AInstance] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DispatcherWindowProc;
    wc.hInstance = AInstance;
    wc.lpszClassName = DispatcherClassName;
    return RegisterClassExW(&wc) != 0;
  }();
  (void)registered;  // CreateWindowExW reports the failure
}

bool PostWakeMessage(void* AWindow, unsigned AMessage) {
  return PostMessageW(static_cast<HWND>(AWindow), AMessage, 0, 0) != 0;
}

}  // namespace

TNxWindowDispatcher::TNxWindowDispatcher(TPostWake APost) : FState(std::make_shared<TNxWindowDispatcherState>()) {
  FState->FPost = APost ? APost : PostWakeMessage;
  const HINSTANCE instance = ThisModule();
  RegisterDispatcherClass(instance);
  const HWND window =
      CreateWindowExW(0, DispatcherClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
  if (!window) return;
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(FState.get()));
  std::lock_guard lock(FState->FLock);
  FState->FWindow = window;
}

TNxWindowDispatcher::~TNxWindowDispatcher() {
  HWND window;
  {
    std::lock_guard lock(FState->FLock);
    window = FState->FWindow;
    FState->FWindow = nullptr;
  }
  if (!window) return;
  SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  DestroyWindow(window);
}

bool TNxWindowDispatcher::Valid() const {
  std::lock_guard lock(FState->FLock);
  return FState->FWindow != nullptr;
}

bool TNxWindowDispatcher::Wake(const TNxTaskMonitor::TWeakRef& AMonitor) {
  // A post fails when the thread's message queue is full; the owner's thread empties it
  // soon, so a few retries spaced out (never holding the lock the owner drains under)
  // usually get through. If not, the caller asks again with its next message.
  constexpr int Attempts = 20;
  for (int attempt = 0; attempt < Attempts; ++attempt) {
    if (attempt > 0) Sleep(5);
    std::lock_guard lock(FState->FLock);
    if (attempt == 0) FState->FQueue.push_back(AMonitor);
    if (FState->FPosted) return true;
    if (!FState->FWindow) return false;
    FState->FPosted = FState->FPost(FState->FWindow, WM_QV_TASKWAKE);
    if (FState->FPosted) return true;
  }
  return false;
}
