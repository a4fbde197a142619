// A long list joining the queue without holding up the window: read on a task into
// records nobody has looked up yet, then looked up a batch at a time on another task
// while the queue changes under it.

#include <gtest/gtest.h>

#include <set>

#include "TempFiles.h"
#include "WaitUntil.h"
#include "uQueueProbe.h"
#include "uThreadedListRead.h"

namespace {

// Each test gets a fresh temporary folder, queue and dispatcher, and the tasks under test post
// their wake-ups to Dispatcher, so nothing reaches a callback until Pump or ProcessPending runs.
class ListIntake : public testing::Test {
 protected:
  // The window's message loop: the tasks' wake-ups.
  template <typename TDone>
  bool Pump(TDone ADone) {
    // WaitUntil re-checks ADone between waits, and each wait is capped at 20 ms, so the condition
    // is seen again soon after a message arrives even when WaitUntil offers a longer wait; tests
    // assert the result to fail instead of hanging.
    return WaitUntil(ADone, [this](int AMaxMs) { Dispatcher.WaitAndProcess(std::min(AMaxMs, 20)); });
  }

  // A record of the queue as a long list brings it: not looked up yet.
  TNxFileHashInfo* AddPending(const std::string& AName) {
    auto record = std::make_unique<TNxFileHashInfo>(AName, Files.Path(AName), pthDos, -1, 0, 0);
    record->SetProbePending();
    // The raw pointer is taken before Queue.Add is given the unique_ptr, because the record then
    // belongs to the queue; when Add refuses, nullptr tells the caller no record joined.
    TNxFileHashInfo* info = record.get();
    return Queue.Add(record) ? info : nullptr;
  }

  // True while any record in the queue still waits for its probe, so a false after pumping shows
  // every pending record was reached.
  bool AnyPending() const {
    for (const TNxFileHashInfo* r : Queue)
      if (r->ProbePending()) return true;
    return false;
  }

