// The main window's calculation run against a fake view and taskbar, with the real
// calculator on real files: the order of items, pause, skip, stop, removal during a run.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "TempFiles.h"
#include "NxLib.Locale.NLS.h"
#include "uCalculationRun.h"
#include "uResStr.h"
#include "uVerificationSummary.h"

namespace {

// TFakeView records what the run reports: started and completed items in order, the last buttons
// and status, how often all visible items were selected, and each run end's verified flag.
// PostCalculateNext only sets a flag, which the fixture's Pump turns into CalculateNextPosted.
class TFakeView final : public ICalculationView {
 public:
  void RepaintItem(TNxFileHashInfo&) override {}
  void RepaintAll() override {}
  void ItemStarted(TNxFileHashInfo& AInfo) override { Started.push_back(&AInfo); }
  void ItemCompleted(TNxFileHashInfo& AInfo) override { Completed.push_back(&AInfo); }
  void ShowButtons(const TRunButtons& AButtons) override { Buttons = AButtons; }
  void ShowStatus(const std::string& AText) override { Status = AText; }
  void PostCalculateNext() override { NextPosted = true; }
  void SelectAllVisible() override { ++SelectAll; }
  void RunEnded(bool AVerified) override { Ended.push_back(AVerified); }
  // OnRemoving lets a test inspect a removal at the moment it is announced.
  void ItemsRemoving(const std::vector<TNxFileHashInfo*>& AItems, bool AAll) override {
    if (OnRemoving) OnRemoving(AItems, AAll);
  }

  std::vector<TNxFileHashInfo*> Started, Completed;
  TRunButtons Buttons;
  std::string Status;
  bool NextPosted = false;
  int SelectAll = 0;
  std::vector<bool> Ended;
  std::function<void(const std::vector<TNxFileHashInfo*>&, bool)> OnRemoving;
};

// TFakeTaskbar keeps the last state, the progress values and whether the clear timer runs. The
// timer never fires by itself, so a test calls TaskbarTimerFired.
class TFakeTaskbar final : public ITaskbarProgress {
 public:
  void SetState(TTaskbarState AState) override { State = AState; }
  void SetValue(int ADone, int ATotal) override { Done = ADone, Total = ATotal; }
  void StartTimer() override { Timer = true; }
  void StopTimer() override { Timer = false; }
  TTaskbarState State = tbsNone;
  int Done = 0, Total = 0;
  bool Timer = false;
};

class CalculationRun : public testing::Test {
 protected:
  // Members are built in declaration order, so Files, List, Dispatcher, Texts and Calculator exist
  // before Run receives references to them. Only SHA-256 is selected, the digest the comparison
  // tests compute.
  CalculationRun()
      : Texts(Files.Root(), CreateDefaultTranslation()), Calculator(Dispatcher),
        Run(List, Calculator, View, Taskbar, Texts) {
    Run.SetSelectedHashes({hshSha256});
  }
  // StopAndWait runs before any member is destroyed, so the worker has stopped before the
  // calculator, the dispatcher and the temp files go away.
  ~CalculationRun() override { Run.StopAndWait(); }

  // Add writes ASize pattern bytes to a temp file and adds it to the list, which returns the new
  // record through its out parameter.
  TNxFileHashInfo* Add(const std::string& AName, std::size_t ASize) {
    TNxFileHashInfo* info = nullptr;
    List.Add(Files.Write(AName, PatternBytes(ASize)), info);
    return info;
  }
  // The window's message loop: the worker's messages, and the posted "next item".
  template <typename TDone>
  bool Pump(TDone ADone) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!ADone()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      if (View.NextPosted) {
        View.NextPosted = false;
        Run.CalculateNextPosted();
        continue;
      }
      Dispatcher.WaitAndProcess(20);
    }
    return true;
  }
  bool PumpUntilEnd() {
    // A run is over only when the calculator is idle and no next step is pending, because the run
    // goes on from that posted step.
    return Pump([this] { return !Calculator.IsRunning() && !View.NextPosted; });
  }
  bool PumpUntilPaused() { return Pump([this] { return Run.Buttons().PauseShowsResume; }); }

  TTempFiles Files;
  TNxFileHashList List;
  TNxQueueDispatcher Dispatcher;
  TNlsManager Texts;
  TNxHashCalculator Calculator;
  TFakeView View;
  TFakeTaskbar Taskbar;
  TCalculationRun Run;
};

