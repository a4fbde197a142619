/*
 * Runs a hash calculation over the file list one item at a time and keeps the view, buttons,
 * status line and taskbar in step with it. CalculateClick prepares the list and calls
 * CalculateNext, which walks the queue from the last item, wrapping once to the front, and hands
 * the first openable item to the calculator. The calculator's events record the finished item in
 * FLastFile and post a message whose handler, CalculateNextPosted, continues the walk; its stop
 * event ends the run in FinishRun. FCurrentFile is the item being hashed; FWalkPending,
 * FCalculatorPause and FCalculatorTemporaryStop carry a pending walk, a pause for the next item
 * and a stop only for removal across these calls.
 */
#include "uCalculationRun.h"

#include <algorithm>
#include <utility>

#include "NxLib.Locale.NLS.h"
#include "uTextIds.h"
#include "uVerificationSummary.h"

namespace {

// False for a null AInfo, so an empty current or last file never counts as removed.
bool Contains(const std::vector<TNxFileHashInfo*>& AItems, const TNxFileHashInfo* AInfo) {
  return AInfo && std::find(AItems.begin(), AItems.end(), AInfo) != AItems.end();
}

// Unopenable items in a row handled in one go before the rest waits for the next posted
// message, so that a long chain of them never holds the window.
constexpr int OpenFailuresPerStep = 64;

}  // namespace

TCalculationRun::TCalculationRun(TNxFileHashList& AFiles, TNxHashCalculator& ACalculator, ICalculationView& AView,
                                 ITaskbarProgress& ATaskbar, const TNlsManager& ATexts)
    : FFiles(AFiles), FCalculator(ACalculator), FView(AView), FTaskbar(ATaskbar), FTexts(ATexts) {
  BindCalculatorEvents();
}

// The handlers capture this, so they are cleared before the run goes away.
TCalculationRun::~TCalculationRun() {
  FCalculator.OnCalculatorStarted = nullptr;
  FCalculator.OnCalculatorStopped = nullptr;
  FCalculator.OnCalculationProgress = nullptr;
  FCalculator.OnCalculationPaused = nullptr;
  FCalculator.OnCalculationResumed = nullptr;
  FCalculator.OnCalculatorStopping = nullptr;
  FCalculator.OnCalculationError = nullptr;
  FCalculator.OnCalculationComplete = nullptr;
}

void TCalculationRun::SetSelectedHashes(TNxHashes AHashes) {
  FSelectedHashes = AHashes;
  // While running, the buttons belong to the run; only idle buttons show the new choice.
  if (!FCalculator.IsRunning()) ShowIdleButtons();
}

bool TCalculationRun::CalculateAllowed() const { return !FSelectedHashes.Empty() && FFiles.Count() > 0; }

void TCalculationRun::ShowButtons(const TRunButtons& AButtons) {
  FButtons = AButtons;
  FView.ShowButtons(FButtons);
}

void TCalculationRun::ShowIdleButtons() {
  TRunButtons idle;
  idle.CalculateEnabled = CalculateAllowed();
  ShowButtons(idle);
}

void TCalculationRun::QueueChanged() {
  FRunSummary.clear();
  // A stopping calculator already counts as idle for the buttons.
  if (!FCalculator.IsRunning() || FCalculator.IsStopping()) ShowIdleButtons();
  UpdateStatus();
}

// --- the life cycle ------------------------------------------------------------------------

void TCalculationRun::CalculateClick() {
  if (FWalkPending && !FCalculator.IsRunning()) {  // Stop while only unopenable items were met
    FWalkPending = false;
    FinishRun();
    return;
  }
  // A click during a run is Stop, waiting for the worker to end.
  if (FCalculator.IsRunning() && !FCalculator.IsStopping()) {
    FCalculator.StopCalculator(true);
    return;
  }
  // A stop without waiting may still be ending: finish it, then start afresh.
  if (FCalculator.IsStopping()) FCalculator.StopCalculator(true);
  StartCalculation();
}

void TCalculationRun::StartCalculation() {
  if (FCalculator.IsRunning() || FSelectedHashes.Empty()) return;
  FFiles.PrepareForCalculation(FSelectedHashes, false);
  CalculateNext(nullptr);
}

