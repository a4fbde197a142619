#pragma once
// The main window's calculation run, without the window: starting, walking the queue one
// item at a time through the calculator, pause, resume, skip, stop, removing items while
// a run goes on, the status line and the taskbar progress. The window implements the two
// small interfaces below and forwards its commands; everything it decides is here, so
// that tests drive it with a fake view.
//
// Rules that keep a run sound:
// - The next item after a completion starts from a posted message (PostCalculateNext),
//   never inside the calculator's event, so no event handler nests another run step.
// - While a stop is under way nothing starts another item.
// - A record that may still travel in calculator messages is deleted only after the
//   calculator was stopped and waited for.

#include <cstdint>
#include <string>
#include <vector>

#include "uFileHashList.h"
#include "uHashCalculator.h"

class TNlsManager;

// What the command bar shows.
struct TRunButtons {
  bool Running = false;        // Calculate reads "Stop"
  bool CalculateEnabled = false;
  bool PauseEnabled = false;
  bool PauseShowsResume = false;
  bool SkipEnabled = false;
  bool SpinnerVisible = false;
  bool AlgorithmsEnabled = true;  // the algorithm button: not while a run goes on
  friend bool operator==(const TRunButtons&, const TRunButtons&) = default;
};

// While a run calculates (not paused, not ended) the machine should not go to sleep.
inline bool KeepsMachineAwake(const TRunButtons& AButtons) { return AButtons.Running && !AButtons.PauseShowsResume; }

enum class TTaskbarState : std::uint8_t { tbsNone, tbsNormal, tbsPaused, tbsError };
using enum TTaskbarState;

class ICalculationView {
 public:
  virtual ~ICalculationView() = default;
  virtual void RepaintItem(TNxFileHashInfo& AInfo) = 0;
  virtual void RepaintAll() = 0;
  // An item started: the view scrolls it into sight when progress tracking is on.
  virtual void ItemStarted(TNxFileHashInfo& AInfo) = 0;
  // An item completed: its visibility under the filter, its menus and details follow.
  virtual void ItemCompleted(TNxFileHashInfo& AInfo) = 0;
  virtual void ShowButtons(const TRunButtons& AButtons) = 0;
  virtual void ShowStatus(const std::string& AText) = 0;
  // Arrange for CalculateNextPosted() from the message loop.
  virtual void PostCalculateNext() = 0;
  // After a run that was not stopped only to remove an item, when the user wants it.
  virtual void SelectAllVisible() = 0;
  // A run ended (not a stop only to remove an item); AVerified: it said what the
  // comparison found, for the user to notice when the window is not in front.
  virtual void RunEnded(bool /*AVerified*/) {}
  // Records are about to leave the queue (AAll: every one of them): whatever still
  // points at them lets go now, while they are alive.
  virtual void ItemsRemoving(const std::vector<TNxFileHashInfo*>& /*AItems*/, bool /*AAll*/) {}
};

// The taskbar button's progress; a no-op where the system has none.
class ITaskbarProgress {
 public:
  virtual ~ITaskbarProgress() = default;
  virtual void SetState(TTaskbarState AState) = 0;
  virtual void SetValue(int ADone, int ATotal) = 0;
  // The clearing timer: TaskbarTimerFired() after 2 s, until stopped.
  virtual void StartTimer() = 0;
  virtual void StopTimer() = 0;
};

class TCalculationRun {
 public:
  // The calculator's events are bound to this object; all four outlive it.
  TCalculationRun(TNxFileHashList& AFiles, TNxHashCalculator& ACalculator, ICalculationView& AView,
                  ITaskbarProgress& ATaskbar, const TNlsManager& ATexts);
  ~TCalculationRun();
  TCalculationRun(const TCalculationRun&) = delete;
  TCalculationRun& operator=(const TCalculationRun&) = delete;

  void SetSelectedHashes(TNxHashes AHashes);
  void SetAutoSelectOnCompletion(bool AValue) { FAutoSelectOnCompletion = AValue; }

  // The Calculate/Stop button and menu item.
  void CalculateClick();
  void StartCalculation();
  void PauseClick();
  // The Skip button: the item in progress is canceled.
  void SkipClick();
  // Skip from the context menu: the item in progress is canceled, queued ones leave the queue.
  void SkipItems(const std::vector<TNxFileHashInfo*>& AItems);
  // Removes AItems from the queue; a run goes on with the rest.
  void RemoveItems(const std::vector<TNxFileHashInfo*>& AItems);
  void RemoveAll();
  // Clear "Everything" or "Digest" on AItems during a run puts them back in the queue.
  void ItemsCleared(const std::vector<TNxFileHashInfo*>& AItems);
  // Stops and waits: before the queue is replaced or the window closes.
  void StopAndWait();

  // The posted message of PostCalculateNext.
  void CalculateNextPosted();
  void TaskbarTimerFired();
  // The queue changed outside a run (items added): buttons and status follow.
  void QueueChanged();

  TNxFileHashInfo* CurrentFile() const { return FCurrentFile; }
  TNxFileHashInfo* LastFile() const { return FLastFile; }
  float CurrentFileProgress() const { return FCurrentFileProgress; }
  bool PauseNextItem() const { return FCalculatorPause; }
  const TRunButtons& Buttons() const { return FButtons; }
  std::string StatusText() const;

 private:
  void BindCalculatorEvents();
  // The next queued item after AAfter (from the start when null), wrapping round once so
  // that items put back into the queue above the last one are not missed.
  void CalculateNext(TNxFileHashInfo* AAfter);
  TNxCalculateFunctionReturn CalculateItem(TNxFileHashInfo* AInfo, TNxHashes AHashes);
  void UpdateStatus();
  void ShowButtons(const TRunButtons& AButtons);
  void ShowIdleButtons();
  void ShowRunningButtons();
  bool CalculateAllowed() const;
  // The run is over, by its end or by a stop: what the user sees returns to rest.
  void FinishRun();
  // Stops for a removal of the item in progress; true when that item was among AItems.
  bool StopForRemoval(const std::vector<TNxFileHashInfo*>& AItems);
  void DeleteItems(const std::vector<TNxFileHashInfo*>& AItems);

  TNxFileHashList& FFiles;
  TNxHashCalculator& FCalculator;
  ICalculationView& FView;
  ITaskbarProgress& FTaskbar;
  const TNlsManager& FTexts;
  TNxHashes FSelectedHashes;
  TNxFileHashInfo* FCurrentFile = nullptr;
  TNxFileHashInfo* FLastFile = nullptr;
  std::string FRunSummary;  // what the last run's verification found, until the queue changes
  float FCurrentFileProgress = 0;
  bool FCalculatorTemporaryStop = false;
  bool FCalculatorPause = false;
  bool FAutoSelectOnCompletion = false;
  bool FTaskbarTimerRunning = false;
  // A walk over unopenable items goes on from a posted message. The calculator may not
  // have started yet (every item so far failed to open), so the run itself remembers it.
  bool FWalkPending = false;
  TRunButtons FButtons;
};
