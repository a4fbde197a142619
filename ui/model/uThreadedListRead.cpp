/*
 * Runs one checksum-list parse on a task and brings its outcome back to the owner. ReadList works
 * on the task, loads the records and sends them with the result code as the message identifier.
 * TaskMessage, on the owner's side, moves them into FRecords and FResult, and Ended drops the task
 * control and runs the end callback. Start ignores calls while FTask is set, so a new read can
 * begin only after Ended has run.
 */
#include "uThreadedListRead.h"

namespace {

// The records as they travel to the owner; the message's identifier is the result.
class TListRecords final : public TNxTaskObject {
 public:
  TNxFileHashInfoList Records;
};

void ReadList(TNxTaskContext& ATask, const std::string& AList, const IChecksumFilePtr& AReader,
              const std::string& ABaseFolder) {
  auto records = std::make_unique<TListRecords>();
  const TChecksumFileResult result = LoadUnprobedChecksumRecords(AList, AReader, ABaseFolder, records->Records);
  // A failed load hands over no partial records, so the owner never sees half a list beside an
  // error result.
  if (result != csfrOK) records->Records.clear();
  TNxTaskMessage message{static_cast<std::uint16_t>(result), std::unique_ptr<TNxTaskObject>(std::move(records))};
  ATask.Send(std::move(message));
}

}  // namespace

TThreadedListRead::TThreadedListRead(TNxTaskDispatcher& ADispatcher) : FTaskMonitor(ADispatcher) {
  FTaskMonitor.OnTaskMessage = [this](TNxTaskControl&, TNxTaskMessage& AMessage) { TaskMessage(AMessage); };
  FTaskMonitor.OnTaskTerminated = [this](TNxTaskControl&) { Ended(); };
}

TThreadedListRead::~TThreadedListRead() {
  if (!FTask) return;
  FTask->Terminate();
  FTask->WaitFor();
}

void TThreadedListRead::Start(const std::string& AList, IChecksumFilePtr AReader, const std::string& ABaseFolder) {
  if (FTask) return;
  // Reset before each run so that a task which ends without a records message, or never starts,
  // leaves csfrInternalError and no records.
  FResult = csfrInternalError;
  FRecords.clear();
  FTask = std::make_unique<TNxTaskControl>(
      "ListRead", [AList, reader = std::move(AReader), ABaseFolder](TNxTaskContext& ATask) {
        ReadList(ATask, AList, reader, ABaseFolder);
      });
  FTask->MonitorWith(FTaskMonitor);
  // When no thread can be had, Ended runs inside Start itself, so the end callback fires before
  // Start returns.
  if (!FTask->Run()) Ended();
}

void TThreadedListRead::TaskMessage(TNxTaskMessage& AMessage) {
  auto* owned = std::get_if<std::unique_ptr<TNxTaskObject>>(&AMessage.Value);
  auto* records = owned ? dynamic_cast<TListRecords*>(owned->get()) : nullptr;
  // A message that carries no TListRecords is ignored, and the result set in Start stays.
  if (!records) return;
  FResult = static_cast<TChecksumFileResult>(AMessage.MsgID);
  FRecords = std::move(records->Records);
}

void TThreadedListRead::Ended() {
  // Destroying the control inside its own end report is allowed by the monitor.
  FTask.reset();
  if (FEndCallback) FEndCallback(*this);
}