// The walk starts after AAfter. If it reaches the end without starting an item, it wraps once to
// the first queued item, so items before AAfter are reached too. Starting from nullptr counts as
// already wrapped.
void TCalculationRun::CalculateNext(TNxFileHashInfo* AAfter) {
  TNxHashes request;
  TNxFileHashInfo* next = AAfter ? FFiles.NextQueuedFile(AAfter, FSelectedHashes, request, false)
                                 : FFiles.FirstQueuedFile(FSelectedHashes, request, false);
  bool wrapped = AAfter == nullptr;
  bool started = false;
  for (int failures = 0;;) {
    if (!next && !wrapped) {
      wrapped = true;
      next = FFiles.FirstQueuedFile(FSelectedHashes, request, false);
    }
    if (!next) break;
    const TNxCalculateFunctionReturn result = CalculateItem(next, request);
    if (result == cfrOK) {
      started = true;
      break;
    }
    // Any answer other than OK or error ends the walk with the item still queued.
    if (result != cfrError) break;
    // It cannot be opened: it is done with, as an error, and the walk goes on.
    next->SetQueued(false);
    FView.RepaintItem(*next);
    // After 64 unopenable items in a row, the walk continues from the posted message. FWalkPending
    // lets CalculateNextPosted resume it even while the calculator is not running.
    if (++failures == OpenFailuresPerStep) {
      FWalkPending = true;
      if (!FCalculator.IsRunning()) ShowRunningButtons();
      UpdateStatus();
      FView.PostCalculateNext();
      return;
    }
    next = FFiles.NextQueuedFile(next, FSelectedHashes, request, false);
  }
  if (started) return;
  if (FCalculator.IsRunning()) {
    // The calculator's stop event ends the run.
    if (!FCalculator.IsCalculating() && !FCalculator.IsStopping()) FCalculator.StopCalculator(false);
  } else {
    // Nothing could be opened, so the calculator never started: the run ends here.
    FCalculatorTemporaryStop = false;
    FinishRun();
  }
}

TNxCalculateFunctionReturn TCalculationRun::CalculateItem(TNxFileHashInfo* AInfo, TNxHashes AHashes) {
  // One item at a time: a busy calculator leaves AInfo queued and FCurrentFile unchanged.
  if (FCalculator.IsCalculating()) return cfrNotSent;
  FCurrentFileProgress = 0;
  FCurrentFile = AInfo;
  FLastFile = nullptr;
  // The item's hashes come from the walk's request, else the item's own request, else the run's
  // selection.
  const TNxHashes hashes = !AHashes.Empty()                  ? AHashes
                           : !AInfo->RequestHashes().Empty() ? AInfo->RequestHashes()
                                                             : FSelectedHashes;
  // A pause asked for between items is applied as the next item starts.
  const TNxCalculateOptions options = FCalculatorPause ? TNxCalculateOptions{rcoPaused} : TNxCalculateOptions{};
  const TNxCalculateFunctionReturn result = FCalculator.CalculateFile(AInfo, hashes, options);
  // A failed item becomes FLastFile, so the next walk resumes after it.
  if (result != cfrOK) {
    FLastFile = AInfo;
    FCurrentFile = nullptr;
    return result;
  }
  AInfo->SetStatus(fhsInProgress);
  FView.RepaintItem(*AInfo);
  FView.ItemStarted(*AInfo);
  ShowRunningButtons();
  UpdateStatus();
  return result;
}

void TCalculationRun::ShowRunningButtons() {
  ShowButtons({.Running = true,
               .CalculateEnabled = true,
               .PauseEnabled = true,
               .SkipEnabled = true,
               .SpinnerVisible = true,
               .AlgorithmsEnabled = false});
}

void TCalculationRun::CalculateNextPosted() {
  // The pending flag is read and cleared together, so each posted message resumes a walk at most
  // once. While the calculator stops or is still hashing, the message only drops it.
  const bool walking = std::exchange(FWalkPending, false);
  if ((walking || FCalculator.IsRunning()) && !FCalculator.IsStopping() && !FCalculator.IsCalculating())
    CalculateNext(FLastFile);
}

void TCalculationRun::StopAndWait() {
  // Dropped first so that no posted message resumes the walk after the stop.
  FWalkPending = false;
  FCalculator.StopCalculator(true);
}

// --- pause, resume, skip -----------------------------------------------------------------

void TCalculationRun::PauseClick() {
  // Resume when the button says so, pause while hashing, else keep FCalculatorPause so that
  // CalculateItem starts the next item paused.
  if (FButtons.PauseShowsResume)
    FCalculator.ResumeCalculation();
  else if (FCalculator.IsCalculating())
    FCalculator.PauseCalculation();
  else
    FCalculatorPause = true;
}

void TCalculationRun::SkipClick() {
  if (!FCalculator.IsCalculating()) return;
  FCalculator.CancelCalculation();
  TRunButtons buttons = FButtons;
  buttons.SkipEnabled = false;  // until the next item starts
  ShowButtons(buttons);
}