TEST_F(CalculationRun, AnUnopenableItemIsPassedOverAndTheRunEnds) {
  TNxFileHashInfo* first = Add("a", 1000);
  TNxFileHashInfo* gone = Add("b", 1000);
  TNxFileHashInfo* last = Add("c", 1000);
  // The record stays queued, but its file can no longer be opened.
  std::filesystem::remove(TTempFiles::FromUtf8(gone->FileName()));
  Run.QueueChanged();
  EXPECT_TRUE(View.Buttons.CalculateEnabled);
  EXPECT_EQ(View.Status, "3 file(s).");

  Run.CalculateClick();
  EXPECT_TRUE(View.Buttons.Running);
  EXPECT_TRUE(KeepsMachineAwake(View.Buttons));
  EXPECT_FALSE(View.Buttons.AlgorithmsEnabled);
  EXPECT_EQ(View.Status, "Calculating... 3 file(s) remaining.");
  ASSERT_TRUE(PumpUntilEnd());
  EXPECT_EQ(first->Status(), fhsComplete);
  EXPECT_EQ(gone->Status(), fhsErrorCannotOpenFile);
  EXPECT_EQ(last->Status(), fhsComplete);
  // The unopenable item is never reported as started, so only first and last appear.
  EXPECT_EQ(View.Started, (std::vector<TNxFileHashInfo*>{first, last}));
  EXPECT_EQ(List.QueuedCount(), 0);
  EXPECT_EQ(View.Status, "3 file(s).");
  EXPECT_EQ(View.Buttons, (TRunButtons{.CalculateEnabled = true}));
  EXPECT_FALSE(KeepsMachineAwake(View.Buttons));
  EXPECT_TRUE(Taskbar.Timer) << "the taskbar progress clears itself a little later";
  EXPECT_EQ(Taskbar.Done, 3);
  // Fired by hand, the timer clears the taskbar state and stops itself.
  Run.TaskbarTimerFired();
  EXPECT_EQ(Taskbar.State, tbsNone);
  EXPECT_FALSE(Taskbar.Timer);
}

// However many items cannot be opened, and wherever they stand, a run reaches every
// queued item and ends once, also when the calculator never got a file to start with.
TEST_F(CalculationRun, UnopenableItemsAnywhereNeverEndTheRunEarly) {
  struct TCase {
    const char* Name;
    int Count;
    // Missing says whether item i is queued without a file behind it.
    bool (*Missing)(int);
  };
  const TCase cases[] = {
      {"the first 65 of 70", 70, [](int i) { return i < 65; }},
      {"all of 200", 200, [](int) { return true; }},
      {"the first 10,000 of 10,003", 10003, [](int i) { return i < 10000; }},
      {"every other one of 301", 301, [](int i) { return i % 2 == 0; }},
      {"the last 130 of 131", 131, [](int i) { return i > 0; }},
  };
  Run.SetAutoSelectOnCompletion(true);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The pointer difference gives the case index, so the third case names its files 2-0, 2-1 and
    // so on, distinct from the files earlier cases left behind.
    const std::string folder = std::to_string(&c - cases) + "-";  // the files of one case only
    Run.RemoveAll();
    // With auto-select on, each run end selects all items, so resetting the counter lets the check
    // below prove a single end per case.
    View.SelectAll = 0;
    std::vector<TNxFileHashInfo*> missing, present;
    for (int i = 0; i < c.Count; ++i) {
      const std::string name = folder + std::to_string(i);
      if (c.Missing(i)) {
        TNxFileHashInfo* info = nullptr;
        const std::string path = Files.Path(name);
        List.Add(path, path, 100, pthDos, info);  // queued without asking the file system
        missing.push_back(info);
      } else {
        present.push_back(Add(name, 100));
      }
    }
    Run.QueueChanged();
    Run.CalculateClick();
    ASSERT_TRUE(PumpUntilEnd());
    EXPECT_EQ(List.QueuedCount(), 0);
    for (const TNxFileHashInfo* info : present) EXPECT_EQ(info->Status(), fhsComplete) << info->FileCaption();
    for (const TNxFileHashInfo* info : missing) EXPECT_EQ(info->Status(), fhsErrorCannotOpenFile) << info->FileCaption();
    // Runs where every item or the first thousands are missing cover a calculator that never
    // receives a file.
    EXPECT_EQ(View.SelectAll, 1) << "the run ends once";
    EXPECT_EQ(View.Buttons, (TRunButtons{.CalculateEnabled = true}));
    EXPECT_EQ(View.Status, std::to_string(c.Count) + " file(s).");
  }
}