  // The list files and the probed files are written here, and Files.Path gives the full name a
  // record is expected to carry.
  TTempFiles Files;
  TNxFileHashList Queue;
  TNxQueueDispatcher Dispatcher;
};

// For each case the list is written, read on its task, and pumped until the end callback runs; the
// duplicate a.txt line in "loads" is kept, giving three records, and an empty file reports bad
// parameters rather than an unknown format.
TEST_F(ListIntake, AListIsReadOnItsTaskAndEndsOnce) {
  const std::string md5 = "5d41402abc4b2a76b9719d911017c592";
  const struct {
    const char* Name;
    std::string Text;
    TChecksumFileResult Result;
    std::vector<std::string> Captions;
  } cases[] = {
      {"loads", md5 + " *a.txt\n" + md5 + " *b.txt\n" + md5 + " *a.txt\n", csfrOK, {"a.txt", "b.txt", "a.txt"}},
      {"unrecognised", "these are words\n", csfrUnrecognizedFormat, {}},
      {"empty", "", csfrBadParameters, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string list = Files.Write("list.md5", c.Text);
    TThreadedListRead read(Dispatcher);
    int ends = 0;
    read.SetEndCallback([&](TThreadedListRead&) { ++ends; });
    read.Start(list, DetectChecksumFileType(list), "");
    ASSERT_TRUE(Pump([&] { return ends > 0; }));
    // Runs any message still queued after the first end, so a second end notification would show
    // up here as ends == 2.
    Dispatcher.ProcessPending();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(read.Running());
    EXPECT_EQ(read.Result(), c.Result);
    std::vector<std::string> captions;
    // TakeRecords hands the records over still pending, and each file name is its caption placed
    // in the list's folder, e.g. "a.txt" becomes Files.Path("a.txt").
    for (const TNxFileHashInfoPtr& r : read.TakeRecords()) {
      EXPECT_TRUE(r->ProbePending());
      EXPECT_EQ(r->FileName(), Files.Path(r->FileCaption()));
      captions.push_back(r->FileCaption());
    }
    EXPECT_EQ(captions, c.Captions);
  }
}

// With 20000 lines the read is still going when the scope closes; the destructor waits for its
// task, and the end callback never runs even after the queued messages are processed.
TEST_F(ListIntake, ARunningReadIsWaitedForWhenItsOwnerGoes) {
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "5d41402abc4b2a76b9719d911017c592 *f" + std::to_string(i) + "\n";
  const std::string list = Files.Write("long.md5", text);
  int ends = 0;
  {
    TThreadedListRead read(Dispatcher);
    read.SetEndCallback([&](TThreadedListRead&) { ++ends; });
    read.Start(list, DetectChecksumFileType(list), "");
  }
  Dispatcher.ProcessPending();
  EXPECT_EQ(ends, 0);
}

TEST_F(ListIntake, RecordsLearnWhatTheFileSystemSaysInQueueOrder) {
  Files.Write("one.bin", "1");
  Files.Write("three.bin", "333");
  // With 2 per batch, the three pending records take two batches, and the queue order decides
  // which record is in which.
  TQueueProbe probe(Dispatcher, Queue, 2);
  std::vector<TNxFileHashInfo*> missing;
  // Called per batch with the records found missing, so the list gathers them across batches in
  // queue order.
  probe.OnProbed = [&](const std::vector<TNxFileHashInfo*>& AMissing) {
    missing.insert(missing.end(), AMissing.begin(), AMissing.end());
  };
  TNxFileHashInfo* one = AddPending("one.bin");
  TNxFileHashInfo* two = AddPending("two.bin");
  TNxFileHashInfo* three = AddPending("three.bin");
  // Records added unprobed in another way are not asked about.
  TNxFileHashInfo* known = nullptr;
  ASSERT_TRUE(Queue.Add(Files.Write("known.bin", "4444"), known));
  // Wake starts the work on another task, so the probe reports busy at once, before any message is
  // pumped.
  probe.Wake();
  EXPECT_TRUE(probe.Busy());
  ASSERT_TRUE(Pump([&] { return !probe.Busy(); }));
  EXPECT_FALSE(AnyPending());
  // Sizes come from the files written above: "1" is 1 byte and "333" is 3; the missing two.bin
  // gets the not-exist status, an unknown path type, a place in the missing list and one count in
  // the queue statistics.
  EXPECT_EQ(one->FileSize(), 1);
  EXPECT_EQ(three->FileSize(), 3);
  EXPECT_EQ(two->Status(), fhsErrorFileNotExist);
  EXPECT_EQ(two->FilePathType(), pthUnknown);
  EXPECT_EQ(missing, std::vector<TNxFileHashInfo*>{two});
  EXPECT_EQ(Queue.Statistics().FileNotFound, 1);

  // Records that join later are reached from where the probe stopped.
  TNxFileHashInfo* four = AddPending("four.bin");
  // The second wake only covers four, so the missing list grows by four and two is not reported
  // again.
  probe.Wake();
  ASSERT_TRUE(Pump([&] { return !probe.Busy(); }));
  EXPECT_EQ(four->Status(), fhsErrorFileNotExist);
  EXPECT_EQ(missing, (std::vector<TNxFileHashInfo*>{two, four}));
}

TEST_F(ListIntake, RecordsRemovedWhileTheirBatchIsOutAreNeverTouched) {
  // File fN holds N copies of 'x', so its size is the number in its name, from 0 bytes for f0 to
  // 39 for f39.
  for (int i = 0; i < 40; ++i) Files.Write("f" + std::to_string(i), std::string(static_cast<std::size_t>(i), 'x'));
  const struct {
    const char* Name;
    bool Clear;  // the whole queue, as a replacement does; else some records
  } cases[] = {{"some removed", false}, {"the queue emptied", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Clears what the previous case left, so each case starts from an empty queue and a new probe
    // with batches of 8.
    Queue.Clear();
    TQueueProbe probe(Dispatcher, Queue, 8);
    std::set<TNxFileHashInfo*> reported;
    probe.OnProbed = [&](const std::vector<TNxFileHashInfo*>& AMissing) { reported.insert(AMissing.begin(), AMissing.end()); };
    std::vector<TNxFileHashInfo*> records;
    for (int i = 0; i < 40; ++i) records.push_back(AddPending("f" + std::to_string(i)));
    records.push_back(AddPending("gone"));
    probe.Wake();
    ASSERT_TRUE(probe.Busy());
    if (c.Clear) {
      // After the clear, five new records reuse names f0 to f4; they are different objects and
      // must still be probed once the probe is woken again.
      Queue.Clear();
      records.clear();
      for (int i = 0; i < 5; ++i) records.push_back(AddPending("f" + std::to_string(i)));
    } else {
      // The batch out holds the first eight: some of them and others go.
      Queue.Delete(std::vector<TNxFileHashInfo*>{records[0], records[3], records[20]});
      // Erased from the highest index down, 20 then 3 then 0, so each erase leaves the positions
      // still to be erased unchanged.
      records.erase(records.begin() + 20);
      records.erase(records.begin() + 3);
      records.erase(records.begin());
    }
    probe.Wake();
    ASSERT_TRUE(Pump([&] { return !probe.Busy(); }));
    EXPECT_FALSE(AnyPending());
    for (TNxFileHashInfo* r : records) {
      if (r->FileCaption() == "gone") {
        EXPECT_EQ(r->Status(), fhsErrorFileNotExist);
        EXPECT_TRUE(reported.contains(r));
        continue;
      }
      // The expected size is read from the caption: "f12" gives substr(1) = "12", so 12 bytes.
      EXPECT_EQ(r->FileSize(), std::stoi(r->FileCaption().substr(1))) << r->FileCaption();
    }
  }
}

}  // namespace