void TCalculationRun::SkipItems(const std::vector<TNxFileHashInfo*>& AItems) {
  for (TNxFileHashInfo* item : AItems) {
    // The item in progress is cancelled through the calculator; queued items are dequeued and
    // marked canceled; others are left as they are.
    if (item == FCurrentFile && FCalculator.IsCalculating()) {
      SkipClick();
    } else if (item->Queued()) {
      item->SetQueued(false);
      item->SetStatus(fhsCanceled);
    }
  }
  UpdateStatus();
  FView.RepaintAll();
}

// --- removing ----------------------------------------------------------------------------

bool TCalculationRun::StopForRemoval(const std::vector<TNxFileHashInfo*>& AItems) {
  if (!Contains(AItems, FCurrentFile) || !FCalculator.IsRunning()) return false;
  if (FCalculator.IsPaused()) FCalculatorPause = true;  // the next item starts paused
  // Marks the stop as one for removal, so FinishRun skips the summary and RemoveItems starts
  // again.
  FCalculatorTemporaryStop = true;
  FCalculator.StopCalculator(true);
  return true;
}

void TCalculationRun::DeleteItems(const std::vector<TNxFileHashInfo*>& AItems) {
  // Pointers into the removed records are cleared before the list deletes them.
  if (Contains(AItems, FLastFile)) FLastFile = nullptr;
  if (Contains(AItems, FCurrentFile)) FCurrentFile = nullptr;
  FView.ItemsRemoving(AItems, false);
  FFiles.Delete(AItems);
}

void TCalculationRun::RemoveItems(const std::vector<TNxFileHashInfo*>& AItems) {
  if (AItems.empty()) return;
  FRunSummary.clear();
  // Any record may still be named by a message of a stopping worker: finish that first.
  if (FCalculator.IsStopping()) FCalculator.StopCalculator(true);
  const bool removedCurrent = StopForRemoval(AItems);
  DeleteItems(AItems);
  // After a stop for removal the run restarts from the queue's front. Otherwise a running
  // calculator goes on after FLastFile, or stops once the list is empty.
  if (removedCurrent) {
    StartCalculation();
  } else if (FCalculator.IsRunning()) {
    FCalculatorTemporaryStop = false;
    if (FFiles.Count() == 0)
      FCalculator.StopCalculator(true);
    else if (!FCalculator.IsCalculating())
      CalculateNext(FLastFile);
  }
  if (!FCalculator.IsRunning()) ShowIdleButtons();
  UpdateStatus();
}

void TCalculationRun::RemoveAll() {
  FRunSummary.clear();
  FWalkPending = false;
  // Stops and waits before the list is cleared, as RemoveItems does, so no worker message names a
  // deleted record.
  FCalculator.StopCalculator(true);
  FCurrentFile = FLastFile = nullptr;
  FView.ItemsRemoving({}, true);
  FFiles.Clear();
  // A pause kept for the next item goes with the list.
  FCalculatorPause = false;
  ShowIdleButtons();
  UpdateStatus();
}

void TCalculationRun::ItemsCleared(const std::vector<TNxFileHashInfo*>& AItems) {
  const bool hadSummary = !FRunSummary.empty();
  FRunSummary.clear();
  // With nothing being hashed, only a summary that was shown needs the status redrawn.
  if (!FCalculator.IsCalculating()) {
    if (hadSummary) UpdateStatus();
    return;
  }
  // During hashing, cleared items go back in the queue, except the one in progress.
  for (TNxFileHashInfo* item : AItems)
    if (item != FCurrentFile) item->SetQueued(true);
  UpdateStatus();
}

// --- status and taskbar ------------------------------------------------------------------

std::string TCalculationRun::StatusText() const {
  // Paused text or remaining count while an item is hashed, then the last run's summary, then the
  // file count.
  if (FCurrentFile && FCalculator.IsCalculating()) {
    if (FCalculator.IsPaused()) return FTexts.GetString(StrPaused);
    return FTexts.GetFormattedString(StrCalculatingRemaining, {FFiles.QueuedCount()});
  }
  if (!FRunSummary.empty()) return FRunSummary;
  return FTexts.GetFormattedString(StrFileCount, {FFiles.Count()});
}

void TCalculationRun::UpdateStatus() {
  FView.ShowStatus(StatusText());
  const int total = FFiles.Count();
  const int done = total - FFiles.QueuedCount();
  // The taskbar follows progress while hashing, and after a run only while its timer runs.
  if (FCurrentFile && FCalculator.IsCalculating()) {
    FTaskbar.SetValue(done, total);
  } else if (FTaskbarTimerRunning) {
    FTaskbar.SetValue(done, total);
    // A run that ended with items still queued was stopped early.
    if (FFiles.QueuedCount() > 0) FTaskbar.SetState(tbsError);
  }
}

