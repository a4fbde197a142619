#pragma once
// The state a task shares between its owner, its thread and its monitor, and the state a
// monitor shares with its tasks and with queued wake-ups. Both outlive the objects that
// created them for as long as another thread or a queued wake-up still refers to them.
//
// Locks are never nested: a task's FLock, a monitor's FTasksLock and FWakeLock and the
// dispatcher's own lock are each released before the next one is taken.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "NxLib.Task.h"

struct TNxTaskControl::TState final : TNxTaskContext {
  TState(std::string AName, TNxTaskBody ABody, std::size_t ACapacity);

  const std::string& Name() const override { return FName; }
  bool TrySend(TNxTaskMessage&& AMessage) override;
  std::size_t TrySend(std::span<TNxTaskMessage> AMessages) override;
  bool TryReceive(TNxTaskMessage& AMessage) override;
  bool Terminated() const override { return FTerminated.load(); }
  TWaitResult WaitForMessageOrTermination() override;

  // The thread's whole life: the body, then the end mark and a last wake-up.
  void Execute();
  void WakeMonitor();

  const std::string FName;
  TNxTaskBody FBody;
  const std::size_t FCapacity;

  mutable std::mutex FLock;
  std::condition_variable FInboxChanged;  // a message for the task, or the token
  std::condition_variable FEndedChanged;  // FEnded became true
  std::deque<TNxTaskMessage> FInbox;      // owner to task
  std::atomic<bool> FInboxFilled{false};  // FInbox is not empty; written under FLock
  // Task's thread only: messages taken from FInbox in one go and not yet received. When
  // the body ends they go back in front of FInbox, to be handed over as never read.
  std::deque<TNxTaskMessage> FReceived;
  // FReceived's size for the owner, who counts it against the channel's capacity.
  std::atomic<std::size_t> FReceivedLeft{0};
  std::deque<TNxTaskMessage> FOutbox;     // task to owner
  std::atomic<bool> FTerminated{false};   // written under FLock so that no waiter misses it
  bool FStarted = false;
  bool FEnded = false;
  bool FEndReported = false;
  std::weak_ptr<TNxTaskMonitor::TState> FMonitor;
  TNxTaskControl* FControl = nullptr;  // null once the control is destroyed
  // Counts the changes of FControl and FMonitor (written under FLock): a delivery sees
  // without the lock whether a handler changed either.
  std::atomic<std::uint32_t> FHandlerChanges{0};
  // Owner's thread only: messages taken from FOutbox in one go and not yet delivered. A
  // nested delivery (a handler that processes messages) goes on with them, in order.
  std::deque<TNxTaskMessage> FTaken;

  std::jthread FThread;  // owner's thread only
};

struct TNxTaskMonitor::TState final : std::enable_shared_from_this<TNxTaskMonitor::TState> {
  using TTask = std::shared_ptr<TNxTaskControl::TState>;

  TState(TNxTaskMonitor& AOwner, TNxTaskDispatcher& ADispatcher) : FOwner(&AOwner), FDispatcher(&ADispatcher) {}

  // From any thread; asks the dispatcher only when no wake-up is outstanding.
  void RequestWake();
  void Watch(const TTask& ATask);
  void Unwatch(const TNxTaskControl::TState* ATask);
  std::vector<TTask> Watched() const;

  // Owner's thread. False once a handler has destroyed the monitor.
  bool ProcessMessages();
  bool Deliver(TNxTaskControl::TState& ATask);
  bool ReportEnd(TNxTaskControl::TState& ATask, std::deque<TNxTaskMessage>& AUnread);

  TNxTaskMonitor* FOwner;  // null once the monitor is destroyed; owner's thread only
  // Set when a wake-up was requested and cleared when delivery starts.
  std::atomic<bool> FWakePending{false};
  std::mutex FWakeLock;
  TNxTaskDispatcher* FDispatcher;  // under FWakeLock; null once the monitor is destroyed
  mutable std::mutex FTasksLock;
  std::vector<TTask> FTasks;
};
