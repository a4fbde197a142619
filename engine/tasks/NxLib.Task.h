#pragma once
// A small task framework: a named task runs on its own thread and talks to its owner
// only through two bounded message channels and a cancellation token; a monitor on the
// owner's (main) thread delivers the task's messages in order, reports its end and hands
// over the messages the task never read. Records and other owner-side objects travel as
// opaque identifiers; objects that change hands travel as owned values.
//
// Threads: a TNxTaskControl, its monitor and the dispatcher belong to the owner's thread
// (create, use and destroy them there); the task's body sees only its TNxTaskContext.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <variant>

// Base of objects that travel inside messages.
class TNxTaskObject {
 public:
  virtual ~TNxTaskObject() = default;
};

// An identifier of an owner-side object; the task never dereferences it.
struct TNxOpaque {
  const void* Ptr = nullptr;
  friend bool operator==(TNxOpaque, TNxOpaque) = default;
};

using TNxTaskValue = std::variant<std::monostate, std::int64_t, double, std::string, TNxOpaque,
                                  std::unique_ptr<TNxTaskObject>, std::shared_ptr<TNxTaskObject>>;

struct TNxTaskMessage {
  std::uint16_t MsgID = 0;
  TNxTaskValue Value;
};

class TNxTaskControl;
class TNxTaskMonitor;
class TNxTaskDispatcher;

// What the running task sees of its side.
class TNxTaskContext {
 public:
  virtual ~TNxTaskContext() = default;
  virtual const std::string& Name() const = 0;
  // To the owner; false when the channel is full, and AMessage then stays untouched so
  // that the caller can retry it. Once the token is signalled the channel takes every
  // message: a task reporting its end must not wait for an owner that is waiting for it.
  virtual bool TrySend(TNxTaskMessage&& AMessage) = 0;
  // To the owner, waiting while the channel is full: for a result that must arrive. The
  // owner drains the channel on its own thread, and once it terminates the task the
  // channel takes everything, so the wait ends.
  void Send(TNxTaskMessage&& AMessage);
  // AMessages in order, as many as the channel takes, under one wake-up of the owner:
  // how many were sent (moved from); the rest stay untouched for a retry.
  virtual std::size_t TrySend(std::span<TNxTaskMessage> AMessages) = 0;
  // From the owner; false when nothing is waiting.
  virtual bool TryReceive(TNxTaskMessage& AMessage) = 0;
  // The cancellation token has been signalled.
  virtual bool Terminated() const = 0;
  enum class TWaitResult { Terminated, Message };
  // Blocks until the token is signalled or a message from the owner is waiting
  // (the token wins when both hold).
  virtual TWaitResult WaitForMessageOrTermination() = 0;
};

using TNxTaskBody = std::function<void(TNxTaskContext&)>;

// Owner side of one task.
class TNxTaskControl {
 public:
  // AChannelCapacity bounds each direction (at least 1).
  TNxTaskControl(std::string AName, TNxTaskBody ABody, std::size_t AChannelCapacity = 1000);
  ~TNxTaskControl();  // terminates and joins a running task
  TNxTaskControl(const TNxTaskControl&) = delete;
  TNxTaskControl& operator=(const TNxTaskControl&) = delete;

  const std::string& Name() const;
  // Puts the task under AMonitor (before Run; later works too).
  void MonitorWith(TNxTaskMonitor& AMonitor);
  // Starts the thread; false when it could not be started or was started before.
  // A body that throws ends its task like one that returns.
  bool Run();
  // To the task; false when the channel is full, or when the task's end has been reported
  // (or, with no monitor, the task has ended): AMessage then stays untouched with the
  // caller. Messages taken after the thread ended are handed over with the unread ones.
  // A caller retrying while full must stop when !Running(): an ended task reads nothing.
  bool TrySend(TNxTaskMessage&& AMessage);
  // Signals the cancellation token.
  void Terminate();
  // Blocks until the task's thread has ended.
  void WaitFor();
  // The same for at most ATimeoutMs; true when the thread has ended (and is joined) or
  // was never started, false when it still runs.
  bool WaitFor(int ATimeoutMs);
  // Started and its thread not yet ended.
  bool Running() const;

