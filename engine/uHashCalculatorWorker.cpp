#include "uHashCalculatorWorker.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "NxLib.DebugOutput.h"
#include "NxLib.Progress.h"

void THashCalculatorWorker::Send(std::uint16_t AMsgID, TNxTaskValue AValue) {
  FHeld.push_back({AMsgID, std::move(AValue)});
  if (FHolding && (AMsgID == HashCalcMsg::Begin || AMsgID == HashCalcMsg::Progress)) return;
  // Whatever comes next goes with what was held, in the order sent.
  FHolding = false;
  for (std::span<TNxTaskMessage> rest(FHeld); !rest.empty();) {
    const std::size_t sent = FTask.TrySend(rest);
    if (sent == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    rest = rest.subspan(sent);
  }
  FHeld.clear();
}

bool THashCalculatorWorker::TakeMessage(TNxTaskMessage& AMessage) {
  switch (AMessage.MsgID) {
    case HashCalcMsg::Calculate:
      if (auto* owned = std::get_if<std::unique_ptr<TNxTaskObject>>(&AMessage.Value); owned && *owned)
        FWaiting.push_back(std::move(*owned));
      return true;
    case HashCalcMsg::Cancel:
      FCanceled = true;
      FCanceledWaiting = FWaiting.size();
      return true;
    case HashCalcMsg::Pause: return false;
    default: return true;
  }
}

bool THashCalculatorWorker::CheckMessages() {
  if (FTask.Terminated()) {
    FTerminated = FCanceled = true;
    return false;
  }
  TNxTaskMessage message;
  while (FTask.TryReceive(message))
    if (!TakeMessage(message) && !EnterPausedState()) return false;
  return true;
}

bool THashCalculatorWorker::EnterPausedState() {
  Send(HashCalcMsg::Paused, Record());
  for (;;) {
    if (FTask.WaitForMessageOrTermination() == TNxTaskContext::TWaitResult::Terminated) {
      FTerminated = FCanceled = true;
      return false;
    }
    TNxTaskMessage message;
    if (!FTask.TryReceive(message)) continue;
    if (message.MsgID == HashCalcMsg::Resume) {
      Send(HashCalcMsg::Resumed, Record());
      return true;
    }
    TakeMessage(message);
    if (FCanceled) return true;
  }
}

std::unique_ptr<TNxTaskObject> THashCalculatorWorker::NextRequest() {
  if (!FWaiting.empty()) {
    std::unique_ptr<TNxTaskObject> request = std::move(FWaiting.front());
    FWaiting.pop_front();
    return request;
  }
  for (;;) {
    if (FTask.WaitForMessageOrTermination() == TNxTaskContext::TWaitResult::Terminated) return nullptr;
    TNxTaskMessage message;
    // Between records a cancel or pause has nothing to act on.
    if (!FTask.TryReceive(message) || message.MsgID != HashCalcMsg::Calculate) continue;
    auto* owned = std::get_if<std::unique_ptr<TNxTaskObject>>(&message.Value);
    if (owned && *owned) return std::move(*owned);
  }
}

bool THashCalculatorWorker::HashStream(TNxStream& AStream, std::int64_t ARemaining, TNxProgress& AProgress,
                                       bool APerChunk) {
  std::int64_t hashed = 0;
  int current = 0;
  std::int64_t ahead = 0;  // bytes of the next chunk already in the other buffer, or the failed read's result
  bool haveAhead = false;
  const auto chunkFor = [](std::int64_t ARest) {
    return ARest < 0 ? std::int64_t{HashCalcChunkSize}
                     : static_cast<std::int64_t>(std::min<std::uint64_t>(ARest, HashCalcChunkSize));
  };
  // An unknown size (below 0) reads until the stream ends.
  const bool toTheEnd = ARemaining < 0;
  while ((toTheEnd || ARemaining > 0) && !FCanceled) {
    if (!CheckMessages() || FCanceled) break;
    if (AProgress.GetTick() == 0) AProgress.SetCurrentValue(0);  // the 0 % mark, once
    const std::int64_t got = haveAhead ? ahead : AStream.Read(FBuffers[current].data(), chunkFor(ARemaining));
    if (got <= 0) return toTheEnd;
    if (!toTheEnd) ARemaining -= got;
    const int next = current ^ 1;
    haveAhead = false;
    FTeam.Run(FBuffers[current].data(), static_cast<std::size_t>(got), [&] {
      if (ARemaining == 0) return;
      ahead = AStream.Read(FBuffers[next].data(), chunkFor(ARemaining));
      haveAhead = true;
    });
    current = next;
    hashed += got;
    if (APerChunk) AProgress.SetCurrentValue(hashed);
  }
  return true;
}

void THashCalculatorWorker::DoCalc() {
  TNxHashAlgorithmList algorithms;
  std::unique_ptr<TNxTaskObject> held;
  while (!FTerminated) {
    held.reset();  // the previous request, and its stream with it
    FCurrent = nullptr;
    FCanceled = false;

    if (FTask.Terminated()) break;
    held = NextRequest();
    if (!held) break;
    const bool canceledBefore = FCanceledWaiting > 0;
    if (canceledBefore) --FCanceledWaiting;
    auto* request = dynamic_cast<TNxHashRequest*>(held.get());
    if (!request) continue;

    FCurrent = request->Info();
    std::int64_t remaining = request->Size();
    if (request->Hashes().Empty()) {
      Send(HashCalcMsg::Failed, Record());
      continue;
    }

    TNxProgress progress(0, 100);
    progress.OnProgress = [this](TNxProgress&, double APercent) { Send(HashCalcMsg::Progress, APercent); };
    progress.SetCeiling(1000);
    progress.SetFloor(500);
    progress.Reset();

    // A file read in one chunk is over in microseconds: its first messages go with its
    // last, so that the owner is woken once per file and not once per message.
    FHolding = remaining >= 0 && remaining <= static_cast<std::int64_t>(HashCalcChunkSize);
    Send(HashCalcMsg::Begin, remaining);
    if (canceledBefore) {  // canceled with the record before it
      Send(HashCalcMsg::Canceled, Record());
      continue;
    }
    // The same selection as the record before keeps its units and the team's assignment.
    if (algorithms.SetHashes(request->Hashes())) {
      std::vector<INxHashLanes*> units;
      for (const INxHashLanesPtr& unit : algorithms.Units()) units.push_back(unit.get());
      FTeam.SetUnits(std::move(units));
    }
    progress.SetMax(remaining);

    bool readFailure = false;
    if (remaining != 0) {
      TNxStream& stream = *request->Stream();
      // Hashing from the wrong place would report the wrong bytes as the block's digests.
      const bool positioned =
          request->Offset() <= 0 || stream.Seek(request->Offset(), soBeginning) == request->Offset();
      const bool perChunk = remaining >= HashCalcPerChunkProgressFrom;
      if (request->Options().Contains(rcoPaused) && !EnterPausedState()) break;
      readFailure = !positioned || !HashStream(stream, remaining, progress, perChunk);
    }
    if (FTerminated) break;

    if (readFailure) {
      Send(HashCalcMsg::Failed, Record());
    } else if (!FCanceled) {
      // The digest objects are made, and the file closed, on the owner's thread.
      algorithms.HashFinal(request->Values());
      Send(HashCalcMsg::Complete, std::move(held));
    } else {
      Send(HashCalcMsg::Canceled, Record());
    }
  }
  if (FCurrent)
    Send(HashCalcMsg::EndingWithRecord, Record());
  else
    Send(HashCalcMsg::EndingIdle);
  OutputDebugLine("About to finish HashCalculatorWorker proc.");
}