// 200 records without files come before one real file, and the run walks the unopenable ones
// through posted steps. A Stop between two steps must end the run, and the step that still arrives
// must start nothing.
TEST_F(CalculationRun, StopDuringALongChainOfUnopenableItemsEndsTheRun) {
  for (int i = 0; i < 200; ++i) {
    TNxFileHashInfo* info = nullptr;
    const std::string path = Files.Path("gone" + std::to_string(i));
    List.Add(path, path, 100, pthDos, info);
  }
  TNxFileHashInfo* last = Add("z", 100);
  Run.CalculateClick();
  ASSERT_TRUE(View.NextPosted) << "the chain goes on from a posted message";
  EXPECT_TRUE(View.Buttons.Running) << "Calculate reads Stop while the chain is walked";
  Run.CalculateClick();  // Stop
  EXPECT_EQ(View.Buttons, (TRunButtons{.CalculateEnabled = true}));
  Run.CalculateNextPosted();  // the posted step still arrives
  EXPECT_FALSE(Calculator.IsRunning());
  EXPECT_TRUE(last->Queued()) << "a stopped run starts nothing more";
  EXPECT_NE(last->Status(), fhsComplete);
}

// PauseClick with nothing in progress sets a pause for the next item. That item starts as
// fhsPaused and uses up the flag, which PauseNextItem then reports as false.
TEST_F(CalculationRun, PauseBeforeAnItemStartsItPausedAndResumeFinishesTheRun) {
  TNxFileHashInfo* first = Add("a", 1000);
  TNxFileHashInfo* second = Add("b", 1000);
  Run.PauseClick();  // nothing in progress: the next item starts paused
  Run.CalculateClick();
  ASSERT_TRUE(PumpUntilPaused());
  EXPECT_EQ(View.Status, "Paused");
  EXPECT_EQ(Taskbar.State, tbsPaused);
  EXPECT_FALSE(KeepsMachineAwake(View.Buttons)) << "a paused run lets the machine sleep";
  EXPECT_EQ(first->Status(), fhsPaused);
  EXPECT_FALSE(Run.PauseNextItem());
  Run.PauseClick();  // resume
  ASSERT_TRUE(PumpUntilEnd());
  EXPECT_EQ(first->Status(), fhsComplete);
  EXPECT_EQ(second->Status(), fhsComplete);
}

// Skip while paused cancels the current item. The Skip button stays disabled until the next item
// starts.
TEST_F(CalculationRun, SkipCancelsTheItemAndTheRunGoesOn) {
  TNxFileHashInfo* first = Add("a", 1000);
  TNxFileHashInfo* second = Add("b", 1000);
  Run.PauseClick();
  Run.CalculateClick();
  ASSERT_TRUE(PumpUntilPaused());
  Run.SkipClick();
  EXPECT_FALSE(View.Buttons.SkipEnabled) << "until the next item starts";
  ASSERT_TRUE(PumpUntilEnd());
  EXPECT_EQ(first->Status(), fhsCanceled);
  EXPECT_EQ(second->Status(), fhsComplete);
}

