#pragma once
// Runs the calculator over every record of a queue, one after another, on the calling
// thread's dispatcher, with progress on a terminal. The next files are sent ahead while
// one is hashed (TNxHashCalculator::CalculateNext).

#include <functional>
#include <vector>

#include "CliProgress.h"
#include "uFileHashList.h"
#include "uHashCalculator.h"
#include "NxLib.Task.h"

// A calculator and its dispatcher kept across the calculations of one command (a long
// list checked a slice at a time): its worker is started once, not once a slice.
struct TCliCalculator {
  TNxQueueDispatcher Dispatcher;
  TNxHashCalculator Calculator{Dispatcher};
};

class TCliCalculation {
 public:
  // AHashes: what to compute for records that request nothing themselves.
  // AProgress is the whole run's, which may be made of several calculations.
  // ACalculator: one to share with other calculations; without it the run has its own.
  TCliCalculation(TNxFileHashList& AList, TNxHashes AHashes, TCliProgress& AProgress,
                  TCliCalculator* ACalculator = nullptr)
      : FList(AList), FHashes(AHashes), FProgress(AProgress), FShared(ACalculator) {}
  // Adds further records to the queue while the run goes on and appends them to AAdded;
  // false once there is nothing more. Building records overlaps hashing that way.
  using TFeed = std::function<bool(std::vector<TNxFileHashInfo*>& AAdded)>;

  // Calls ADone for every record in queue order once it has ended, in any state. AFeed,
  // when given, is asked for more whenever every record known has been sent; AExpected
  // is the number of records the progress line counts on (added to the run's total).
  void Run(const std::function<void(TNxFileHashInfo&)>& ADone, const TFeed& AFeed = {}, std::size_t AExpected = 0);

 private:
  TNxFileHashList& FList;
  TNxHashes FHashes;
  TCliProgress& FProgress;
  TCliCalculator* FShared;
};

// "<name>: reason" for a record that ended in an error state; empty otherwise.
std::string RecordError(const TNxFileHashInfo& AInfo);
