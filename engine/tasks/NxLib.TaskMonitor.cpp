// Delivery of the tasks' messages on the owner's thread.
//
// Every handler may destroy the control it was given, or the monitor itself, so after
// each call the control is looked up again and the monitor's owner checked; the shared
// states keep the data alive until this frame lets go of them.

#include <algorithm>

#include "NxLib.Spin.h"
#include "NxLib.TaskState.h"

namespace {

TNxTaskControl* ControlOf(TNxTaskControl::TState& ATask) {
  std::lock_guard lock(ATask.FLock);
  return ATask.FControl;
}

}  // namespace

void TNxTaskMonitor::TState::RequestWake() {
  if (FWakePending.exchange(true)) return;
  std::lock_guard lock(FWakeLock);
  // A wake-up that could not be arranged must not leave the flag set: no later message
  // would ask again, and delivery would stall for good.
  if (FDispatcher && !FDispatcher->Wake(TWeakRef(weak_from_this()))) FWakePending.store(false);
}

void TNxTaskMonitor::TState::Watch(const TTask& ATask) {
  std::lock_guard lock(FTasksLock);
  FTasks.push_back(ATask);
}

void TNxTaskMonitor::TState::Unwatch(const TNxTaskControl::TState* ATask) {
  std::lock_guard lock(FTasksLock);
  std::erase_if(FTasks, [ATask](const TTask& t) { return t.get() == ATask; });
}

std::vector<TNxTaskMonitor::TState::TTask> TNxTaskMonitor::TState::Watched() const {
  std::lock_guard lock(FTasksLock);
  return FTasks;
}

bool TNxTaskMonitor::TState::ProcessMessages() {
  // Cleared before looking, so that whatever a task sends from now on asks for a new
  // wake-up; the exchange also makes everything sent before it visible here.
  FWakePending.exchange(false);
  for (const TTask& task : Watched()) {
    if (!Deliver(*task)) return false;
  }
  return true;
}

bool TNxTaskMonitor::TState::Deliver(TNxTaskControl::TState& ATask) {
  TNxTaskControl* control;
  std::uint32_t changes;
  // Under ATask.FLock: false when the control was destroyed, moved to another monitor or
  // finished by a nested call.
  auto stillOurs = [&] {
    control = ATask.FControl;
    changes = ATask.FHandlerChanges.load();
    return control && ATask.FMonitor.lock().get() == this;
  };
  {
    // Whatever the outbox holds is taken in one go: the task's thread sends on the same
    // lock, and taking each message alone made the two threads queue on it for every
    // message. What is sent during this call waits for its own wake-up.
    TNxBriefLock lock(ATask.FLock);
    if (!stillOurs()) return true;
    for (TNxTaskMessage& message : ATask.FOutbox) ATask.FTaken.push_back(std::move(message));
    ATask.FOutbox.clear();
  }
  while (!ATask.FTaken.empty()) {
    if (ATask.FHandlerChanges.load() != changes) {
      std::lock_guard lock(ATask.FLock);
      if (!stillOurs()) return true;
    }
    TNxTaskMessage message = std::move(ATask.FTaken.front());
    ATask.FTaken.pop_front();
    if (FOwner->OnTaskMessage) FOwner->OnTaskMessage(*control, message);
    if (!FOwner) return false;
  }
  std::deque<TNxTaskMessage> unread;
  {
    std::lock_guard lock(ATask.FLock);
    if (!stillOurs()) return true;
    if (!ATask.FOutbox.empty()) return true;  // sent during this call; its own wake-up is queued
    // The thread sends nothing after its end mark: the last message was delivered.
    if (!ATask.FEnded || ATask.FEndReported) return true;
    // From here on the control refuses messages: these are all the task never read.
    ATask.FEndReported = true;
    unread.swap(ATask.FInbox);
    ATask.FMonitor.reset();
    ++ATask.FHandlerChanges;
  }
  return ReportEnd(ATask, unread);
}

bool TNxTaskMonitor::TState::ReportEnd(TNxTaskControl::TState& ATask, std::deque<TNxTaskMessage>& AUnread) {
  Unwatch(&ATask);
  // Handed over before the end is reported, so that the end handler may free the control.
  for (TNxTaskMessage& message : AUnread) {
    TNxTaskControl* control = ControlOf(ATask);
    if (!control) return true;  // what is left dies with AUnread
    if (FOwner->OnTaskUndeliveredMessage) FOwner->OnTaskUndeliveredMessage(*control, message);
    if (!FOwner) return false;
  }
  TNxTaskControl* control = ControlOf(ATask);
  if (control && FOwner->OnTaskTerminated) FOwner->OnTaskTerminated(*control);
  return FOwner != nullptr;
}

void TNxTaskMonitor::TWeakRef::ProcessMessages() const {
  if (const std::shared_ptr<TState> state = FState.lock(); state && state->FOwner) state->ProcessMessages();
}

TNxTaskMonitor::TNxTaskMonitor(TNxTaskDispatcher& ADispatcher) : FState(std::make_shared<TState>(*this, ADispatcher)) {}

TNxTaskMonitor::~TNxTaskMonitor() {
  FState->FOwner = nullptr;
  {
    // Waits for a Wake in progress on another thread: the dispatcher may go next.
    std::lock_guard lock(FState->FWakeLock);
    FState->FDispatcher = nullptr;
  }
  std::vector<TState::TTask> tasks;
  {
    std::lock_guard lock(FState->FTasksLock);
    tasks.swap(FState->FTasks);
  }
  for (const TState::TTask& task : tasks) {
    std::lock_guard lock(task->FLock);
    if (task->FMonitor.lock() == FState) {
      task->FMonitor.reset();
      ++task->FHandlerChanges;
    }
  }
}

void TNxTaskMonitor::ProcessMessages() {
  const std::shared_ptr<TState> state = FState;  // a handler may destroy this monitor
  state->ProcessMessages();
}
