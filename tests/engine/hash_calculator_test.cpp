// The calculator end to end: a real worker thread, real files, the portable dispatcher.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TempFiles.h"
#include "WaitUntil.h"
#include "uFileHashList.h"
#include "uHashCalculator.h"

namespace {

// Holds the worker inside one chosen read until the test lets it go, so that a message
// can arrive at a known point while a chunk is being read ahead.
class TReadGate {
 public:
  // AReadNumber counts reads from 1 across the whole life of the gate, and only that one read is
  // held.
  explicit TReadGate(int AReadNumber) : FReadNumber(AReadNumber) {}
  // Called by the stream on the worker's thread before each read.
  void BeforeRead() {
    std::unique_lock lock(FMutex);
    // FReads keeps counting after the held read, so no later read can match FReadNumber and be
    // held again.
    if (++FReads != FReadNumber) return;
    FHeld = true;
    FChanged.notify_all();
    // Blocks the worker while FMutex is released by the wait, so WaitUntilHeld and Release can
    // still take the lock.
    FChanged.wait(lock, [this] { return FReleased; });
  }
  bool WaitUntilHeld() {
    std::unique_lock lock(FMutex);
    // Returns false if the worker never reaches the chosen read before WaitDeadline, so a test
    // fails instead of hanging.
    return FChanged.wait_for(lock, WaitDeadline, [this] { return FHeld; });
  }
  void Release() {
    std::lock_guard lock(FMutex);
    // FReleased is set under the lock before notifying, so a worker that is just about to wait
    // still sees it.
    FReleased = true;
    FChanged.notify_all();
  }

 private:
  std::mutex FMutex;
  std::condition_variable FChanged;
  const int FReadNumber;
  int FReads = 0;
  bool FHeld = false;
  bool FReleased = false;
};

// Counts every byte the worker reads, to show each item is read once; optionally
// returns short reads and holds one read at a gate.
class TCountingStream final : public TNxStream {
 public:
  // ACount refers to a counter owned elsewhere, which must outlive the stream; AMaxRead of 0 or
  // less means reads are not capped, and AGate may be null.
  TCountingStream(TNxStreamPtr AInner, std::int64_t& ACount, std::int64_t AMaxRead, TReadGate* AGate)
      : FInner(std::move(AInner)), FCount(ACount), FMaxRead(AMaxRead), FGate(AGate) {}
  // Records the thread the stream is destroyed on, which shows where the calculator closes the
  // file; it does nothing when OnEnd is not set.
  ~TCountingStream() override {
    if (!OnEnd) return;
    std::lock_guard lock(OnEnd->Lock);
    OnEnd->Threads.push_back(std::this_thread::get_id());
  }
  // The threads the streams ended on, shared with the test.
  struct TEnds {
    std::mutex Lock;
    std::vector<std::thread::id> Threads;
  }* OnEnd = nullptr;
  std::int64_t Read(void* ABuffer, std::int64_t ACount) override {
    // The gate is passed before reading, so while a read is held none of its bytes are counted
    // yet.
    if (FGate) FGate->BeforeRead();
    // With FMaxRead 1000, a request for a whole chunk asks the inner stream for only 1000 bytes,
    // so the calculator must cope with short reads.
    const std::int64_t n = FInner->Read(ABuffer, FMaxRead > 0 ? std::min(ACount, FMaxRead) : ACount);
    // Only positive results are added, so a failed read with a negative result cannot lower the
    // total.
    FCount += n > 0 ? n : 0;
    return n;
  }
  std::int64_t Seek(std::int64_t AOffset, TNxSeekOrigin AOrigin) override {
    // With FailSeek set, any seek reports position 0 without moving, so a seek to a block start at
    // 100 looks as if it never got there.
    return FailSeek ? 0 : FInner->Seek(AOffset, AOrigin);
  }
  std::int64_t Size() override { return FInner->Size(); }
  TNxNativeHandle Handle() const override { return FInner->Handle(); }
  bool FailSeek = false;

 private:
  TNxStreamPtr FInner;
  std::int64_t& FCount;
  std::int64_t FMaxRead;
  TReadGate* FGate;
};

class TCountingCalculator final : public TNxHashCalculator {
 public:
  using TNxHashCalculator::TNxHashCalculator;
  // Every stream the calculator creates adds to this one counter, so tests that hash several files
  // reset it before each file.
  std::int64_t BytesRead = 0;
  std::int64_t MaxRead = 0;  // above 0: no read returns more
  TReadGate* Gate = nullptr;
  bool FailSeek = false;
  bool UnknownSize = false;
  TCountingStream::TEnds* StreamEnds = nullptr;  // outlives the calculator and its streams

