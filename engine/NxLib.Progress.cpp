/*
 * Keeps a position within FMin..FMax and turns its changes into throttled OnProgress calls.
 * SetCurrentValue stores a value, and ReportStep decides from the report mode, the time since the
 * last report and the whole percent whether Report fires. An FTick of 0 marks "never reported", so
 * the first step always reports; Reset returns to that state.
 */
#include "NxLib.Progress.h"

#include <chrono>
#include <cmath>

TNxProgress::TNxProgress(std::int64_t AMin, std::int64_t AMax) : FMin(AMin), FMax(AMax), FCurrent(AMin) {}

std::uint32_t TNxProgress::Now() const {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count();
  const auto tick = static_cast<std::uint32_t>(ms);
  // A reading of exactly 0 becomes 1 so that it cannot pass for the never-reported FTick.
  return tick ? tick : 1;
}

void TNxProgress::SetCeiling(std::uint32_t AValue) {
  if (AValue >= FFloor) FCeiling = AValue;
}

void TNxProgress::SetFloor(std::uint32_t AValue) {
  if (AValue <= FCeiling) FFloor = AValue;
}

void TNxProgress::SetMax(std::int64_t AValue) {
  if (AValue == FMax) return;
  FMax = AValue;
  if (FMin > FMax) FMin = FMax;
  if (FCurrent > FMax) {
    // Before any report the position is clamped silently; after one, the clamp goes through
    // SetCurrentValue so that listeners see it.
    if (FTick != 0)
      SetCurrentValue(FMax);
    else
      FCurrent = FMax;
  }
}

void TNxProgress::SetMin(std::int64_t AValue) {
  if (AValue == FMin) return;
  FMin = AValue;
  if (FMax < FMin) FMax = FMin;
  if (FCurrent < FMin) {
    if (FTick != 0)
      SetCurrentValue(FMin);
    else
      FCurrent = FMin;
  }
}

void TNxProgress::Reset() {
  FTick = 0;
  FCurrent = FMin;
}

bool TNxProgress::SetCurrentValue(std::int64_t AValue) {
  if (AValue < FMin || AValue > FMax) return false;
  // Repeating the reported value is refused, so it causes no duplicate report.
  if (FTick != 0 && AValue == FCurrent) return false;
  FCurrent = AValue;
  ReportStep();
  return true;
}

void TNxProgress::ReportStep() {
  const std::uint32_t now = Now();
  // An empty range is complete from the start rather than a division by zero.
  FProgress = FMax > 0 ? static_cast<double>(FCurrent) / static_cast<double>(FMax) * 100.0 : 100.0;
  const double whole = std::trunc(FProgress);
  if (FTick == 0 || whole == 100.0 || FReport == ProgressReportAlways) {
    Report(FProgress, now);
    return;
  }
  if (FReport == ProgressReportAbsolutePercentOnly) {
    if (whole != std::trunc(FLastProgress)) Report(whole, now);
    return;
  }
  // Unsigned subtraction stays right across a wrap: FTick 0xFFFFFF00 and now 0x100 give 512.
  const std::uint32_t elapsed = now - FTick;  // wraps with the clock
  // After FCeiling ms the exact value is reported; between floor and ceiling only a new whole
  // percent at least one point on counts. From 12.9 to 13.4 the whole percent changes but the step
  // is 0.5, so nothing is reported.
  if (elapsed >= FCeiling)
    Report(FProgress, now);
  else if (elapsed >= FFloor && whole != std::trunc(FLastProgress) && FProgress - FLastProgress >= 1.0)
    Report(whole, now);
}

void TNxProgress::Report(double AValue, std::uint32_t ANow) {
  // With no listener FTick stays 0, so every step keeps being treated as the first.
  if (!OnProgress) return;
  FTick = ANow;
  FLastProgress = AValue;
  OnProgress(*this, AValue);
}

INxProgress CreateProgress(TNxProgressReport AReport, TNxProgressEvent AOnProgress) {
  auto progress = std::make_shared<TNxProgress>(0, 100);
  progress->SetReportProgress(AReport);
  progress->OnProgress = std::move(AOnProgress);
  return progress;
}
