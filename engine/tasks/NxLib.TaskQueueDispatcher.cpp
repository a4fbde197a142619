// Wake-ups kept in a queue for a thread that has no window message loop.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "NxLib.Task.h"

struct TNxQueueDispatcher::TState {
  std::mutex FLock;
  std::condition_variable FQueued;
  std::deque<TNxTaskMonitor::TWeakRef> FQueue;
};

TNxQueueDispatcher::TNxQueueDispatcher() : FState(std::make_shared<TState>()) {}

TNxQueueDispatcher::~TNxQueueDispatcher() = default;

bool TNxQueueDispatcher::Wake(const TNxTaskMonitor::TWeakRef& AMonitor) {
  {
    std::lock_guard lock(FState->FLock);
    FState->FQueue.push_back(AMonitor);
  }
  FState->FQueued.notify_all();
  return true;
}

int TNxQueueDispatcher::ProcessPending() {
  std::deque<TNxTaskMonitor::TWeakRef> queue;
  {
    std::lock_guard lock(FState->FLock);
    queue.swap(FState->FQueue);
  }
  // Nothing of the dispatcher is touched from here on: a handler may destroy it.
  for (const TNxTaskMonitor::TWeakRef& monitor : queue) monitor.ProcessMessages();
  return static_cast<int>(queue.size());
}

bool TNxQueueDispatcher::WaitAndProcess(int ATimeoutMs) {
  {
    std::unique_lock lock(FState->FLock);
    if (!FState->FQueued.wait_for(lock, std::chrono::milliseconds(ATimeoutMs),
                                  [this] { return !FState->FQueue.empty(); }))
      return false;
  }
  ProcessPending();
  return true;
}