 protected:
  // Lets the base class build the request and open its stream, then wraps that stream. The knobs
  // are copied when the request is created, so a change to MaxRead, FailSeek or UnknownSize
  // affects only later requests.
  std::unique_ptr<TNxHashRequest> CreateRequest(TNxHashes AHashes, TNxFileHashInfo* AInfo) override {
    auto request = TNxHashCalculator::CreateRequest(AHashes, AInfo);
    auto stream = std::make_unique<TCountingStream>(request->TakeStream(), BytesRead, MaxRead, Gate);
    stream->FailSeek = FailSeek;
    stream->OnEnd = StreamEnds;
    request->SetStream(std::move(stream));
    // A size of -1 tells the worker the length is unknown, so it reads until the stream returns no
    // more.
    if (UnknownSize) request->SetSize(-1);
    return request;
  }
};

class HashCalculator : public testing::Test {
 protected:
  // Dispatcher and StreamEnds are declared before Calc, so they are built before it and destroyed
  // after it. Each handler appends one word to Log, so tests can compare the exact order of the
  // worker's messages.
  HashCalculator() : Calc(Dispatcher) {
    Calc.StreamEnds = &StreamEnds;
    Calc.OnCalculationBegin = [this](TNxHashCalculator&, TNxFileHashInfo&, std::int64_t ASize) {
      Log.push_back("begin " + std::to_string(ASize));
    };
    Calc.OnCalculationProgress = [this](TNxHashCalculator&, TNxFileHashInfo&, double) { ++Progress; };
    Calc.OnCalculationPaused = [this](TNxHashCalculator&) { Log.push_back("paused"); };
    Calc.OnCalculationResumed = [this](TNxHashCalculator&, TNxFileHashInfo&) { Log.push_back("resumed"); };
    Calc.OnCalculationComplete = [this](TNxHashCalculator&, TNxFileHashInfo&) { Log.push_back("complete"); };
    Calc.OnCalculationError = [this](TNxHashCalculator&, TNxFileHashInfo& AInfo) {
      // Cancellation and failure arrive through the same handler and are told apart only by the
      // record's status.
      Log.push_back(AInfo.Status() == fhsCanceled ? "canceled" : "error");
    };
    Calc.OnCalculatorStopping = [this](TNxHashCalculator&, TNxFileHashInfo&) { Log.push_back("stopping"); };
  }

  // Writes ASize pattern bytes to a temporary file and lists it; a nonzero AOffset or ALength
  // selects a block of that file. If the list refuses the entry, info stays null, which is why the
  // block test checks all three records.
  TNxFileHashInfo* AddFile(const std::string& AName, std::size_t ASize, std::int64_t AOffset = 0,
                           std::int64_t ALength = 0) {
    TNxFileHashInfo* info = nullptr;
    const std::string path = Files.Write(AName, PatternBytes(ASize));
    List.Add(path, info, AOffset, ALength);
    if (info) info->SetData(info);  // as if a view line showed it: progress is reported
    return info;
  }

  // Delivers the worker's messages until APredicate holds; false past the deadline.
  template <typename TPredicate>
  bool RunUntil(TPredicate APredicate) {
    // Every round of waiting also handles the dispatcher's pending messages for up to AMaxMs, so
    // the worker's messages are delivered by this thread while the test waits.
    return WaitUntil(APredicate, [this](int AMaxMs) { Dispatcher.WaitAndProcess(AMaxMs); });
  }
  bool RunUntilIdle() {
    // Waits only until no calculation is running; the worker itself may still be alive, as the
    // cancel-while-paused test shows.
    return RunUntil([this] { return !Calc.IsCalculating(); });
  }
  bool RunUntilLogged(const std::string& AEntry) {
    // Looks only at the newest entry, so if another message comes after AEntry before the check
    // runs, the wait runs until the deadline.
    return RunUntil([&] { return !Log.empty() && Log.back() == AEntry; });
  }

