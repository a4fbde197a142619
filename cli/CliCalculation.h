#pragma once
// Runs the calculator over every record of a queue, one after another, on the calling
// thread's dispatcher, with progress on a terminal. The next files are sent ahead while
// one is hashed (TNxHashCalculator::CalculateNext).

#include <functional>

#include "uFileHashList.h"

class TCliCalculation {
 public:
  // AHashes: what to compute for records that request nothing themselves.
  TCliCalculation(TNxFileHashList& AList, TNxHashes AHashes, bool AShowProgress)
      : FList(AList), FHashes(AHashes), FShowProgress(AShowProgress) {}
  // Calls ADone for every record in queue order once it has ended, in any state. ADone
  // may delete the record from the queue: the run does not touch it again.
  void Run(const std::function<void(TNxFileHashInfo&)>& ADone);

 private:
  TNxFileHashList& FList;
  TNxHashes FHashes;
  bool FShowProgress;
};

// "<name>: reason" for a record that ended in an error state; empty otherwise.
std::string RecordError(const TNxFileHashInfo& AInfo);
