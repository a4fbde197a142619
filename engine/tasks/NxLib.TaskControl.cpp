// The owner's side of a task and the task's side of its channels.

#include <algorithm>
#include <chrono>
#include <system_error>
#include <thread>

#include "NxLib.Spin.h"
#include "NxLib.TaskState.h"

TNxTaskControl::TState::TState(std::string AName, TNxTaskBody ABody, std::size_t ACapacity)
    : FName(std::move(AName)), FBody(std::move(ABody)), FCapacity(std::max<std::size_t>(ACapacity, 1)) {}

bool TNxTaskControl::TState::TrySend(TNxTaskMessage&& AMessage) { return TrySend(std::span(&AMessage, 1)) == 1; }

std::size_t TNxTaskControl::TState::TrySend(std::span<TNxTaskMessage> AMessages) {
  std::shared_ptr<TNxTaskMonitor::TState> monitor;
  std::size_t sent = 0;
  {
    // The two threads meet on this lock for the messages of every file: once per batch.
    TNxBriefLock lock(FLock);
    for (TNxTaskMessage& message : AMessages) {
      if (FOutbox.size() >= FCapacity && !FTerminated.load()) break;
      FOutbox.push_back(std::move(message));
      ++sent;
    }
    if (sent > 0) monitor = FMonitor.lock();
  }
  if (monitor) monitor->RequestWake();
  return sent;
}

bool TNxTaskControl::TState::TryReceive(TNxTaskMessage& AMessage) {
  if (FReceived.empty()) {
    // Polled between chunks: an empty inbox is told without taking the owner's lock.
    if (!FInboxFilled.load()) return false;
    // Whatever waits is taken in one go, as the owner takes the outbox: the owner sends
    // on the same lock, and taking each message alone made the threads queue on it.
    TNxBriefLock lock(FLock);
    FReceived.swap(FInbox);
    FInboxFilled.store(false);
    FReceivedLeft.store(FReceived.size());
    if (FReceived.empty()) return false;
  }
  AMessage = std::move(FReceived.front());
  FReceived.pop_front();
  FReceivedLeft.store(FReceived.size());
  return true;
}

void TNxTaskContext::Send(TNxTaskMessage&& AMessage) {
  while (!TrySend(std::move(AMessage))) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TNxTaskContext::TWaitResult TNxTaskControl::TState::WaitForMessageOrTermination() {
  // Between the files of a calculation the next request comes within microseconds.
  constexpr std::int64_t LookNanoseconds = 50'000;
  if (!FReceived.empty()) return FTerminated.load() ? TWaitResult::Terminated : TWaitResult::Message;
  SpinFor(LookNanoseconds, [this] { return FTerminated.load() || FInboxFilled.load(); });
  std::unique_lock lock(FLock);
  FInboxChanged.wait(lock, [this] { return FTerminated.load() || !FInbox.empty(); });
  return FTerminated.load() ? TWaitResult::Terminated : TWaitResult::Message;
}

void TNxTaskControl::TState::Execute() {
  try {
    // The body's captures die here, on the task's thread, before the end is reported.
    TNxTaskBody body = std::move(FBody);
    body(*this);
  } catch (...) {
    // Nobody up this thread could handle it: the task simply ends.
  }
  {
    std::lock_guard lock(FLock);
    FInbox.insert(FInbox.begin(), std::make_move_iterator(FReceived.begin()), std::make_move_iterator(FReceived.end()));
    FReceived.clear();
    FReceivedLeft.store(0);
    FEnded = true;
  }
  FEndedChanged.notify_all();
  WakeMonitor();
}

void TNxTaskControl::TState::WakeMonitor() {
  std::shared_ptr<TNxTaskMonitor::TState> monitor;
  {
    std::lock_guard lock(FLock);
    monitor = FMonitor.lock();
  }
  if (monitor) monitor->RequestWake();
}

TNxTaskControl::TNxTaskControl(std::string AName, TNxTaskBody ABody, std::size_t AChannelCapacity)
    : FState(std::make_shared<TState>(std::move(AName), std::move(ABody), AChannelCapacity)) {
  FState->FControl = this;
}

TNxTaskControl::~TNxTaskControl() {
  Terminate();
  WaitFor();
  std::shared_ptr<TNxTaskMonitor::TState> monitor;
  {
    std::lock_guard lock(FState->FLock);
    FState->FControl = nullptr;
    monitor = FState->FMonitor.lock();
    FState->FMonitor.reset();
    ++FState->FHandlerChanges;
  }
  if (monitor) monitor->Unwatch(FState.get());
}

const std::string& TNxTaskControl::Name() const { return FState->FName; }

void TNxTaskControl::MonitorWith(TNxTaskMonitor& AMonitor) {
  const std::shared_ptr<TNxTaskMonitor::TState> monitor = AMonitor.FState;
  std::shared_ptr<TNxTaskMonitor::TState> previous;
  bool pending;
  {
    std::lock_guard lock(FState->FLock);
    previous = FState->FMonitor.lock();
    FState->FMonitor = monitor;
    ++FState->FHandlerChanges;
    pending = !FState->FOutbox.empty() || !FState->FTaken.empty() || (FState->FEnded && !FState->FEndReported);
  }
  if (previous == monitor) return;
  if (previous) previous->Unwatch(FState.get());
  monitor->Watch(FState);
  if (pending) monitor->RequestWake();
}

bool TNxTaskControl::Run() {
  {
    std::lock_guard lock(FState->FLock);
    if (FState->FStarted) return false;
    FState->FStarted = true;
  }
  try {
    // The destructor joins before it lets go of the state, so the thread may borrow it.
    FState->FThread = std::jthread([state = FState.get()] { state->Execute(); });
    return true;
  } catch (const std::exception&) {  // std::system_error when no thread is to be had, or std::bad_alloc
    std::lock_guard lock(FState->FLock);
    FState->FStarted = false;
    return false;
  }
}

bool TNxTaskControl::TrySend(TNxTaskMessage&& AMessage) {
  {
    TNxBriefLock lock(FState->FLock);
    // Taken until the monitor hands the unread messages over; after that nobody would.
    const bool handedOver = FState->FEndReported || (FState->FEnded && FState->FMonitor.expired());
    if (handedOver || FState->FInbox.size() + FState->FReceivedLeft.load() >= FState->FCapacity) return false;
    FState->FInbox.push_back(std::move(AMessage));
    FState->FInboxFilled.store(true);
  }
  FState->FInboxChanged.notify_all();
  return true;
}

void TNxTaskControl::Terminate() {
  {
    std::lock_guard lock(FState->FLock);
    FState->FTerminated.store(true);
  }
  FState->FInboxChanged.notify_all();
}

void TNxTaskControl::WaitFor() {
  if (FState->FThread.joinable()) FState->FThread.join();
}

bool TNxTaskControl::WaitFor(int ATimeoutMs) {
  {
    std::unique_lock lock(FState->FLock);
    const bool ended = FState->FEndedChanged.wait_for(lock, std::chrono::milliseconds(std::max(ATimeoutMs, 0)),
                                                      [this] { return !FState->FStarted || FState->FEnded; });
    if (!ended) return false;
  }
  WaitFor();
  return true;
}

bool TNxTaskControl::Running() const {
  std::lock_guard lock(FState->FLock);
  return FState->FStarted && !FState->FEnded;
}
