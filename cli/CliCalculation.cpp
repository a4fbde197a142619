#include "CliCalculation.h"

#include <chrono>
#include <cstdio>

#include "uHashCalculator.h"

namespace {

using TClock = std::chrono::steady_clock;

// One status line on standard error, rewritten in place a few times a second.
class TProgressLine {
 public:
  explicit TProgressLine(bool AEnabled) : FEnabled(AEnabled) {}
  ~TProgressLine() { Clear(); }

  void Begin(int AIndex, int ACount, const TNxFileHashInfo& AInfo, std::int64_t ASize) {
    FIndex = AIndex, FCount = ACount, FName = AInfo.FileCaption(), FSize = ASize;
    FStart = TClock::now();
  }
  void Update(double APercent) {
    if (!FEnabled) return;
    const auto now = TClock::now();
    if (FShown && now - FLastShown < std::chrono::milliseconds(250) && APercent < 100.0) return;
    const double seconds = std::chrono::duration<double>(now - FStart).count();
    const double rate = seconds > 0 ? FSize * APercent / 100.0 / seconds / 1e6 : 0.0;
    std::string name = FName.size() > 40 ? "..." + FName.substr(FName.size() - 37) : FName;
    std::fprintf(stderr, "\r\033[K[%d/%d] %5.1f%% %8.1f MB/s  %s", FIndex, FCount, APercent, rate, name.c_str());
    std::fflush(stderr);
    FShown = true;
    FLastShown = now;
  }
  void Clear() {
    if (!FShown) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    FShown = false;
  }

 private:
  bool FEnabled;
  bool FShown = false;
  int FIndex = 0, FCount = 0;
  std::string FName;
  std::int64_t FSize = 0;
  TClock::time_point FStart, FLastShown;
};

}  // namespace

void TCliCalculation::Run(const std::function<void(TNxFileHashInfo&)>& ADone) {
  TNxQueueDispatcher dispatcher;
  TNxHashCalculator calculator(dispatcher);
  TProgressLine progress(FShowProgress);
  int index = 0;
  calculator.OnCalculationBegin = [&](TNxHashCalculator&, TNxFileHashInfo& AInfo, std::int64_t ASize) {
    progress.Begin(index, FList.Count(), AInfo, ASize);
  };
  calculator.OnCalculationProgress = [&](TNxHashCalculator&, TNxFileHashInfo&, double APercent) {
    progress.Update(APercent);
  };
  for (TNxFileHashInfo* info : FList) {
    ++index;
    // The calculator reports progress only for records a view shows; here the terminal does.
    info->SetData(info);
    if (info->Status() != fhsErrorFileNotExist) {
      const TNxHashes request = info->RequestHashes().Empty() ? FHashes : TNxHashes{};
      if (calculator.CalculateFile(info, request) == cfrOK)
        while (calculator.IsCalculating()) dispatcher.WaitAndProcess(100);
    }
    progress.Clear();
    ADone(*info);
  }
  calculator.StopCalculator(true);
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