// Stop with two items still queued cancels the current one, sets the taskbar to its error state
// and returns the status to the plain count.
TEST_F(CalculationRun, StopWithItemsQueuedShowsTheErrorStateOnTheTaskbar) {
  TNxFileHashInfo* first = Add("a", 1000);
  Add("b", 1000);
  Add("c", 1000);
  Run.PauseClick();
  Run.CalculateClick();
  ASSERT_TRUE(PumpUntilPaused());
  Run.CalculateClick();  // Stop
  EXPECT_FALSE(Calculator.IsRunning());
  EXPECT_EQ(first->Status(), fhsCanceled);
  EXPECT_EQ(Taskbar.State, tbsError);
  EXPECT_EQ(View.Status, "3 file(s).");
  EXPECT_EQ(View.Buttons, (TRunButtons{.CalculateEnabled = true}));
  EXPECT_FALSE(Run.PauseNextItem()) << "a stop by the user forgets a pause for the next item";
}

// SkipItems handles the two kinds differently. A queued item is unqueued and marked canceled at
// once. The item in progress is canceled through the calculator and shows it once the run resumes.
TEST_F(CalculationRun, SkipFromTheContextMenuCancelsTheItemInProgressAndUnqueuesTheOthers) {
  TNxFileHashInfo* first = Add("a", 1000);
  TNxFileHashInfo* second = Add("b", 1000);
  TNxFileHashInfo* third = Add("c", 1000);
  Run.PauseClick();
  Run.CalculateClick();
  ASSERT_TRUE(PumpUntilPaused());
  ASSERT_EQ(Run.CurrentFile(), first);
  Run.SkipItems({first, third});
  EXPECT_FALSE(third->Queued());
  EXPECT_EQ(third->Status(), fhsCanceled);
  Run.PauseClick();  // resume
  ASSERT_TRUE(PumpUntilEnd());
  EXPECT_EQ(first->Status(), fhsCanceled);
  EXPECT_EQ(second->Status(), fhsComplete);
  EXPECT_EQ(third->Status(), fhsCanceled);
  EXPECT_EQ(View.Started, (std::vector<TNxFileHashInfo*>{first, second})) << "a skipped queued item never starts";
}

// A file that opens but cannot be read (Linux's /proc/self/mem, whose first page is never
// mapped) fails in the worker, in the middle of a run: the run goes on with the next item
// and ends as usual.
TEST_F(CalculationRun, AReadErrorInTheWorkerPassesToTheNextItem) {
  TNxFileHashInfo* first = Add("a", 1000);
  TNxFileHashInfo* unreadable = nullptr;
  List.Add("/proc/self/mem", "/proc/self/mem", 1000, pthDos, unreadable);
  TNxFileHashInfo* last = Add("z", 1000);
  Run.CalculateClick();
  ASSERT_TRUE(PumpUntilEnd());
  // A file that cannot even be opened is never started, so fewer than three starts means this
  // system offers no such file.
  if (View.Started.size() != 3) GTEST_SKIP() << "no file here that opens but cannot be read";
  EXPECT_EQ(unreadable->Status(), fhsErrorCannotOpenFile);
  EXPECT_EQ(first->Status(), fhsComplete);
  EXPECT_EQ(last->Status(), fhsComplete);
  EXPECT_EQ(View.Started, (std::vector<TNxFileHashInfo*>{first, unreadable, last}));
  EXPECT_EQ(View.Buttons, (TRunButtons{.CalculateEnabled = true}));
  EXPECT_EQ(List.QueuedCount(), 0);
}

TEST_F(CalculationRun, StoppingCasesLeaveNothingInProgress) {
  // Skip followed at once by Stop; then Skip followed at once by removing the item.
  TNxFileHashInfo* first = Add("a", 1000);
  TNxFileHashInfo* second = Add("b", 1000);
  Run.PauseClick();
  Run.CalculateClick();
  ASSERT_TRUE(PumpUntilPaused());
  // The second Stop click comes before the skip has been processed, and no item may be left in
  // progress.
  Run.SkipClick();
  Run.CalculateClick();
  ASSERT_TRUE(PumpUntilEnd());
  for (TNxFileHashInfo* info : List) EXPECT_NE(info->Status(), fhsInProgress) << info->FileCaption();

  Run.PauseClick();
  Run.CalculateClick();
  ASSERT_TRUE(PumpUntilPaused());
  ASSERT_EQ(Run.CurrentFile(), first);
  Run.SkipClick();
  // Removing the item just after Skip must still let the run go on. The pause it had carries over
  // to the next item.
  Run.RemoveItems({first});
  EXPECT_EQ(List.Count(), 1);
  ASSERT_TRUE(PumpUntilPaused()) << "the item after the removed one starts paused, as the removed one was";
  EXPECT_EQ(Run.CurrentFile(), second);
  Run.PauseClick();
  ASSERT_TRUE(PumpUntilEnd());
  EXPECT_EQ(second->Status(), fhsComplete);
}

