#pragma once
// Runs one folder listing to its end on the test's thread and records what the owner saw.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "uThreadedEnumFolder.h"

struct TListingOutcome {
  int Result = -1;
  int EndCallbacks = 0;
  int BusyEnds = 0;
  std::vector<std::string> List;
};

// Delivers the task's messages until the end callback ran; fails the test past a
// generous deadline (only a lost message gets there).
inline void PumpUntilEnded(TNxQueueDispatcher& ADispatcher, const TListingOutcome& AOutcome) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (AOutcome.EndCallbacks == 0 && std::chrono::steady_clock::now() < deadline) ADispatcher.WaitAndProcess(100);
  ASSERT_EQ(AOutcome.EndCallbacks, 1) << "the listing never reported its end";
}

inline void Observe(TThreadedEnumFolder& AEnum, TListingOutcome& AOutcome) {
  AEnum.SetEndOperationCallback([&AOutcome](TThreadedEnumFolder& ASender) {
    ++AOutcome.EndCallbacks;
    AOutcome.Result = ASender.GetResult();
    AOutcome.List = ASender.TakeList();
  });
  AEnum.OnBusyEnd = [&AOutcome](TThreadedEnumFolder&) { ++AOutcome.BusyEnds; };
}

inline TListingOutcome RunListing(const std::vector<std::string>& AFolders, const std::vector<std::string>& AList,
                                  bool ARecursive) {
  TNxQueueDispatcher dispatcher;
  TListingOutcome outcome;
  {
    TThreadedEnumFolder enumFolder(dispatcher);
    Observe(enumFolder, outcome);
    enumFolder.SetList(AList);
    enumFolder.SetFolders(AFolders, ARecursive);
    if (enumFolder.StartOperation() == esShowBusyWindow) PumpUntilEnded(dispatcher, outcome);
  }
  return outcome;
}
