#pragma once
// Wakes the owner's thread through its window message loop: a message-only window,
// created on that thread, receives a posted message and delivers the monitors' messages
// from its window procedure. Windows only.

#if defined(_WIN32)

#include <memory>

#include "NxLib.Task.h"

struct TNxWindowDispatcherState;

class TNxWindowDispatcher final : public TNxTaskDispatcher {
 public:
  // Posts AMessage to the window; PostMessageW unless a test stands in for it.
  using TPostWake = bool (*)(void* AWindow, unsigned AMessage);
  // Creates the window on the calling thread, which must then run a message loop.
  explicit TNxWindowDispatcher(TPostWake APost = nullptr);
  // On the same thread; posted wake-ups die with the window.
  ~TNxWindowDispatcher() override;
  TNxWindowDispatcher(const TNxWindowDispatcher&) = delete;
  TNxWindowDispatcher& operator=(const TNxWindowDispatcher&) = delete;

  // False when the window could not be created: wake-ups then go nowhere.
  bool Valid() const;
  bool Wake(const TNxTaskMonitor::TWeakRef& AMonitor) override;

 private:
  std::shared_ptr<TNxWindowDispatcherState> FState;
};

#endif
