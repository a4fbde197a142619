#pragma once
// The calculator's background loop: waits for a request, reads its stream once in
// fixed chunks feeding every requested algorithm, and answers with numbered messages.
// Pause, resume and cancel are read between chunks; termination is the task's token.

#include <vector>

#include "uHashCalculator.h"

class THashCalculatorWorker {
 public:
  explicit THashCalculatorWorker(TNxTaskContext& ATask) : FTask(ATask) {}
  void DoCalc();

 private:
  // False when the token ended the wait.
  bool CheckMessages();
  bool EnterPausedState();
  void Send(std::uint16_t AMsgID, TNxTaskValue AValue = {});
  TNxOpaque Record() const { return TNxOpaque{FCurrent}; }

  TNxTaskContext& FTask;
  std::vector<std::uint8_t> FBuffer = std::vector<std::uint8_t>(HashCalcChunkSize);  // once per worker
  const void* FCurrent = nullptr;
  bool FCanceled = false;
  bool FTerminated = false;
};
