#pragma once
// A throttled progress counter: it turns a stream of positions into a few reports a
// second, always reporting the first value and 100 %.

#include <cstdint>
#include <functional>
#include <memory>

enum class TNxProgressReport : std::uint8_t {
  ProgressReportNormal,               // time- and percent-throttled
  ProgressReportAbsolutePercentOnly,  // each new whole percent
  ProgressReportAlways,
};
using enum TNxProgressReport;

class TNxProgress;
using TNxProgressEvent = std::function<void(TNxProgress& ASender, double AProgress)>;

class TNxProgress {
 public:
  TNxProgress(std::int64_t AMin, std::int64_t AMax);
  virtual ~TNxProgress() = default;

  std::uint32_t GetCeiling() const { return FCeiling; }
  std::uint32_t GetFloor() const { return FFloor; }
  std::int64_t GetMax() const { return FMax; }
  std::int64_t GetMin() const { return FMin; }
  std::int64_t GetPosition() const { return FCurrent; }
  double GetProgress() const { return FProgress; }
  std::uint32_t GetTick() const { return FTick; }
  TNxProgressReport ReportProgress() const { return FReport; }

  // Accepted only when it keeps floor <= ceiling.
  void SetCeiling(std::uint32_t AValue);
  void SetFloor(std::uint32_t AValue);
  void SetMax(std::int64_t AValue);
  void SetMin(std::int64_t AValue);
  void SetReportProgress(TNxProgressReport AValue) { FReport = AValue; }
  void Reset();
  // False when out of range, or unchanged after a report; otherwise stores and maybe reports.
  bool SetCurrentValue(std::int64_t AValue);

  TNxProgressEvent OnProgress;

 protected:
  // Milliseconds of a wrapping 32-bit clock; never 0 (0 means "never reported").
  virtual std::uint32_t Now() const;

 private:
  void ReportStep();
  void Report(double AValue, std::uint32_t ANow);

  std::int64_t FMin;
  std::int64_t FMax;
  std::int64_t FCurrent;
  double FProgress = 0;
  double FLastProgress = 0;
  std::uint32_t FTick = 0;
  TNxProgressReport FReport = ProgressReportNormal;
  std::uint32_t FFloor = 250;
  std::uint32_t FCeiling = 1000;
};

using INxProgress = std::shared_ptr<TNxProgress>;

// Minimum 0, maximum 100.
INxProgress CreateProgress(TNxProgressReport AReport, TNxProgressEvent AOnProgress);
