#include "uThreadedEnumFolder.h"

#include "uThreadedEnumFolderWorker.h"

namespace {

bool IsBlank(const std::string& AText) {
  for (const char c : AText)
    if (static_cast<unsigned char>(c) > 32) return false;
  return true;
}

}  // namespace

TThreadedEnumFolder::TThreadedEnumFolder(TNxTaskDispatcher& ADispatcher, TNxFolderReader& AReader)
    : FTaskMonitor(ADispatcher), FReader(AReader) {
  FTaskMonitor.OnTaskMessage = [this](TNxTaskControl&, TNxTaskMessage& AMessage) { TaskMessage(AMessage); };
  FTaskMonitor.OnTaskTerminated = [this](TNxTaskControl&) { TaskTerminated(); };
  // Unread requests (a late Cancel or count) simply die with their messages.
  FTaskMonitor.OnTaskUndeliveredMessage = [](TNxTaskControl&, TNxTaskMessage&) {};
}

TThreadedEnumFolder::~TThreadedEnumFolder() {
  if (!FTask) return;
  FTask->Terminate();
  FTask->WaitFor();
  FTaskMonitor.ProcessMessages();
}

void TThreadedEnumFolder::SetFolder(const std::string& AFolder, bool ARecursive) {
  if (!IsBlank(AFolder)) FFolders.push_back(AFolder);
  FRecursive = ARecursive;
}

void TThreadedEnumFolder::SetFolders(const std::vector<std::string>& AFolders, bool ARecursive) {
  for (const std::string& folder : AFolders)
    if (!IsBlank(folder)) FFolders.push_back(folder);
  FRecursive = ARecursive;
}

void TThreadedEnumFolder::SetList(std::vector<std::string> AValue) { FList = std::move(AValue); }

TNxEnumFolderStart TThreadedEnumFolder::StartOperation(int AWaitMs) {
  if (FTask || FFolders.empty()) return esNotStarted;
  FResult = -1;
  FDone = false;
  auto worker = std::make_shared<TThreadedEnumFolderWorker>(std::move(FFolders), std::move(FList), FRecursive,
                                                            FReader);
  FFolders.clear();
  FList.clear();
  FTask = std::make_unique<TNxTaskControl>(EnumFolderTaskName,
                                           [worker](TNxTaskContext& ATask) { worker->DoEnumFolder(ATask); });
  FTask->MonitorWith(FTaskMonitor);
  if (!FTask->Run()) {
    // No thread to be had: the owner hears of it like of any failed listing.
    FTask.reset();
    FResult = EnumFolderMsg::Failed;
    TaskTerminated();
    return esEnded;
  }
  FTask->WaitFor(AWaitMs);
  // Whatever arrived is delivered now; an ended listing reports its end right here.
  FTaskMonitor.ProcessMessages();
  return FDone ? esEnded : esShowBusyWindow;
}

bool TThreadedEnumFolder::RequestCount() {
  if (!FTask) return false;
  FTask->TrySend({EnumFolderMsg::ReportCount, {}});  // a full channel skips one tick
  return true;
}

void TThreadedEnumFolder::Cancel() {
  if (FTask && !FTask->TrySend({EnumFolderMsg::Cancel, {}})) FTask->Terminate();
}

void TThreadedEnumFolder::TaskMessage(TNxTaskMessage& AMessage) {
  FResult = AMessage.MsgID;
  if (AMessage.MsgID == EnumFolderMsg::Finished) {
    auto* owned = std::get_if<std::unique_ptr<TNxTaskObject>>(&AMessage.Value);
    auto* list = owned ? dynamic_cast<TNxPathList*>(owned->get()) : nullptr;
    if (!list) {
      FResult = EnumFolderMsg::Failed;
      return;
    }
    FList = std::move(list->Items);
    FSizes = std::move(list->Sizes);
    FSizes.resize(FList.size(), -1);
    if (OnCount) OnCount(*this, static_cast<std::int64_t>(FList.size()));
  } else if (AMessage.MsgID == EnumFolderMsg::Count) {
    if (const auto* count = std::get_if<std::int64_t>(&AMessage.Value); count && OnCount) OnCount(*this, *count);
  }
}

void TThreadedEnumFolder::TaskTerminated() {
  // Destroying the control inside its own end report is allowed by the monitor.
  FTask.reset();
  if (FDone) return;
  FDone = true;
  // A task that ended without its verdict (it could not even send one) failed.
  if (FResult != EnumFolderMsg::Finished && FResult != EnumFolderMsg::NothingFound &&
      FResult != EnumFolderMsg::Canceled)
    FResult = EnumFolderMsg::Failed;
  // Only a finished listing leaves paths for the callback to add.
  if (FResult != EnumFolderMsg::Finished) {
    FList.clear();
    FSizes.clear();
  }
  if (FEndCallback) FEndCallback(*this);
  if (OnBusyEnd) OnBusyEnd(*this);
}
