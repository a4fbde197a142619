#include "CliCalculation.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <vector>
#include <cstdio>


void TCliCalculation::Run(const std::function<void(TNxFileHashInfo&)>& ADone, const TFeed& AFeed,
                          std::size_t AExpected) {
  std::optional<TCliCalculator> own;
  TCliCalculator& shared = FShared ? *FShared : own.emplace();
  TNxQueueDispatcher& dispatcher = shared.Dispatcher;
  TNxHashCalculator& calculator = shared.Calculator;
  std::vector<TNxFileHashInfo*> records;
  records.reserve(std::max(static_cast<std::size_t>(FList.Count()), AExpected));
  for (TNxFileHashInfo* info : FList) records.push_back(info);
  // Each record is done once its calculation ended or it was never sent; records are
  // reported in the list's order. The calculator ends the records sent in the order sent.
  std::vector<char> done(records.size(), 0);
  std::size_t counted = std::max(records.size(), AExpected);  // what the run's total has of these
  FProgress.AddExpected(counted);
  bool fedAll = !AFeed;
  // True when a record is there to be sent, asking the feed when every known one is.
  const auto haveNext = [&](std::size_t ANext) {
    if (ANext < records.size()) return true;
    if (fedAll) return false;
    std::vector<TNxFileHashInfo*> added;
    fedAll = !AFeed(added);
    records.insert(records.end(), added.begin(), added.end());
    done.resize(records.size(), 0);
    if (records.size() > counted) {
      FProgress.AddExpected(records.size() - counted);
      counted = records.size();
    }
    return ANext < records.size();
  };
  std::deque<std::size_t> sent;
  calculator.OnCalculationBegin = [&](TNxHashCalculator&, TNxFileHashInfo&, std::int64_t ASize) {
    FProgress.FileBegun(ASize);
  };
  calculator.OnCalculationProgress = [&](TNxHashCalculator&, TNxFileHashInfo&, double APercent) {
    FProgress.FileProgress(APercent);
  };
  const auto ended = [&](TNxHashCalculator&, TNxFileHashInfo&) {
    if (sent.empty()) return;
    done[sent.front()] = 1;
    sent.pop_front();
  };
  calculator.OnCalculationComplete = ended;
  calculator.OnCalculationError = ended;
  calculator.OnCalculatorStopping = ended;

  // Files go to the worker ahead of their turn (CalculateNext): it goes from one to the
  // next without waiting for this thread, which on a busy machine may not get a core for
  // a while. What is ahead is bounded by the calculator and by the records not yet reported.
  constexpr std::size_t MostAhead = TNxHashCalculator::MostQueuedFiles + 1;
  std::size_t next = 0, reported = 0;
  while (reported < records.size() || !fedAll) {
    while (next - reported < MostAhead && haveNext(next)) {
      TNxFileHashInfo* info = records[next];
      // The calculator reports progress only for records a view shows; here the terminal does.
      info->SetData(info);
      if (info->Status() != fhsErrorFileNotExist) {
        const TNxHashes request = info->RequestHashes().Empty() ? FHashes : TNxHashes{};
        const TNxCalculateFunctionReturn result = calculator.CalculateNext(info, request);
        if (result == cfrOK) {
          sent.push_back(next++);
          continue;
        }
        if (result == cfrNotSent && calculator.IsCalculating()) break;  // full: its turn comes
      }
      done[next++] = 1;
    }
    while (reported < next && done[reported]) {
      FProgress.Clear();
      TNxFileHashInfo& record = *records[reported++];
      ADone(record);
      FProgress.FileDone(record.FileSize());
    }
    if (reported >= records.size() && fedAll) break;
    if (calculator.IsCalculating()) {
      dispatcher.WaitAndProcess(100);
    } else if (reported < next && !done[reported]) {
      // Nothing is calculated, so nothing sent can still end.
      for (const std::size_t i : sent) done[i] = 1;
      sent.clear();
    }
  }
  if (own) calculator.StopCalculator(true);
  // The handlers hold this run's state: a shared calculator must not call them later.
  calculator.OnCalculationBegin = nullptr;
  calculator.OnCalculationProgress = nullptr;
  calculator.OnCalculationComplete = nullptr;
  calculator.OnCalculationError = nullptr;
  calculator.OnCalculatorStopping = nullptr;
  FProgress.Clear();  // what the command says next starts on a clean line
}

std::string RecordError(const TNxFileHashInfo& AInfo) {
  switch (AInfo.Status()) {
    case fhsErrorFileNotExist: return "no such file or folder";
    case fhsErrorCannotOpenFile: return "cannot be opened or read";
    case fhsError: return "failed";
    case fhsCanceled: return "canceled";
    default: return {};
  }
}