TEST_F(CalculationRun, RemovingAnotherItemKeepsTheRunGoing) {
  TNxFileHashInfo* first = Add("a", 1000);
  TNxFileHashInfo* second = Add("b", 1000);
  TNxFileHashInfo* third = Add("c", 1000);
  Run.PauseClick();
  Run.CalculateClick();
  ASSERT_TRUE(PumpUntilPaused());
  // Removing an item that is not in progress leaves the current work untouched. The remaining
  // queued item still runs.
  Run.RemoveItems({second});
  EXPECT_EQ(Run.CurrentFile(), first) << "the item in progress goes on";
  Run.PauseClick();
  ASSERT_TRUE(PumpUntilEnd());
  EXPECT_EQ(first->Status(), fhsComplete);
  EXPECT_EQ(third->Status(), fhsComplete);
  EXPECT_EQ(List.Count(), 2);
}

// A window that shows a record (the details dialog) must let go before it is freed.
TEST_F(CalculationRun, TheViewHearsOfRemovalsWhileTheRecordsStillExist) {
  Add("a", 10);
  TNxFileHashInfo* second = Add("b", 10);
  Add("c", 10);
  struct TNotice {
    std::vector<TNxFileHashInfo*> Items;
    bool All;
    int CountThen;
  };
  std::vector<TNotice> notices;
  View.OnRemoving = [&](const std::vector<TNxFileHashInfo*>& AItems, bool AAll) {
    notices.push_back({AItems, AAll, List.Count()});
  };
  Run.RemoveItems({second});
  Run.RemoveAll();
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[0].Items, std::vector<TNxFileHashInfo*>{second});
  EXPECT_FALSE(notices[0].All);
  EXPECT_EQ(notices[0].CountThen, 3);
  EXPECT_TRUE(notices[1].All);
  EXPECT_EQ(notices[1].CountThen, 2);
  Run.RemoveItems({});
  EXPECT_EQ(notices.size(), 2u) << "nothing removed, nothing told";
}

TEST_F(CalculationRun, ItemsClearedDuringARunAboveTheLastOneAreCalculatedAgain) {
  TNxFileHashInfo* first = Add("a", 1000);
  TNxFileHashInfo* second = Add("b", 1000);
  Run.CalculateClick();
  // Stopping when the next step is posted catches the moment between two items. The pause then
  // makes the second item start paused.
  ASSERT_TRUE(Pump([&] { return View.NextPosted; }));  // the first is done, the next not yet started
  ASSERT_EQ(first->Status(), fhsComplete);
  Run.PauseClick();
  View.NextPosted = false;
  Run.CalculateNextPosted();
  ASSERT_TRUE(PumpUntilPaused());
  ASSERT_EQ(Run.CurrentFile(), second);

  first->Reset({fhirDigests});
  // The first item lies before the current one. ItemsCleared must queue it again so that the run
  // still reaches it after resuming.
  Run.ItemsCleared({first});
  Run.PauseClick();
  ASSERT_TRUE(PumpUntilEnd());
  EXPECT_EQ(second->Status(), fhsComplete);
  EXPECT_EQ(first->Status(), fhsComplete);
  EXPECT_TRUE(first->HasDigestValues()) << "put back into the queue above the last item, and still calculated";
}

