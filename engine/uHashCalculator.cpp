/*
 * Runs file hashing through one background task and keeps the owner-side state of the record being
 * hashed plus those queued behind it. A request opens its stream on the owner's thread, is sent to
 * the worker, and comes back as a message. HandleMessage turns that message into a record status
 * and an event. FinishRecord moves FCurrentFile to the next queued record, which only works
 * because the worker answers in send order. FStopping and FCanceling gate new requests until the
 * worker's end has been handled. Text hashing runs synchronously, separate from the worker.
 */
#include "uHashCalculator.h"

#include <algorithm>

#include "NxLib.NT.FileSystem.h"
#include "uCommonUtils.h"
#include "uHashCalculatorWorker.h"

// --- algorithm set ----------------------------------------------------------------------

bool TNxHashAlgorithmList::SetHashes(TNxHashes AHashes) {
  if (!FUnits.empty() && AHashes == FHashes) {
    // A unit is reset after its final digests; one left in the middle (a cancel, a
    // failed read) is started again here.
    for (const INxHashLanesPtr& unit : FUnits) unit->HashInit();
    return false;
  }
  Clear();
  // Algorithms that can share lanes are grouped into one unit; each unit is started before it is
  // used.
  for (TNxHashes group : HashLaneGroups(AHashes)) {
    FUnits.push_back(CreateHashLanes(group));
    FUnits.back()->HashInit();
  }
  FHashes = AHashes;
  return true;
}

void TNxHashAlgorithmList::HashUpdate(const void* ABuffer, std::size_t ASize) {
  for (const INxHashLanesPtr& unit : FUnits) unit->HashUpdate(ABuffer, ASize);
}

void TNxHashAlgorithmList::HashFinal(TNxDigestValues& AValues) {
  for (const INxHashLanesPtr& unit : FUnits) unit->HashFinal(AValues);
}

void TNxHashAlgorithmList::Clear() {
  FUnits.clear();
  FHashes = {};
}

// --- request ----------------------------------------------------------------------------

TNxHashRequest::TNxHashRequest(TNxHashes AHashes, TNxFileHashInfo* AInfo)
    : FInfo(AInfo),
      FHashes(AHashes),
      FOffset(AInfo->Offset()),
      FSize(AInfo->BlockSize() > 0 ? AInfo->BlockSize() : AInfo->FileSize()) {
  // The guard lives for the whole constructor, so the open and every size lookup by name happen
  // under it.
  TNxWow64RedirectionGuard redirection;
  const std::string& name = AInfo->FileName();
  const bool sizeKnown = FSize > 0;
  if (AInfo->FilePathType() == pthNT) {
    // The non-directory option is added only when no size came from the record.
    const std::uint32_t options = NT_FILE_SYNCHRONOUS_IO_NONALERT | (sizeKnown ? 0 : NT_FILE_NON_DIRECTORY_FILE);
    FStream = std::make_unique<TNxNTFileStream>(name, NT_SYNCHRONIZE | NT_FILE_READ_DATA,
                                                NT_FILE_SHARE_READ | NT_FILE_SHARE_WRITE, options);
  } else {
    FStream = std::make_unique<TNxFileStream>(name, fmOpenRead | fmShareDenyNone);
  }
  FStreamHandle = FStream->Handle();
  const bool opened = IsOpen();
  // A failed open marks the record at once, and FSize -1 means the size is unknown.
  if (!opened) {
    AInfo->SetStatus(fhsErrorCannotOpenFile);
    FSize = -1;
  }
  if (!sizeKnown || !opened) {
    // When the size was unknown or the open failed, a positive size reported by the stream at open
    // replaces it.
    const std::int64_t streamSize = FStream->SizeWhenOpened();
    if (streamSize > 0) {
      FSize = streamSize;
    } else if (opened && !sizeKnown) {
      // Devices and volumes may tell their size only by name. An ordinary file's size
      // came from the open stream: no second look up of the name per file.
      std::int64_t size = -1;
      switch (AInfo->FilePathType()) {
        case pthDos:
          size = FileSizeByName(name);
          if (size < 0 && !DiskGeometrySizeByName(name, size)) size = -1;
          break;
        case pthNT:
          size = NtFileSize(name);
          if (size < 0 && !NtDiskGeometrySize(name, size)) size = -1;
          break;
        case pthUnknown: break;
      }
      FSize = size;
    }
  }
  // The size found is written back as the file size only when the record had none and asks for no
  // block.
  if (AInfo->FileSize() < 0 && AInfo->BlockSize() <= 0 && FSize >= 0) AInfo->SetFileSize(FSize);
  // A start without a length means "from there to the end of the file". An offset past
  // the end keeps the whole size, so the read falls short and the record fails.
  if (AInfo->BlockSize() <= 0 && FOffset > 0 && FSize >= FOffset) FSize -= FOffset;
}

