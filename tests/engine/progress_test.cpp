// The progress counter's throttling, on a clock the test moves by hand.

#include <gtest/gtest.h>

#include <vector>

#include "NxLib.Progress.h"

namespace {

class TManualProgress : public TNxProgress {
 public:
  TManualProgress() : TNxProgress(0, 1000) {
    SetFloor(500);
    OnProgress = [this](TNxProgress&, double AValue) { Reports.push_back(AValue); };
  }
  std::uint32_t Clock = 5000;
  std::vector<double> Reports;

 protected:
  std::uint32_t Now() const override { return Clock; }
};

TEST(Progress, BurstReportsOnlyTheFirstValueAndCompletion) {
  TManualProgress p;
  for (int v = 0; v <= 1000; v += 10) {
    p.SetCurrentValue(v);
    p.Clock += 1;
  }
  EXPECT_EQ(p.Reports, (std::vector<double>{0.0, 100.0}));
}

TEST(Progress, ThrottlesByTimeAndWholePercent) {
  TManualProgress p;
  p.SetCurrentValue(0);
  p.Clock += 600;  // past the floor, below the ceiling: whole percents that grew by 1 or more
  p.SetCurrentValue(5);  // 0.5 %: same whole percent
  p.SetCurrentValue(19);  // 1.9 %: whole percent changed and grew by 1.9
  p.SetCurrentValue(25);  // too soon after the last report
  p.Clock += 1000;  // after the ceiling the exact value is reported
  p.SetCurrentValue(27);
  p.Clock += 100;
  p.SetCurrentValue(1000);  // 100 % always
  EXPECT_EQ(p.Reports, (std::vector<double>{0.0, 1.0, 2.7, 100.0}));
}

TEST(Progress, RangeAndRepeatRules) {
  TManualProgress p;
  EXPECT_FALSE(p.SetCurrentValue(-1));
  EXPECT_FALSE(p.SetCurrentValue(1001));
  EXPECT_TRUE(p.SetCurrentValue(10));
  EXPECT_FALSE(p.SetCurrentValue(10)) << "an unchanged value after a report";
  p.SetMax(5);  // the current value follows the maximum, and is reported as complete
  EXPECT_EQ(p.GetPosition(), 5);
  EXPECT_EQ(p.Reports.back(), 100.0);
  p.SetMin(8);
  EXPECT_EQ(p.GetMax(), 8);
  p.Reset();
  EXPECT_EQ(p.GetTick(), 0u);
  EXPECT_EQ(p.GetPosition(), 8);

  p.SetCeiling(100);  // below the floor: refused
  EXPECT_EQ(p.GetCeiling(), 1000u);
  p.SetFloor(2000);  // above the ceiling: refused
  EXPECT_EQ(p.GetFloor(), 500u);
}

TEST(Progress, WithoutHandlerNothingCountsAsReported) {
  auto p = CreateProgress(ProgressReportNormal, nullptr);
  EXPECT_TRUE(p->SetCurrentValue(50));
  EXPECT_EQ(p->GetTick(), 0u);
  EXPECT_TRUE(p->SetCurrentValue(50)) << "never reported, so the same value is taken again";
}

TEST(Progress, OtherModes) {
  std::vector<double> reports;
  auto percent = CreateProgress(ProgressReportAbsolutePercentOnly, [&](TNxProgress&, double v) { reports.push_back(v); });
  percent->SetMax(1000);
  for (int v : {0, 4, 15, 17, 33}) percent->SetCurrentValue(v);
  EXPECT_EQ(reports, (std::vector<double>{0.0, 1.0, 3.0}));

  reports.clear();
  auto always = CreateProgress(ProgressReportAlways, [&](TNxProgress&, double v) { reports.push_back(v); });
  for (int v : {0, 1, 2}) always->SetCurrentValue(v);
  EXPECT_EQ(reports, (std::vector<double>{0.0, 1.0, 2.0}));
}

}  // namespace