TEST_F(CalculationRun, CalculateRightAfterARunEndedStartsAgain) {
  // The run stops its calculator without waiting when the queue is done; a click that
  // comes before the worker's end has been reported must still start the next run.
  TNxFileHashInfo* info = Add("a", 1000);
  Run.SetAutoSelectOnCompletion(true);
  Run.CalculateClick();
  ASSERT_TRUE(Pump([&] { return info->Status() == fhsComplete && View.NextPosted; }));
  View.NextPosted = false;
  Run.CalculateNextPosted();  // nothing left: stops without waiting
  // One selection shows the previous run's end was handled before the new click.
  EXPECT_EQ(View.SelectAll, 1);
  info->Reset({fhirDigests});
  Run.CalculateClick();
  ASSERT_TRUE(PumpUntilEnd());
  EXPECT_EQ(info->Status(), fhsComplete);
}

}  // namespace

namespace {

// Sha256Of hashes anything with data() and size(), such as the pattern bytes or a string_view.
template <typename TBytes>
INxDigest Sha256Of(const TBytes& ABytes) {
  return CreateHashAlgorithm(hshSha256)->HashFull(ABytes.data(), ABytes.size());
}

}  // namespace

TEST_F(CalculationRun, ARunOverComparisonDigestsEndsWithWhatItFound) {
  TNxFileHashInfo* good = Add("good", 100);
  TNxFileHashInfo* bad = Add("bad", 200);
  TNxFileHashInfo* gone = Add("gone", 300);
  Add("plain", 400);  // nothing to compare: not counted
  // good is compared with the digest of its own 100 bytes, while bad is compared with that of 201
  // bytes and so fails. gone is deleted after being added, which makes it unreadable rather than
  // missing.
  good->SetComparisonDigest(Sha256Of(PatternBytes(100)));
  bad->SetComparisonDigest(Sha256Of(PatternBytes(201)));
  gone->SetComparisonDigest(Sha256Of(PatternBytes(300)));
  std::filesystem::remove(TTempFiles::FromUtf8(gone->FileName()));
  Run.QueueChanged();
  Run.CalculateClick();
  ASSERT_TRUE(PumpUntilEnd());
  EXPECT_EQ(View.Status, "Verified: 1 matched, 1 did not match, 0 missing, 1 unreadable.");
  // true marks a run that had comparison digests to verify.
  EXPECT_EQ(View.Ended, (std::vector<bool>{true}));
  Run.QueueChanged();
  EXPECT_EQ(View.Status, "4 file(s).") << "a changed queue is no longer what was verified";

  // A run without comparison digests says nothing more than before.
  Run.RemoveItems({good, bad, gone});
  Run.CalculateClick();
  ASSERT_TRUE(PumpUntilEnd());
  EXPECT_EQ(View.Status, "1 file(s).");
  // This run has no comparison digests, so the status is the plain count and RunEnded gets false.
  EXPECT_EQ(View.Ended, (std::vector<bool>{true, false}));
}

// Match, mismatch, missing file and unreadable file each count once. A record not yet compared and
// a record without a comparison digest count nowhere, and an empty list totals zero.
TEST(VerificationSummary, EachRecordWithComparisonDigestsCountsOnce) {
  TNxFileHashList list;
  auto add = [&](const std::string& AName, TFileHashStatus AStatus, const char* AComputed, const char* AExpected) {
    TNxFileHashInfo* info = nullptr;
    list.Add(AName, AName, 3, pthDos, info);
    if (AExpected) info->SetComparisonDigest(Sha256Of(std::string_view(AExpected)));
    if (AComputed) info->SetDigest(Sha256Of(std::string_view(AComputed)));
    info->SetStatus(AStatus);
  };
  add("match", fhsComplete, "abc", "abc");
  add("mismatch", fhsComplete, "abd", "abc");
  add("missing", fhsErrorFileNotExist, nullptr, "abc");
  add("unreadable", fhsErrorCannotOpenFile, nullptr, "abc");
  add("not compared yet", fhsIdle, nullptr, "abc");
  add("no list digest", fhsComplete, "abc", nullptr);
  EXPECT_EQ(SummarizeVerification(list), (TVerificationSummary{1, 1, 1, 1}));
  EXPECT_EQ(SummarizeVerification(TNxFileHashList{}).Total(), 0);
}