  TTempFiles Files;
  TNxFileHashList List;
  TNxQueueDispatcher Dispatcher;
  TCountingStream::TEnds StreamEnds;
  TCountingCalculator Calc;
  std::vector<std::string> Log;
  int Progress = 0;
};

// Hashes the ASize bytes that start at AOffset in one call. For example (hshSha256, 300, 100)
// covers positions 100 to 399, the block that AddFile("blk", 1000, 100, 300) selects.
std::string ExpectedDigest(TNxHash AHash, std::size_t ASize, std::size_t AOffset = 0) {
  const auto data = PatternBytes(AOffset + ASize);
  return CreateHashAlgorithm(AHash)->HashFull(data.data() + AOffset, ASize)->ToString();
}

TEST_F(HashCalculator, ZeroLengthFileSendsOnlyBeginAndComplete) {
  // An empty file gets no progress message at all, not even 0 %; only begin and complete are
  // logged.
  TNxFileHashInfo* info = AddFile("empty", 0);
  ASSERT_EQ(Calc.CalculateFile(info, {hshMd5, hshCrc32}), cfrOK);
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(Log, (std::vector<std::string>{"begin 0", "complete"}));
  EXPECT_EQ(Progress, 0);
  EXPECT_EQ(info->Status(), fhsComplete);
  EXPECT_FALSE(info->Queued());
  EXPECT_EQ(info->GetDigest(hshMd5)->ToString(), "D41D8CD98F00B204E9800998ECF8427E");
  // CRC-32 of empty input is all zeros in this text form, next to the MD5 empty-input digest above
  // it.
  EXPECT_EQ(info->GetDigest(hshCrc32)->ToString(), "00000000");
}

TEST_F(HashCalculator, EveryAlgorithmFromOneReadOfEachByte) {
  // Three whole chunks plus a partial fourth; a total equal to the size shows every algorithm was
  // fed from a single read of each byte.
  const std::size_t size = 3 * HashCalcChunkSize + 12345;
  TNxFileHashInfo* info = AddFile("ten", size);
  ASSERT_EQ(Calc.CalculateFile(info, TNxHashes::All()), cfrOK);
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(Calc.BytesRead, static_cast<std::int64_t>(size));
  for (int i = 0; i < HashCount; ++i)
    EXPECT_EQ(info->GetDigest(HashAt(i))->ToString(), ExpectedDigest(HashAt(i), size)) << HashDisplayName(HashAt(i));
}

TEST_F(HashCalculator, SiblingsSharingLanesAndShortReadsGiveEachDigest) {
  // Selections that put siblings into shared units (where the processor allows) next to
  // algorithms alone, over reads that return less than asked.
  const std::size_t size = 2 * HashCalcChunkSize + 777;
  const TNxHashes sets[] = {
      {hshSha384, hshSha512},
      {hshSha224, hshSha256, hshCrc32},
      {hshMd5, hshSha384, hshSha512224, hshSha512256},
      {hshSha512256},
  };
  int n = 0;
  // The same four selections are run twice, first with reads left uncapped and then with no read
  // returning more than 1000 bytes.
  for (std::int64_t maxRead : {std::int64_t{0}, std::int64_t{1000}}) {
    for (TNxHashes hashes : sets) {
      Calc.MaxRead = maxRead;
      Calc.BytesRead = 0;
      // n runs across both passes, so each file name is new.
      TNxFileHashInfo* info = AddFile("set" + std::to_string(n++), size);
      ASSERT_EQ(Calc.CalculateFile(info, hashes), cfrOK);
      ASSERT_TRUE(RunUntilIdle());
      EXPECT_EQ(Calc.BytesRead, static_cast<std::int64_t>(size));
      for (TNxHash h : hashes)
        EXPECT_EQ(info->GetDigest(h)->ToString(), ExpectedDigest(h, size))
            << HashDisplayName(h) << ", reads of at most " << maxRead;
    }
  }
}

TEST_F(HashCalculator, CancelWhileReadingAheadDropsTheChunkInHand) {
  // Read 3 is the read-ahead of the third chunk while the second is hashed.
  TReadGate gate(3);
  Calc.Gate = &gate;
  TNxFileHashInfo* info = AddFile("ahead", 10 * HashCalcChunkSize);
  ASSERT_EQ(Calc.CalculateFile(info, TNxHashes::All()), cfrOK);
  ASSERT_TRUE(gate.WaitUntilHeld());
  // The cancel is sent while the worker is inside read 3, and only then is the read let go. That
  // read still finishes, so exactly three chunks are counted and no fourth read follows.
  Calc.CancelCalculation();
  gate.Release();
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(Log.back(), "canceled");
  EXPECT_EQ(info->Status(), fhsCanceled);
  EXPECT_EQ(Calc.BytesRead, static_cast<std::int64_t>(3 * HashCalcChunkSize))
      << "no read after the cancel, and never more than one chunk ahead";
}

TEST_F(HashCalculator, PauseWhileReadingAheadStopsReadingUntilResumed) {
  TReadGate gate(3);
  Calc.Gate = &gate;
  const std::size_t size = 10 * HashCalcChunkSize;
  TNxFileHashInfo* info = AddFile("pause", size);
  ASSERT_EQ(Calc.CalculateFile(info, {hshSha1, hshSha512, hshSha384}), cfrOK);
  ASSERT_TRUE(gate.WaitUntilHeld());
  // As with the cancel, the pause lands during read 3, so the chunk read ahead is the last one
  // read before the paused message.
  Calc.PauseCalculation();
  gate.Release();
  ASSERT_TRUE(RunUntilLogged("paused"));
  EXPECT_EQ(Calc.BytesRead, static_cast<std::int64_t>(3 * HashCalcChunkSize));
  Calc.ResumeCalculation();
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(Log.back(), "complete");
  // After the resume the rest of the file is read, and each digest equals the one for the whole
  // file, so the chunk read before the pause was kept.
  EXPECT_EQ(Calc.BytesRead, static_cast<std::int64_t>(size));
  for (TNxHash h : {hshSha1, hshSha512, hshSha384})
    EXPECT_EQ(info->GetDigest(h)->ToString(), ExpectedDigest(h, size)) << HashDisplayName(h);
}

TEST_F(HashCalculator, ProgressPerChunkFromOneMebibyte) {
  struct Row {
    std::size_t size;
    bool perChunk;
  };
  // 1048575 bytes, one below a mebibyte, gets only the opening progress message; at 1048576 a
  // message is also sent per chunk, so at least two arrive.
  for (const Row& r : {Row{1048575, false}, Row{1048576, true}}) {
    Progress = 0;
    TNxFileHashInfo* info = AddFile(std::string("p").append(std::to_string(r.size)), r.size);
    ASSERT_EQ(Calc.CalculateFile(info, {hshCrc32}), cfrOK);
    ASSERT_TRUE(RunUntilIdle());
    if (r.perChunk)
      EXPECT_GE(Progress, 2) << "0 % and 100 % at least";
    else
      EXPECT_EQ(Progress, 1) << "only the 0 % mark";
  }
}

TEST_F(HashCalculator, BlocksHashTheirBytesAndFailPastTheEnd) {
  TNxFileHashInfo* block = AddFile("blk", 1000, 100, 300);
  // All three records list the same file; the last one reaches byte 1100 of a 1000-byte file, and
  // the one without a length hashes the final 100 bytes.
  TNxFileHashInfo* tail = AddFile("blk", 1000, 900, 0);  // a start without a length: to the end
  TNxFileHashInfo* past = AddFile("blk", 1000, 900, 200);
  ASSERT_TRUE(block && tail && past);
  ASSERT_EQ(Calc.CalculateFile(block, {hshSha256}), cfrOK);
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(block->GetDigest(hshSha256)->ToString(), ExpectedDigest(hshSha256, 300, 100));
  ASSERT_EQ(Calc.CalculateFile(tail, {hshSha256}), cfrOK);
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(tail->GetDigest(hshSha256)->ToString(), ExpectedDigest(hshSha256, 100, 900));
  ASSERT_EQ(Calc.CalculateFile(past, {hshSha256}), cfrOK);
  ASSERT_TRUE(RunUntilIdle());
  // The block past the end ends with the error message and the cannot-open status, and it is no
  // longer queued.
  EXPECT_EQ(Log.back(), "error");
  EXPECT_EQ(past->Status(), fhsErrorCannotOpenFile);
  EXPECT_FALSE(past->Queued());
}

TEST_F(HashCalculator, AFailedSeekIsAnErrorAndAnUnknownSizeReadsToTheEnd) {
  TNxFileHashInfo* block = AddFile("seek", 1000, 100, 300);
  Calc.FailSeek = true;
  ASSERT_EQ(Calc.CalculateFile(block, {hshSha256}), cfrOK);
  ASSERT_TRUE(RunUntilIdle());
  // A block cannot be hashed once its seek fails, because the bytes read would start at the wrong
  // place; the record gets no digests.
  EXPECT_EQ(Log.back(), "error") << "the bytes from the start of the file are not the block's";
  EXPECT_EQ(block->Status(), fhsErrorCannotOpenFile);
  EXPECT_FALSE(block->HasDigestValues());

  Calc.FailSeek = false;
  Calc.UnknownSize = true;
  const std::size_t size = 2 * HashCalcChunkSize + 99;
  TNxFileHashInfo* unknown = AddFile("unknown", size);
  ASSERT_EQ(Calc.CalculateFile(unknown, {hshSha256, hshCrc32}), cfrOK);
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(Log.back(), "complete");
  // With the size unknown, the worker still reads exactly the whole file once and the digest
  // matches.
  EXPECT_EQ(Calc.BytesRead, static_cast<std::int64_t>(size));
  EXPECT_EQ(unknown->GetDigest(hshSha256)->ToString(), ExpectedDigest(hshSha256, size));
}

TEST_F(HashCalculator, StartPausedResumeAndFinish) {
  TNxFileHashInfo* info = AddFile("big", 2 * 1048576);
  // rcoPaused begins the record but holds it before the first read; 2 * 1048576 shows up as
  // 2097152 in the begin message.
  ASSERT_EQ(Calc.CalculateFile(info, {hshSha1}, {rcoPaused}), cfrOK);
  ASSERT_TRUE(RunUntilLogged("paused"));
  EXPECT_EQ(Log, (std::vector<std::string>{"begin 2097152", "paused"}));
  EXPECT_EQ(Calc.BytesRead, 0) << "nothing is read before the resume";
  EXPECT_TRUE(Calc.IsPaused());
  EXPECT_EQ(info->Status(), fhsPaused);
  Calc.ResumeCalculation();
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(Log.back(), "complete");
  // The order is begin, paused, resumed, and finally complete as the last entry.
  EXPECT_EQ(Log[2], "resumed");
  EXPECT_EQ(info->GetDigest(hshSha1)->ToString(), ExpectedDigest(hshSha1, 2 * 1048576));
}

TEST_F(HashCalculator, CancelWhilePausedEndsCanceled) {
  TNxFileHashInfo* info = AddFile("c", 1000);
  ASSERT_EQ(Calc.CalculateFile(info, {hshMd5}, {rcoPaused}), cfrOK);
  ASSERT_TRUE(RunUntilLogged("paused"));
  Calc.CancelCalculation();
  // IsCanceling is true as soon as the call returns, and is false again once the worker has
  // reported the cancel.
  EXPECT_TRUE(Calc.IsCanceling());
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(Log.back(), "canceled");
  EXPECT_EQ(info->Status(), fhsCanceled);
  EXPECT_FALSE(Calc.IsCanceling());
  EXPECT_TRUE(Calc.IsRunning()) << "the worker waits for the next record";
}

TEST_F(HashCalculator, StopWithWaitWhilePaused) {
  // Both records go through the same stop; the only difference is that the second already holds an
  // MD5 digest.
  TNxFileHashInfo* fresh = AddFile("s1", 1000);
  TNxFileHashInfo* earlier = AddFile("s2", 1000);
  earlier->SetDigest(CreateHashAlgorithm(hshMd5)->HashFull("x", 1));
  for (TNxFileHashInfo* info : {fresh, earlier}) {
    // Every pass starts the calculator again after the previous StopCalculator(true).
    ASSERT_EQ(Calc.CalculateFile(info, {hshSha1}, {rcoPaused}), cfrOK);
    ASSERT_TRUE(RunUntilLogged("paused"));
    Calc.StopCalculator(true);  // returns only after the worker ended and its messages were handled
    EXPECT_FALSE(Calc.IsRunning());
    EXPECT_EQ(Log.back(), "stopping");
    EXPECT_FALSE(info->Queued());
  }
  EXPECT_EQ(fresh->Status(), fhsCanceled);
  // A stopped record with no digests ends canceled, but one that still has digests from another
  // algorithm ends complete.
  EXPECT_EQ(earlier->Status(), fhsComplete) << "it still holds digests of another algorithm";
}

TEST_F(HashCalculator, RefusesWhileBusyAndWithoutWork) {
  TNxFileHashInfo* first = AddFile("b1", 1000);
  TNxFileHashInfo* second = AddFile("b2", 1000);
  second->SetDigest(CreateHashAlgorithm(hshMd5)->HashFull("x", 1));
  ASSERT_EQ(Calc.CalculateFile(first, {hshMd5}, {rcoPaused}), cfrOK);
  // While a record is in hand, CalculateFile refuses another one and does not touch it.
  EXPECT_EQ(Calc.CalculateFile(second, {hshMd5}), cfrNotSent);
  EXPECT_TRUE(second->HasDigestValues()) << "the refused record is not touched";
  // Waits for the worker to end, so the refusals below are checked on a calculator that is not
  // running.
  Calc.StopCalculator(true);

  EXPECT_EQ(Calc.CalculateFile(second, {}), cfrNotSent) << "no algorithm requested";
  EXPECT_EQ(Calc.CalculateFile(nullptr, {hshMd5}), cfrNotSent);

  TNxFileHashInfo* missing = nullptr;
  ASSERT_TRUE(List.Add(Files.Path("missing"), missing));
  // The open happens inside CalculateFile, so a missing file is reported at once with cfrError and
  // the record's status is set before any message.
  EXPECT_EQ(Calc.CalculateFile(missing, {hshMd5}), cfrError);
  EXPECT_EQ(missing->Status(), fhsErrorCannotOpenFile);
  EXPECT_FALSE(Calc.IsRunning()) << "a failed open starts no worker";
}

TEST_F(HashCalculator, EveryRecordHandedOverEndsOnceWhateverTheStopOrder) {
  // The main window stops without waiting at the end of every run and may start the
  // next one at once; each record it was told was started must come back exactly once.
  std::map<TNxFileHashInfo*, int> ends;
  // Complete, error and stopping are the three ways a record can end; counting them together shows
  // no record ends twice or is lost.
  auto ended = [&](TNxHashCalculator&, TNxFileHashInfo& AInfo) { ++ends[&AInfo]; };
  Calc.OnCalculationComplete = ended;
  Calc.OnCalculationError = ended;
  Calc.OnCalculatorStopping = ended;
  std::vector<TNxFileHashInfo*> started;
  for (int i = 0; i < 150; ++i) {
    TNxFileHashInfo* info = AddFile("r" + std::to_string(i), 3000);
    const TNxCalculateFunctionReturn result = Calc.CalculateFile(info, {hshMd5});
    if (result == cfrOK) {
      // cfrOK is the only result that counts as started, so only these records must end.
      info->SetStatus(fhsInProgress);  // as the window does
      started.push_back(info);
    } else {
      // Busy with the record before, or its worker still stopping: not started.
      EXPECT_TRUE(result == cfrNotSent || result == cfrCalculatorError);
    }
    // The remainders vary the pattern: waiting for idle every third record, canceling when i % 5
    // is 1, always stopping without waiting, and handling pending messages on even i.
    if (i % 3 == 0) RunUntilIdle();
    if (i % 5 == 1) Calc.CancelCalculation();
    Calc.StopCalculator(false);
    // Varied pauses land the next request before, during and after the worker's ending.
    std::this_thread::sleep_for(std::chrono::microseconds(100 * (i % 7)));
    if (i % 2 == 0) Dispatcher.ProcessPending();
  }
  // Waits for the worker to end, not only for idle, so every end message has been delivered before
  // the counts are checked.
  ASSERT_TRUE(RunUntil([this] { return !Calc.IsRunning(); }));
  EXPECT_FALSE(started.empty());
  for (TNxFileHashInfo* info : started) {
    EXPECT_NE(info->Status(), fhsInProgress) << info->FileCaption();
    EXPECT_FALSE(info->Queued()) << info->FileCaption();
    // operator[] starts a record that was never reported at 0, so a lost end fails here the same
    // way as a doubled one.
    EXPECT_EQ(ends[info], 1) << info->FileCaption();
  }
}

TEST_F(HashCalculator, ARecalculationNeverKeepsAStaleMatch) {
  TNxFileHashInfo* info = AddFile("m", 1000);
  // The comparison value is the correct MD5, so the first run must report that every digest
  // matches.
  info->SetComparisonDigest(hshMd5, ExpectedDigest(hshMd5, 1000), dotHexUpperCase);
  ASSERT_EQ(Calc.CalculateFile(info, {hshMd5}), cfrOK);
  ASSERT_TRUE(RunUntilIdle());
  ASSERT_EQ(info->GetDigestsMatchStatus(), fdmAllMatch);
  ASSERT_EQ(List.Statistics().Match, 1);

  // Started again and skipped: no digest, so no match, and the skip is counted.
  ASSERT_EQ(Calc.CalculateFile(info, {hshMd5}, {rcoPaused}), cfrOK);
  EXPECT_FALSE(info->HasDigestValues());
  EXPECT_EQ(info->GetDigestsMatchStatus(), fdmUnavailable);
  EXPECT_EQ(List.Statistics().Match, 0);
  ASSERT_TRUE(RunUntilLogged("paused"));
  Calc.CancelCalculation();
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(info->Status(), fhsCanceled);
  // The cancel is counted once, and the earlier match does not come back.
  EXPECT_EQ(List.Statistics().Canceled, 1);
  EXPECT_EQ(List.Statistics().Match, 0);
}

TEST_F(HashCalculator, ASkipBetweenRecordsDoesNotSwallowTheNextOne) {
  TNxFileHashInfo* first = AddFile("k1", 1000);
  TNxFileHashInfo* second = AddFile("k2", 1000);
  ASSERT_EQ(Calc.CalculateFile(first, {hshCrc32}), cfrOK);
  ASSERT_TRUE(RunUntilIdle());
  // No record is in hand, so the cancel has nothing to mark and must not carry over to the next
  // record.
  Calc.CancelCalculation();  // the worker runs, but no record is in hand
  EXPECT_FALSE(Calc.IsCanceling());
  ASSERT_EQ(Calc.CalculateFile(second, {hshCrc32}, {rcoPaused}), cfrOK);
  ASSERT_TRUE(RunUntilLogged("paused"));
  Calc.CancelCalculation();
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(Log.back(), "canceled");
  EXPECT_EQ(second->Status(), fhsCanceled);
}

TEST_F(HashCalculator, RecordsSentAheadEndInOrderEachWithItsOwnMessages) {
  // Sizes around the chunk and the team's threshold, and a change of selection midway.
  const std::size_t sizes[] = {0, 1, 4096, 16383, 16384, HashCalcChunkSize, HashCalcChunkSize + 1, 4096, 77};
  std::vector<TNxFileHashInfo*> infos;
  std::vector<std::string> expected;
  for (std::size_t i = 0; i < std::size(sizes); ++i) {
    infos.push_back(AddFile("q" + std::to_string(i), sizes[i]));
    expected.push_back("begin " + std::to_string(sizes[i]));
    expected.push_back("complete");
  }
  const auto hashesOf = [](std::size_t AIndex) {
    return AIndex < 5 ? TNxHashes{hshSha256} : TNxHashes{hshMd5, hshSha1, hshCrc32};
  };
  // On an idle calculator CalculateNext starts the record at once; while busy it queues it behind
  // the others.
  ASSERT_EQ(Calc.CalculateNext(infos[0], hashesOf(0)), cfrOK) << "idle: as CalculateFile";
  for (std::size_t i = 1; i < infos.size(); ++i) ASSERT_EQ(Calc.CalculateNext(infos[i], hashesOf(i)), cfrOK) << i;
  // A record already queued or running is refused a second time, and CalculateFile is also refused
  // while queued work remains.
  EXPECT_EQ(Calc.CalculateNext(infos[3], {hshMd5}), cfrNotSent) << "a record already sent";
  EXPECT_EQ(Calc.CalculateFile(AddFile("other", 10), {hshMd5}), cfrNotSent) << "CalculateFile still waits its turn";
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(Calc.QueuedCount(), 0u);
  // Each record's begin is followed by its own complete before the next record begins, in the
  // order the records were sent.
  EXPECT_EQ(Log, expected);
  for (std::size_t i = 0; i < infos.size(); ++i) {
    EXPECT_EQ(infos[i]->Status(), fhsComplete) << i;
    for (TNxHash h : hashesOf(i)) EXPECT_EQ(infos[i]->GetDigest(h)->ToString(), ExpectedDigest(h, sizes[i])) << i;
  }
}

TEST_F(HashCalculator, ACancelEndsEveryRecordSentAheadAndAStopEndsThemOnce) {
  std::vector<TNxFileHashInfo*> infos;
  for (int i = 0; i < 5; ++i) infos.push_back(AddFile("c" + std::to_string(i), 3000));
  ASSERT_EQ(Calc.CalculateFile(infos[0], {hshMd5}, {rcoPaused}), cfrOK);
  for (int i = 1; i < 5; ++i) ASSERT_EQ(Calc.CalculateNext(infos[i], {hshMd5}), cfrOK);
  ASSERT_TRUE(RunUntilLogged("paused"));
  // Records cannot be sent ahead while the calculator is paused or canceling.
  EXPECT_EQ(Calc.CalculateNext(AddFile("late", 10), {hshMd5}), cfrNotSent) << "refused while paused";
  Calc.CancelCalculation();
  EXPECT_EQ(Calc.CalculateNext(AddFile("late2", 10), {hshMd5}), cfrNotSent) << "refused while canceling";
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_FALSE(Calc.IsCanceling());
  // Only the first record was paused; the cancel then ends it and every queued record, each still
  // sending begin before canceled.
  EXPECT_EQ(Log, (std::vector<std::string>{"begin 3000", "paused", "canceled", "begin 3000", "canceled", "begin 3000",
                                           "canceled", "begin 3000", "canceled", "begin 3000", "canceled"}));
  for (TNxFileHashInfo* info : infos) EXPECT_EQ(info->Status(), fhsCanceled);

  // A stop with records waiting: each ends exactly once.
  std::map<TNxFileHashInfo*, int> ends;
  auto ended = [&](TNxHashCalculator&, TNxFileHashInfo& AInfo) { ++ends[&AInfo]; };
  Calc.OnCalculationComplete = ended;
  Calc.OnCalculationError = ended;
  Calc.OnCalculatorStopping = ended;
  ASSERT_EQ(Calc.CalculateFile(infos[0], {hshMd5}, {rcoPaused}), cfrOK);
  for (int i = 1; i < 5; ++i) ASSERT_EQ(Calc.CalculateNext(infos[i], {hshMd5}), cfrOK);
  // Stopping with four records queued behind a paused one must end each of the five exactly once.
  Calc.StopCalculator(true);
  ASSERT_TRUE(RunUntil([this] { return !Calc.IsRunning(); }));
  EXPECT_FALSE(Calc.IsCalculating());
  for (TNxFileHashInfo* info : infos) {
    EXPECT_EQ(ends[info], 1) << info->FileCaption();
    EXPECT_NE(info->Status(), fhsInProgress);
  }
}

TEST_F(HashCalculator, ARecordListedWithoutItsSizeLearnsItWhenItsFileOpens) {
  for (const std::size_t size : {std::size_t{0}, std::size_t{4096}, 2 * HashCalcChunkSize + 7}) {
    const std::string path = Files.Write("listed" + std::to_string(size), PatternBytes(size));
    TNxFileHashInfo* info = nullptr;
    // The size -1 lists the file without a length; the begin message and FileSize must then show
    // the size found when the file is opened.
    ASSERT_TRUE(List.Add(path, path, -1, pthDos, info, 0, 0));
    ASSERT_EQ(Calc.CalculateFile(info, {hshSha256}), cfrOK);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(info->FileSize(), static_cast<std::int64_t>(size));
    EXPECT_NE(std::find(Log.begin(), Log.end(), "begin " + std::to_string(size)), Log.end());
    EXPECT_EQ(Log.back(), "complete");
    EXPECT_EQ(info->GetDigest(hshSha256)->ToString(), ExpectedDigest(hshSha256, size));
  }
}

TEST_F(HashCalculator, ACompletedFileIsClosedOnTheOwnersThread) {
  TNxFileHashInfo* info = AddFile("closed", 5000);
  ASSERT_EQ(Calc.CalculateFile(info, {hshMd5}), cfrOK);
  ASSERT_TRUE(RunUntilIdle());
  std::lock_guard lock(StreamEnds.Lock);
  // The test made exactly one stream, and the single entry shows it was destroyed on the thread
  // that runs the test and handles the messages.
  EXPECT_EQ(StreamEnds.Threads, std::vector<std::thread::id>{std::this_thread::get_id()});
}

TEST_F(HashCalculator, VanishedFileFailsToOpen) {
  TNxFileHashInfo* info = AddFile("v", 5000);
  // The file disappears after it was listed, so the synchronous open in CalculateFile fails.
  std::filesystem::remove(TTempFiles::FromUtf8(info->FileName()));
  EXPECT_EQ(Calc.CalculateFile(info, {hshCrc32}), cfrError);
  EXPECT_EQ(info->Status(), fhsErrorCannotOpenFile);
}

TEST(HashString, BytesOfEachTextForm) {
  auto digestOf = [](const TNxBytes& ABytes) {
    return CreateHashAlgorithm(hshSha256)->HashFull(ABytes.data(), ABytes.size())->ToString();
  };
  struct Row {
    // Each row feeds the text through one overload; the expected digest is then computed from the
    // listed bytes.
    std::function<bool(const INxDigestList&)> hash;
    TNxBytes bytes;
  };
  // The rows fix the byte order: UTF-16 and UTF-32 with false are low byte first, UTF-32 with true
  // is high byte first. The two-byte UTF-8 input gives two bytes as UTF-16BE, one byte as ANSI and
  // itself as UTF-8.
  const Row rows[] = {
      {[](auto& r) { return TNxHashCalculator::HashString(u"abc", {hshSha256}, r); }, {0x61, 0, 0x62, 0, 0x63, 0}},
      {[](auto& r) { return TNxHashCalculator::HashString(U"abc", false, {hshSha256}, r); },
       {0x61, 0, 0, 0, 0x62, 0, 0, 0, 0x63, 0, 0, 0}},
      {[](auto& r) { return TNxHashCalculator::HashString(U"a", true, {hshSha256}, r); }, {0, 0, 0, 0x61}},
      {[](auto& r) { return TNxHashCalculator::HashString("\xC3\xA9", teUTF16BE, {hshSha256}, r); }, {0x00, 0xE9}},
      {[](auto& r) { return TNxHashCalculator::HashString("\xC3\xA9", teANSI, {hshSha256}, r); }, {0xE9}},
      {[](auto& r) { return TNxHashCalculator::HashString("\xC3\xA9", teUTF8, {hshSha256}, r); }, {0xC3, 0xA9}},
      {[](auto& r) { return TNxHashCalculator::HashAnsiString("ab", {hshSha256}, r); }, {0x61, 0x62}},
  };
  for (const Row& r : rows) {
    auto results = CreateDigestList();
    ASSERT_TRUE(r.hash(results));
    EXPECT_EQ(results->FindHash(hshSha256)->ToString(), digestOf(r.bytes));
  }
  auto results = CreateDigestList();
  // An empty selection or a null list is refused with false.
  EXPECT_FALSE(TNxHashCalculator::HashString(u"abc", {}, results));
  EXPECT_FALSE(TNxHashCalculator::HashString(u"abc", {hshMd5}, nullptr));
  results->Add(CreateDigest(hshMd5));  // an algorithm already present stays as it was
  ASSERT_TRUE(TNxHashCalculator::HashString(u"abc", {hshMd5, hshSha1}, results));
  // The empty MD5 digest already in the list is kept rather than replaced, while the missing SHA-1
  // is added.
  EXPECT_TRUE(results->FindHash(hshMd5)->IsEmpty());
  EXPECT_FALSE(results->FindHash(hshSha1)->IsEmpty());
}

}  // namespace
