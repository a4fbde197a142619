#include "uHashCalculatorWorker.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "NxLib.DebugOutput.h"
#include "NxLib.Progress.h"

void THashCalculatorWorker::Send(std::uint16_t AMsgID, TNxTaskValue AValue) {
  TNxTaskMessage message{AMsgID, std::move(AValue)};
  while (!FTask.TrySend(std::move(message))) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

bool THashCalculatorWorker::CheckMessages() {
  if (FTask.Terminated()) {
    FTerminated = FCanceled = true;
    return false;
  }
  TNxTaskMessage message;
  if (!FTask.TryReceive(message)) return true;
  if (message.MsgID == HashCalcMsg::Pause) return EnterPausedState();
  if (message.MsgID == HashCalcMsg::Cancel) FCanceled = true;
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
    if (message.MsgID == HashCalcMsg::Cancel) {
      FCanceled = true;
      return true;
    }
  }
}

void THashCalculatorWorker::DoCalc() {
  TNxHashAlgorithmList algorithms;
  std::unique_ptr<TNxTaskObject> held;
  while (!FTerminated) {
    held.reset();  // the previous request, and its stream with it
    FCurrent = nullptr;
    FCanceled = false;

    if (FTask.WaitForMessageOrTermination() == TNxTaskContext::TWaitResult::Terminated) break;
    TNxTaskMessage message;
    if (!FTask.TryReceive(message) || message.MsgID != HashCalcMsg::Calculate) continue;
    auto* owned = std::get_if<std::unique_ptr<TNxTaskObject>>(&message.Value);
    if (!owned || !*owned) continue;
    held = std::move(*owned);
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
    std::int64_t bytesRead = 0;

    Send(HashCalcMsg::Begin, remaining);
    algorithms.SetHashes(request->Hashes());
    progress.SetMax(remaining);

    bool readFailure = false;
    if (remaining > 0) {
      TNxStream& stream = *request->Stream();
      if (request->Offset() > 0) stream.Seek(request->Offset(), soBeginning);
      const bool perChunk = remaining >= HashCalcPerChunkProgressFrom;
      if (request->Options().Contains(rcoPaused) && !EnterPausedState()) break;
      while (remaining > 0 && !FCanceled) {
        if (!CheckMessages() || FCanceled) break;
        if (progress.GetTick() == 0) progress.SetCurrentValue(0);
        const auto want = static_cast<std::int64_t>(std::min<std::uint64_t>(remaining, FBuffer.size()));
        const std::int64_t got = stream.Read(FBuffer.data(), want);
        if (got <= 0) {
          readFailure = true;
          break;
        }
        bytesRead += got;
        remaining -= got;
        for (int i = 0; i < HashCount; ++i)
          if (INxHashAlgorithm* a = algorithms.GetAlgorithm(HashAt(i))) a->HashUpdate(FBuffer.data(), got);
        if (perChunk) progress.SetCurrentValue(bytesRead);
      }
    }
    if (FTerminated) break;

    if (readFailure) {
      Send(HashCalcMsg::Failed, Record());
    } else if (!FCanceled) {
      auto info = std::make_shared<TNxDigestInfo>(request->Info());
      for (int i = 0; i < HashCount; ++i)
        if (INxHashAlgorithm* a = algorithms.GetAlgorithm(HashAt(i))) info->GetList()->Add(a->HashFinalDigest());
      algorithms.Clear();
      Send(HashCalcMsg::Complete, std::shared_ptr<TNxTaskObject>(std::move(info)));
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
