/*
 * Learns the path types and sizes of probe-pending records away from the owner's thread. SendBatch
 * walks the queue from a cursor and collects up to FBatch pending records. It sends only their
 * names to ProbeNames, which resolves each one on the task and returns three vectors in the same
 * order. TaskMessage, back on the owner's thread, checks the batch against the queue's removal
 * count, writes the answers into records still pending and sends the next batch. A new batch goes
 * out only once FOut is empty.
 */
#include "uQueueProbe.h"

#include <string>

#include "uCommonUtils.h"

namespace {

class TProbeNames final : public TNxTaskObject {
 public:
  std::vector<std::string> Names;
};

// Beside each name asked: its path type, size and full name (empty when it is the name asked).
class TProbeAnswers final : public TNxTaskObject {
 public:
  std::vector<TPathType> Types;
  std::vector<std::int64_t> Sizes;
  std::vector<std::string> FullNames;
};

void ProbeNames(TNxTaskContext& ATask) {
  TNxTaskMessage message;
  while (ATask.WaitForMessageOrTermination() == TNxTaskContext::TWaitResult::Message) {
    while (ATask.TryReceive(message)) {
      auto* owned = std::get_if<std::unique_ptr<TNxTaskObject>>(&message.Value);
      const auto* asked = owned ? dynamic_cast<const TProbeNames*>(owned->get()) : nullptr;
      if (!asked) continue;
      auto answers = std::make_unique<TProbeAnswers>();
      answers->Types.reserve(asked->Names.size());
      answers->Sizes.reserve(asked->Names.size());
      answers->FullNames.reserve(asked->Names.size());
      for (const std::string& name : asked->Names) {
        // Checked before each name, so a stop waits for at most one look-up.
        if (ATask.Terminated()) return;
        std::string fullName;
        std::int64_t size = -1;
        answers->Types.push_back(ResolvePath(name, true, fullName, size));
        answers->Sizes.push_back(size);
        // An answer equal to the name asked travels as empty, and the owner reads it back as the
        // record's own FileName.
        answers->FullNames.push_back(fullName == name ? std::string() : std::move(fullName));
      }
      TNxTaskMessage answer{0, std::unique_ptr<TNxTaskObject>(std::move(answers))};
      ATask.Send(std::move(answer));
    }
  }
}

}  // namespace

TQueueProbe::TQueueProbe(TNxTaskDispatcher& ADispatcher, TNxFileHashList& AQueue, std::size_t ABatch)
    : FQueue(AQueue), FBatch(ABatch > 0 ? ABatch : 1), FTaskMonitor(ADispatcher) {
  FTaskMonitor.OnTaskMessage = [this](TNxTaskControl&, TNxTaskMessage& AMessage) { TaskMessage(AMessage); };
  FTaskMonitor.OnTaskTerminated = [this](TNxTaskControl&) {
    // Only a task that could not go on ends early: the next batch starts another.
    FTask.reset();
    FOut.reset();
  };
}

TQueueProbe::~TQueueProbe() {
  if (!FTask) return;
  FTask->Terminate();
  FTask->WaitFor();
}

void TQueueProbe::Wake() {
  if (!Busy()) SendBatch();
}

void TQueueProbe::SendBatch() {
  TBatch batch;
  auto names = std::make_unique<TProbeNames>();
  // The cursor is followed only while no record has left since it was set; otherwise the walk
  // restarts at the first record. Every record visited becomes the cursor, pending or not, so the
  // next batch starts after the last one looked at.
  TNxFileHashInfo* r = FCursor && FQueue.Removals() == FCursorRemovals ? FCursor->NextFile() : FQueue.FirstFile();
  for (; r && batch.Records.size() < FBatch; r = r->NextFile()) {
    FCursor = r;
    if (!r->ProbePending()) continue;
    batch.Records.push_back(r);
    names->Names.push_back(r->FileName());
  }
  FCursorRemovals = batch.Removals = FQueue.Removals();
  // With nothing pending, no task is started. The cursor stays on the last record, so a later Wake
  // resumes after it.
  if (batch.Records.empty()) return;
  if (!FTask) {
    FTask = std::make_unique<TNxTaskControl>("QueueProbe", ProbeNames, 2);
    FTask->MonitorWith(FTaskMonitor);
    if (!FTask->Run()) {
      FTask.reset();
      return;
    }
  }
  if (!FTask->TrySend({0, std::unique_ptr<TNxTaskObject>(std::move(names))})) return;
  FOut = std::move(batch);
}

void TQueueProbe::TaskMessage(TNxTaskMessage& AMessage) {
  auto* owned = std::get_if<std::unique_ptr<TNxTaskObject>>(&AMessage.Value);
  const auto* answers = owned ? dynamic_cast<const TProbeAnswers*>(owned->get()) : nullptr;
  if (!answers || !FOut) return;
  // The batch is taken out before any check, so every path leaves Busy false and the SendBatch
  // calls below can send again.
  const TBatch batch = std::move(*FOut);
  FOut.reset();
  if (FQueue.Removals() != batch.Removals || answers->Types.size() != batch.Records.size()) {
    // Some record of the batch may be gone: every one still pending is asked for again.
    FCursor = nullptr;
    SendBatch();
    return;
  }
  std::vector<TNxFileHashInfo*> missing;
  {
    TNxFileHashList::TStatisticsUpdate update(FQueue);
    for (std::size_t i = 0; i < batch.Records.size(); ++i) {
      TNxFileHashInfo* record = batch.Records[i];
      // A record that stopped being pending meanwhile keeps its state and is not reported.
      if (!record->ProbePending()) continue;
      const std::string& fullName = answers->FullNames[i].empty() ? record->FileName() : answers->FullNames[i];
      record->TakeProbe(answers->Types[i], fullName, answers->Sizes[i]);
      if (record->FilePathType() == pthUnknown) missing.push_back(record);
    }
  }
  if (OnProbed) OnProbed(missing);
  SendBatch();
}