// --- calculator -------------------------------------------------------------------------

TNxHashCalculator::TNxHashCalculator(TNxTaskDispatcher& ADispatcher) : FCalculatorMonitor(ADispatcher) {
  // The worker's messages and its end reach the owner's thread through the monitor and are routed
  // to HandleMessage and HandleTerminated.
  FCalculatorMonitor.OnTaskMessage = [this](TNxTaskControl& ATask, TNxTaskMessage& AMessage) {
    HandleMessage(ATask, AMessage);
  };
  FCalculatorMonitor.OnTaskTerminated = [this](TNxTaskControl& ATask) { HandleTerminated(ATask); };
  // Requests the worker never read are freed with the message.
  FCalculatorMonitor.OnTaskUndeliveredMessage = [](TNxTaskControl&, TNxTaskMessage&) {};
}

TNxHashCalculator::~TNxHashCalculator() {
  // Tells the worker to end, waits for it and delivers its pending messages before the task
  // control is released.
  StopCalculator(true);
  FCalculatorTask.reset();
}

bool TNxHashCalculator::Send(TNxTaskMessage&& AMessage) {
  if (!FCalculatorTask) return false;
  // A full channel empties as the worker reads; an ended worker reads nothing more.
  while (!FCalculatorTask->TrySend(std::move(AMessage)))
    if (!FCalculatorTask->Running()) return false;
  return true;
}

void TNxHashCalculator::StartCalculator() {
  if (FCalculatorTask) return;
  auto task = std::make_unique<TNxTaskControl>("HashCalcThread", [](TNxTaskContext& ATask) {
    THashCalculatorWorker worker(ATask);
    worker.DoCalc();
  });
  // The monitor is attached before Run, so the worker's first messages have somewhere to go.
  task->MonitorWith(FCalculatorMonitor);
  // If Run fails, the task is dropped and FCalculatorTask stays null, which callers check.
  if (!task->Run()) return;
  FCalculatorTask = std::move(task);
  if (OnCalculatorStarted) OnCalculatorStarted(*this);
}

void TNxHashCalculator::StopCalculator(bool AWait) {
  if (!FCalculatorTask) return;
  // FStopping makes CalculateFile and CalculateNext refuse new work until HandleTerminated clears
  // it.
  FStopping = true;
  FCalculatorTask->Terminate();
  // A record in progress gets FCanceling, which blocks CalculateNext and another
  // CancelCalculation.
  if (FCurrentFile) FCanceling = true;
  if (AWait && FCalculatorTask) FCalculatorTask->WaitFor();
  // Without AWait the worker's end arrives later through the monitor; OnCalculatorStopped fires
  // either way.
  FCalculatorMonitor.ProcessMessages();
  if (OnCalculatorStopped) OnCalculatorStopped(*this);
}

std::unique_ptr<TNxHashRequest> TNxHashCalculator::OpenRequest(TNxFileHashInfo* AFileInfo, TNxHashes ARequestHashes,
                                                                TNxCalculateFunctionReturn& ADenied) {
  // Digests of the requested set are cleared before anything can fail.
  AFileInfo->ClearDigests(ARequestHashes);
  // An empty request set falls back to the hashes the record itself asks for.
  const TNxHashes hashes = ARequestHashes.Empty() ? AFileInfo->RequestHashes() : ARequestHashes;
  ADenied = cfrNotSent;
  if (hashes.Empty()) return nullptr;
  auto request = CreateRequest(hashes, AFileInfo);
  // Past this point the only failure is a stream that did not open.
  ADenied = cfrError;
  if (!request->IsOpen()) return nullptr;
  return request;
}

TNxCalculateFunctionReturn TNxHashCalculator::CalculateFile(TNxFileHashInfo* AFileInfo, TNxHashes ARequestHashes,
                                                             TNxCalculateOptions AOptions) {
  // One record at a time here; CalculateNext is the way to queue more.
  if (!AFileInfo || FCurrentFile) return cfrNotSent;
  // A worker told to end may already be past reading its channel: a request sent now
  // could vanish with it, leaving its record in progress for good.
  if (FStopping) return cfrCalculatorError;
  TNxCalculateFunctionReturn denied;
  auto request = OpenRequest(AFileInfo, ARequestHashes, denied);
  if (!request) return denied;
  request->SetOptions(AOptions);
  // The request is opened before the worker is started, so a file that cannot be opened never
  // starts a worker.
  StartCalculator();
  if (!FCalculatorTask) return cfrCalculatorError;
  if (!Send({HashCalcMsg::Calculate, std::unique_ptr<TNxTaskObject>(std::move(request))})) return cfrCalculatorError;
  // FCurrentFile is set only after the send succeeds, so a failed send leaves the calculator idle.
  FCurrentFile = AFileInfo;
  FCanceling = false;
  return cfrOK;
}

