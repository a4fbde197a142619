#pragma once
// The calculator's background loop: waits for a request, reads its stream once in
// fixed chunks feeding every requested algorithm, and answers with numbered messages.
// Pause, resume and cancel are read between chunks; termination is the task's token.
//
// The chunks flow through two buffers: while the algorithms hash one chunk (spread
// over the cores by a team of helper threads), this thread reads the next one into
// the other buffer. The messages and their order are those of reading and hashing one
// chunk after the other; a chunk read ahead and then not wanted (cancel, stop) is
// dropped unhashed.
//
// Requests the owner sends while one is calculated (CalculateNext) wait here and are
// taken up in order as soon as it ends, each answered as if it had come alone; a
// cancel ends them all.
//
// Over many small files the hand-over between the threads is the cost, so a record read
// in one chunk has its messages delivered together (same messages, same order), and its
// request, with the open file, goes back with its digests' values to be closed by the
// owner (at most what the channel holds is open that way). Nothing the worker allocates
// per file is freed on the other thread.

#include <deque>
#include <memory>
#include <vector>

#include "NxLib.Progress.h"
#include "uHashCalculator.h"
#include "uHashTeam.h"

class THashCalculatorWorker {
 public:
  explicit THashCalculatorWorker(TNxTaskContext& ATask, unsigned AHelpers = TNxHashTeam::DefaultHelpers())
      : FTask(ATask), FTeam(AHelpers) {}
  void DoCalc();

 private:
  // Reads every message that has come; false when the token ended the wait.
  bool CheckMessages();
  // One message read while a record is calculated or paused: a request waits, a cancel
  // ends the record and every request waiting. False for Pause, which the caller handles.
  bool TakeMessage(TNxTaskMessage& AMessage);
  // The next request: one waiting, else the next message that is one; null when the
  // token ended the wait.
  std::unique_ptr<TNxTaskObject> NextRequest();
  bool EnterPausedState();
  // Sends in order; Begin and Progress wait while FHolding, until the next other message.
  void Send(std::uint16_t AMsgID, TNxTaskValue AValue = {});
  TNxOpaque Record() const { return TNxOpaque{FCurrent}; }
  // Reads ARemaining bytes and hashes them with the team's units, until done, canceled
  // or terminated; false when a read fails.
  bool HashStream(TNxStream& AStream, std::int64_t ARemaining, TNxProgress& AProgress, bool APerChunk);

  TNxTaskContext& FTask;
  TNxHashTeam FTeam;
  // Allocated once per worker: the chunk being hashed and the chunk being read.
  std::vector<std::uint8_t> FBuffers[2] = {std::vector<std::uint8_t>(HashCalcChunkSize),
                                           std::vector<std::uint8_t>(HashCalcChunkSize)};
  const void* FCurrent = nullptr;
  // Requests sent behind the current one; the first FCanceledWaiting of them were
  // canceled before they began.
  std::deque<std::unique_ptr<TNxTaskObject>> FWaiting;
  std::size_t FCanceledWaiting = 0;
  bool FCanceled = false;
  bool FTerminated = false;
  // The messages of a record read in one chunk, held back to go with its last one.
  bool FHolding = false;
  std::vector<TNxTaskMessage> FHeld;
};
