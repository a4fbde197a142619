#pragma once
// Runs one folder listing to its end on the test's thread and records what the owner saw.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WaitUntil.h"
#include "uThreadedEnumFolder.h"

struct TListingOutcome {
  int Result = -1;
  int EndCallbacks = 0;
  int BusyEnds = 0;
  std::vector<std::string> List;
  std::vector<std::int64_t> Sizes;
};

// Delivers the task's messages until the end callback ran; fails the test past the
// deadline (only a lost message gets there).
inline void PumpUntilEnded(TNxQueueDispatcher& ADispatcher, const TListingOutcome& AOutcome) {
  WaitUntil([&] { return AOutcome.EndCallbacks != 0; }, [&](int AMaxMs) { ADispatcher.WaitAndProcess(AMaxMs); });
  ASSERT_EQ(AOutcome.EndCallbacks, 1) << "the listing never reported its end";
}

inline void Observe(TThreadedEnumFolder& AEnum, TListingOutcome& AOutcome) {
  AEnum.SetEndOperationCallback([&AOutcome](TThreadedEnumFolder& ASender) {
    ++AOutcome.EndCallbacks;
    AOutcome.Result = ASender.GetResult();
    AOutcome.List = ASender.TakeList();
    AOutcome.Sizes = ASender.TakeSizes();
  });
  AEnum.OnBusyEnd = [&AOutcome](TThreadedEnumFolder&) { ++AOutcome.BusyEnds; };
}

// A listing of AFolders and the handed-in AList, observed through AOutcome.
inline std::unique_ptr<TThreadedEnumFolder> NewListing(TNxQueueDispatcher& ADispatcher, TNxFolderReader& AReader,
                                                       TListingOutcome& AOutcome,
                                                       const std::vector<std::string>& AFolders,
                                                       std::vector<std::string> AList, bool ARecursive) {
  auto listing = std::make_unique<TThreadedEnumFolder>(ADispatcher, AReader);
  Observe(*listing, AOutcome);
  listing->SetList(std::move(AList));
  listing->SetFolders(AFolders, ARecursive);
  return listing;
}

// Runs a listing to its end, the window's delay included.
inline void RunToEnd(TNxQueueDispatcher& ADispatcher, TThreadedEnumFolder& AListing, const TListingOutcome& AOutcome) {
  if (AListing.StartOperation() == esShowBusyWindow) PumpUntilEnded(ADispatcher, AOutcome);
}

inline TListingOutcome RunListing(const std::vector<std::string>& AFolders, const std::vector<std::string>& AList,
                                  bool ARecursive) {
  TNxQueueDispatcher dispatcher;
  TListingOutcome outcome;
  {
    const auto listing = NewListing(dispatcher, PlatformFolderReader(), outcome, AFolders, AList, ARecursive);
    RunToEnd(dispatcher, *listing, outcome);
  }
  return outcome;
}