TNxCalculateFunctionReturn TNxHashCalculator::CalculateNext(TNxFileHashInfo* AFileInfo, TNxHashes ARequestHashes) {
  if (!FCurrentFile) return CalculateFile(AFileInfo, ARequestHashes);
  // The duplicate check is a linear scan over at most MostQueuedFiles entries.
  if (!AFileInfo || FCanceling || IsPaused() || FQueued.size() >= MostQueuedFiles || AFileInfo == FCurrentFile ||
      std::find(FQueued.begin(), FQueued.end(), AFileInfo) != FQueued.end())
    return cfrNotSent;
  if (FStopping || !FCalculatorTask) return cfrCalculatorError;
  TNxCalculateFunctionReturn denied;
  auto request = OpenRequest(AFileInfo, ARequestHashes, denied);
  if (!request) return denied;
  if (!Send({HashCalcMsg::Calculate, std::unique_ptr<TNxTaskObject>(std::move(request))})) return cfrCalculatorError;
  // FQueued keeps send order, which FinishRecord relies on to know which record the worker moves
  // to next.
  FQueued.push_back(AFileInfo);
  return cfrOK;
}

void TNxHashCalculator::CancelCalculation() {
  // Between records there is nothing to skip; a flag set now would swallow the next skip.
  if (!FCalculatorTask || !FCurrentFile || FCanceling) return;
  Send({HashCalcMsg::Cancel, {}});
  FCanceling = true;
}

void TNxHashCalculator::PauseCalculation() {
  // IsPaused follows the current record's status, which changes only when the worker's Paused or
  // Resumed reply is handled.
  if (!IsPaused()) Send({HashCalcMsg::Pause, {}});
}

void TNxHashCalculator::ResumeCalculation() {
  if (IsPaused()) Send({HashCalcMsg::Resume, {}});
}

bool TNxHashCalculator::GetCurrentFileInfo(TNxFileHashInfo*& AFileInfo) const {
  if (!FCurrentFile) return false;
  AFileInfo = FCurrentFile;
  return true;
}

void TNxHashCalculator::FinishRecord(TNxFileHashInfo* AInfo, TFileHashStatus AOtherwise) {
  // The worker answers in the order of the requests: the next one sent is calculated now.
  if (FQueued.empty()) {
    FCurrentFile = nullptr;
    FCanceling = false;  // a cancel ends every record sent before it
  } else {
    FCurrentFile = FQueued.front();
    FQueued.pop_front();
  }
  AInfo->SetQueued(false);
  // Any digest values make the record complete whatever AOtherwise says, so a canceled record that
  // already holds values still ends complete.
  AInfo->SetStatus(AInfo->HasDigestValues() ? fhsComplete : AOtherwise);
}

void TNxHashCalculator::FinishAllStopping() {
  // Each FinishRecord moves FCurrentFile to the queue front or to null, so the loop ends. Current
  // A with B and C queued ends A, then B, then C, each reported once.
  while (TNxFileHashInfo* info = FCurrentFile) {
    FinishRecord(info, fhsCanceled);
    if (OnCalculatorStopping) OnCalculatorStopping(*this, *info);
  }
}

namespace {
TNxFileHashInfo* RecordOf(const TNxTaskMessage& AMessage) {
  // The record travels as an opaque pointer; null when the message carries some other kind of
  // value.
  const auto* opaque = std::get_if<TNxOpaque>(&AMessage.Value);
  return opaque ? static_cast<TNxFileHashInfo*>(const_cast<void*>(opaque->Ptr)) : nullptr;
}
}  // namespace

