// Wake-ups kept in a queue for a thread that has no window message loop.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "NxLib.Spin.h"
#include "NxLib.Task.h"

struct TNxQueueDispatcher::TState {
  std::mutex FLock;
  std::condition_variable FQueued;
  std::deque<TNxTaskMonitor::TWeakRef> FQueue;
  std::atomic<bool> FFilled{false};  // FQueue is not empty; written under FLock
};

TNxQueueDispatcher::TNxQueueDispatcher() : FState(std::make_shared<TState>()) {}

TNxQueueDispatcher::~TNxQueueDispatcher() = default;

bool TNxQueueDispatcher::Wake(const TNxTaskMonitor::TWeakRef& AMonitor) {
  {
    std::lock_guard lock(FState->FLock);
    FState->FQueue.push_back(AMonitor);
    FState->FFilled.store(true);
  }
  FState->FQueued.notify_all();
  return true;
}

int TNxQueueDispatcher::ProcessPending() {
  std::deque<TNxTaskMonitor::TWeakRef> queue;
  {
    std::lock_guard lock(FState->FLock);
    queue.swap(FState->FQueue);
    FState->FFilled.store(false);
  }
  // Nothing of the dispatcher is touched from here on: a handler may destroy it.
  for (const TNxTaskMonitor::TWeakRef& monitor : queue) monitor.ProcessMessages();
  return static_cast<int>(queue.size());
}

bool TNxQueueDispatcher::WaitAndProcess(int ATimeoutMs) {
  // A worker's answer often comes within microseconds: look before sleeping.
  constexpr std::int64_t LookNanoseconds = 50'000;
  SpinFor(std::min<std::int64_t>(LookNanoseconds, std::int64_t{ATimeoutMs} * 1'000'000),
          [this] { return FState->FFilled.load(); });
  {
    std::unique_lock lock(FState->FLock);
    if (!FState->FQueued.wait_for(lock, std::chrono::milliseconds(ATimeoutMs),
                                  [this] { return !FState->FQueue.empty(); }))
      return false;
  }
  ProcessPending();
  return true;
}