  // Shared with the task's thread and the monitor; defined in NxLib.TaskState.h.
  struct TState;

 private:
  std::shared_ptr<TState> FState;
  friend class TNxTaskMonitor;
};

// Delivers, on the owner's thread, the messages of the tasks it watches, in the order
// each task sent them. After a task's last message it hands over, in send order, every
// message sent to the task that the task never read (a message not moved out of by the
// handler is destroyed, which frees an owned object), then reports the task's end and
// stops watching it.
//
// Handlers may call back into the monitor and into any control: send, run a new task,
// call ProcessMessages again, destroy a control (also the one being reported on) or the
// monitor itself. Nothing more is delivered for a destroyed control or by a destroyed
// monitor; a destroyed control's pending messages are destroyed with it.
class TNxTaskMonitor {
 public:
  using TMessageHandler = std::function<void(TNxTaskControl&, TNxTaskMessage&)>;
  using TTerminatedHandler = std::function<void(TNxTaskControl&)>;
  using TUndeliveredHandler = std::function<void(TNxTaskControl&, TNxTaskMessage&)>;

  // Shared with the tasks and the dispatcher's queued wake-ups; defined in NxLib.TaskState.h.
  struct TState;

  // What a dispatcher keeps while a wake-up waits: the monitor may be gone by the time
  // the owner's thread gets to it, and then ProcessMessages does nothing.
  class TWeakRef {
   public:
    TWeakRef() = default;
    explicit TWeakRef(std::weak_ptr<TState> AState) : FState(std::move(AState)) {}
    // Call on the owner's thread.
    void ProcessMessages() const;
    bool Expired() const { return FState.expired(); }

   private:
    std::weak_ptr<TState> FState;
  };

  // ADispatcher must outlive the monitor.
  explicit TNxTaskMonitor(TNxTaskDispatcher& ADispatcher);
  ~TNxTaskMonitor();
  TNxTaskMonitor(const TNxTaskMonitor&) = delete;
  TNxTaskMonitor& operator=(const TNxTaskMonitor&) = delete;

  TMessageHandler OnTaskMessage;
  TTerminatedHandler OnTaskTerminated;
  TUndeliveredHandler OnTaskUndeliveredMessage;

  // Delivers everything pending now, on the calling (owner's) thread. Messages a task
  // sends meanwhile wait for the next wake-up, so a busy task cannot hold the owner here.
  void ProcessMessages();

 private:
  friend class TNxTaskControl;
  std::shared_ptr<TState> FState;
};

// Wakes the owner's thread so that it delivers a monitor's messages. The portable
// dispatcher queues the wake-ups for the thread that drains it; on Windows a
// message-only window receives a posted message instead.
class TNxTaskDispatcher {
 public:
  virtual ~TNxTaskDispatcher() = default;
  // Called from any thread: arrange for AMonitor.ProcessMessages() on the owner's thread.
  // A monitor asks again only after it has delivered, so every wake-up must be kept;
  // false when it could not be arranged, and the monitor then asks again with the next
  // message its tasks send.
  virtual bool Wake(const TNxTaskMonitor::TWeakRef& AMonitor) = 0;
};

// The portable dispatcher: wake-ups queue up until the owner's thread drains them.
class TNxQueueDispatcher final : public TNxTaskDispatcher {
 public:
  TNxQueueDispatcher();
  ~TNxQueueDispatcher() override;
  bool Wake(const TNxTaskMonitor::TWeakRef& AMonitor) override;
  // Delivers every queued wake-up; returns how many there were.
  int ProcessPending();
  // Waits up to ATimeoutMs for a wake-up and delivers all that are queued; false on timeout.
  bool WaitAndProcess(int ATimeoutMs);

 private:
  struct TState;
  std::shared_ptr<TState> FState;
};