void TCalculationRun::TaskbarTimerFired() {
  // The timer never clears the taskbar during a run that is not stopping.
  if (FCalculator.IsRunning() && !FCalculator.IsStopping()) return;
  FTaskbar.SetState(tbsNone);
  FTaskbar.StopTimer();
  FTaskbarTimerRunning = false;
}

// --- the calculator's events -------------------------------------------------------------

void TCalculationRun::BindCalculatorEvents() {
  FCalculator.OnCalculatorStarted = [this](TNxHashCalculator&) {
    FRunSummary.clear();
    FTaskbar.StopTimer();
    FTaskbarTimerRunning = false;
    FCalculatorTemporaryStop = false;
    FTaskbar.SetState(tbsNormal);
  };
  FCalculator.OnCalculationProgress = [this](TNxHashCalculator&, TNxFileHashInfo& AInfo, double AProgress) {
    // Events for an item other than FCurrentFile are ignored.
    if (&AInfo != FCurrentFile) return;
    FCurrentFileProgress = static_cast<float>(AProgress);
    // The status line is rebuilt only when the item's status changes, not on every report.
    if (AInfo.Status() != fhsInProgress) {
      AInfo.SetStatus(fhsInProgress);
      UpdateStatus();
    }
    FView.RepaintItem(AInfo);
  };
  FCalculator.OnCalculationComplete = [this](TNxHashCalculator&, TNxFileHashInfo& AInfo) {
    // A completion for another item clears both pointers and posts nothing, so the walk does not
    // go on from it.
    if (&AInfo != FCurrentFile) {
      FCurrentFile = FLastFile = nullptr;
      return;
    }
    FView.ItemCompleted(AInfo);
    FLastFile = &AInfo;
    FCurrentFile = nullptr;
    // The next item starts from the posted message, not inside the calculator's event.
    FView.PostCalculateNext();
  };
  FCalculator.OnCalculationError = [this](TNxHashCalculator&, TNxFileHashInfo& AInfo) {
    if (&AInfo != FCurrentFile) return;
    FView.RepaintItem(AInfo);
    TRunButtons buttons = FButtons;
    // An error ends any pause shown for the item.
    buttons.PauseShowsResume = false;
    ShowButtons(buttons);
    FLastFile = &AInfo;
    FCurrentFile = nullptr;
    UpdateStatus();
    FView.PostCalculateNext();
  };
  FCalculator.OnCalculationPaused = [this](TNxHashCalculator&) {
    // The requested pause has taken effect, so it is not repeated for the next item.
    FCalculatorPause = false;
    TRunButtons buttons = FButtons;
    buttons.PauseShowsResume = true;
    ShowButtons(buttons);
    if (FCurrentFile)
      FView.RepaintItem(*FCurrentFile);
    else
      FView.RepaintAll();
    FTaskbar.SetState(tbsPaused);
    UpdateStatus();
  };
  FCalculator.OnCalculationResumed = [this](TNxHashCalculator&, TNxFileHashInfo& AInfo) {
    AInfo.SetStatus(fhsInProgress);
    FView.RepaintItem(AInfo);
    UpdateStatus();
    TRunButtons buttons = FButtons;
    buttons.PauseShowsResume = false;
    ShowButtons(buttons);
    FTaskbar.SetState(tbsNormal);
  };
  FCalculator.OnCalculatorStopping = [this](TNxHashCalculator&, TNxFileHashInfo&) {
    // Once stopping begins there is no current item or item to resume after; a later walk starts
    // from the front.
    FCurrentFile = FLastFile = nullptr;
    TRunButtons buttons = FButtons;
    buttons.PauseEnabled = false;
    buttons.PauseShowsResume = false;
    ShowButtons(buttons);
    FView.RepaintAll();
  };
  FCalculator.OnCalculatorStopped = [this](TNxHashCalculator&) { FinishRun(); };
}

void TCalculationRun::FinishRun() {
  FCurrentFile = FLastFile = nullptr;
  // The taskbar keeps its final state until TaskbarTimerFired clears it.
  FTaskbar.StartTimer();
  FTaskbarTimerRunning = true;
  ShowIdleButtons();
  // A stop only to remove the item in progress is followed by the next item at once.
  if (!FCalculatorTemporaryStop) FRunSummary = VerificationSummaryText(SummarizeVerification(FFiles), FTexts);
  UpdateStatus();
  if (FCalculatorTemporaryStop) return;
  // A pause asked for survives a stop for removal but ends with a real run.
  FCalculatorPause = false;
  if (FAutoSelectOnCompletion) FView.SelectAllVisible();
  FView.RunEnded(!FRunSummary.empty());
}
