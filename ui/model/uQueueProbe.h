#pragma once
// What the queue's probe-pending records (a long list's, queued before anything was
// looked up) need of the file system, their path type and size, learned on a task of
// its own a batch at a time, in queue order, while the window goes on: the names travel
// to the task as text, the answers come back to the owner's thread, which alone touches
// the records. A batch whose records may have left the queue meanwhile (the queue's
// removal count moved) is dropped and its records are asked for again. Owner's thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "NxLib.Task.h"
#include "uFileHashList.h"

class TQueueProbe {
 public:
  using TProbedEvent = std::function<void(const std::vector<TNxFileHashInfo*>& AMissing)>;

  // Records asked for at a time: large enough that the owner is woken rarely, small
  // enough that the first answers come soon when every look-up costs milliseconds.
  static constexpr std::size_t DefaultBatch = 512;

  TQueueProbe(TNxTaskDispatcher& ADispatcher, TNxFileHashList& AQueue, std::size_t ABatch = DefaultBatch);
  // The task is stopped at its next name and waited for.
  ~TQueueProbe();
  TQueueProbe(const TQueueProbe&) = delete;
  TQueueProbe& operator=(const TQueueProbe&) = delete;

  // Probe-pending records joined the queue: the probe goes on (or starts) from where it was.
  void Wake();
  // A batch is out on the task.
  bool Busy() const { return FOut.has_value(); }

  // After each batch taken into the records, in one statistics update: the records found
  // missing (now "not found" unless the run had a word first), still in the queue.
  TProbedEvent OnProbed;

 private:
  struct TBatch {
    std::vector<TNxFileHashInfo*> Records;
    std::uint64_t Removals = 0;
  };
  void SendBatch();
  void TaskMessage(TNxTaskMessage& AMessage);
  // The next probe-pending record from the cursor on, or none.
  TNxFileHashInfo* NextPending();

  TNxFileHashList& FQueue;
  std::size_t FBatch;
  TNxTaskMonitor FTaskMonitor;
  std::unique_ptr<TNxTaskControl> FTask;
  std::optional<TBatch> FOut;
  // The last record handed out, valid while the queue's removal count is FCursorRemovals.
  TNxFileHashInfo* FCursor = nullptr;
  std::uint64_t FCursorRemovals = 0;
};