void TNxHashCalculator::HandleMessage(TNxTaskControl&, TNxTaskMessage& AMessage) {
  switch (AMessage.MsgID) {
    case HashCalcMsg::Progress:
      // Progress is raised only for a current record whose Data() is set.
      if (FCurrentFile && FCurrentFile->Data() && OnCalculationProgress)
        OnCalculationProgress(*this, *FCurrentFile, std::get<double>(AMessage.Value));
      break;
    case HashCalcMsg::Begin:
      if (FCurrentFile && OnCalculationBegin)
        OnCalculationBegin(*this, *FCurrentFile, std::get<std::int64_t>(AMessage.Value));
      break;
    case HashCalcMsg::EndingIdle: FinishAllStopping(); break;
    case HashCalcMsg::EndingWithRecord:
      if (TNxFileHashInfo* info = RecordOf(AMessage)) {
        FinishRecord(info, fhsCanceled);
        if (OnCalculatorStopping) OnCalculatorStopping(*this, *info);
      }
      FinishAllStopping();  // requests sent behind it that the worker never took up
      break;
    case HashCalcMsg::Paused:
      if (TNxFileHashInfo* info = RecordOf(AMessage)) {
        info->SetStatus(fhsPaused);
        if (OnCalculationPaused) OnCalculationPaused(*this);
      }
      break;
    case HashCalcMsg::Resumed:
      if (TNxFileHashInfo* info = RecordOf(AMessage)) {
        info->SetStatus(fhsInProgress);
        if (OnCalculationResumed) OnCalculationResumed(*this, *info);
      }
      break;
    case HashCalcMsg::Complete: {
      // The request comes back with its values; it is freed, and its file closed, with the message.
      const auto* owned = std::get_if<std::unique_ptr<TNxTaskObject>>(&AMessage.Value);
      auto* request = owned ? dynamic_cast<TNxHashRequest*>(owned->get()) : nullptr;
      if (!request) break;
      TNxFileHashInfo* info = request->Info();
      // The digests are copied before FinishRecord, so its HasDigestValues check sees them and the
      // record ends complete.
      for (TNxHash h : request->Values().Hashes()) info->SetDigest(request->Values().Digest(h));
      FinishRecord(info, fhsComplete);
      if (OnCalculationComplete) OnCalculationComplete(*this, *info);
      break;
    }
    case HashCalcMsg::Canceled:
    case HashCalcMsg::Failed:
      if (TNxFileHashInfo* info = RecordOf(AMessage)) {
        FinishRecord(info, AMessage.MsgID == HashCalcMsg::Canceled ? fhsCanceled : fhsErrorCannotOpenFile);
        if (OnCalculationError) OnCalculationError(*this, *info);
      }
      break;
    default: break;
  }
}

void TNxHashCalculator::HandleTerminated(TNxTaskControl& ATask) {
  // An end notice from a task other than the current one is ignored.
  if (FCalculatorTask.get() != &ATask) return;
  // The task is released before the records are ended, so IsRunning is already false inside
  // OnCalculatorStopping handlers.
  FCalculatorTask.reset();
  FStopping = false;
  // A worker that ended without its closing message (it threw) still owes the records an end.
  FinishAllStopping();
}

// --- text hashing -------------------------------------------------------------------------

bool TNxHashCalculator::HashString(const TNxBytes& AData, TNxHashes AHashes, const INxDigestList& AResults) {
  if (AHashes.Empty() || !AResults) return false;
  // Members are visited in ordinal order, each on a fresh object on the best path, so results are
  // added in that order as upper-case hex.
  for (TNxHash h : AHashes) {
    INxHashAlgorithmPtr algo = CreateHashAlgorithm(h);
    algo->HashInit();
    algo->HashUpdate(AData.data(), AData.size());
    AResults->Add(h, algo->HashFinalStr(dotHexUpperCase), dotHexUpperCase);
  }
  return true;
}

bool TNxHashCalculator::HashAnsiString(std::string_view AData, TNxHashes AHashes, const INxDigestList& AResults) {
  return HashString(TNxBytes(AData.begin(), AData.end()), AHashes, AResults);
}

bool TNxHashCalculator::HashString(std::u16string_view AText, TNxHashes AHashes, const INxDigestList& AResults) {
  TNxBytes bytes;
  bytes.reserve(AText.size() * 2);
  for (char16_t u : AText) {
    // Low byte first: 'A' (0x0041) becomes 41 00.
    bytes.push_back(static_cast<std::uint8_t>(u));
    bytes.push_back(static_cast<std::uint8_t>(u >> 8));
  }
  return HashString(bytes, AHashes, AResults);
}

bool TNxHashCalculator::HashString(std::string_view AText, TTextEncoding AEncoding, TNxHashes AHashes,
                                   const INxDigestList& AResults) {
  return HashString(EncodeText(AText, AEncoding), AHashes, AResults);
}

bool TNxHashCalculator::HashString(std::u32string_view ACodePoints, bool ABigEndian, TNxHashes AHashes,
                                   const INxDigestList& AResults) {
  TNxBytes bytes(ACodePoints.size() * 4);
  for (std::size_t i = 0; i < ACodePoints.size(); ++i) {
    const auto cp = static_cast<std::uint32_t>(ACodePoints[i]);
    // U+1F600 is stored as 00 01 F6 00 big-endian or 00 F6 01 00 little-endian.
    if (ABigEndian)
      StoreBE(bytes.data() + 4 * i, cp);
    else
      StoreLE(bytes.data() + 4 * i, cp);
  }
  return HashString(bytes, AHashes, AResults);
}
