/*
 * Keeps the run's counters and draws the progress line on standard error. FileBegun, FileProgress
 * and FileDone update the counters, and the last two ask Refresh to draw. Refresh throttles by the
 * steady clock and asks Line for the text. Clear erases a line drawn on a terminal before other
 * output, and the destructor does the same.
 */
#include "CliProgress.h"

#include <cstdio>

#include "CliPlatform.h"

namespace {

constexpr auto Quiet = std::chrono::milliseconds(500);  // nothing before this
constexpr auto TerminalRefresh = std::chrono::milliseconds(250);
constexpr auto LogRefresh = std::chrono::seconds(1);

// Rounds to whole seconds: 65.4 gives "1:05", 3725.4 gives "1:02:05".
std::string Duration(double ASeconds) {
  const auto total = static_cast<long long>(ASeconds + 0.5);
  char text[32];
  if (total >= 3600)
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
  else
    std::snprintf(text, sizeof text, "%lld:%02lld", total / 60, total % 60);
  return text;
}

}  // namespace

bool ProgressWanted(const TCliOptions& AOptions) {
  // An explicit --progress or --no-progress wins; otherwise the line shows only when standard
  // error is a terminal and --status is off.
  if (AOptions.Progress != TCliProgressMode::Auto) return AOptions.Progress == TCliProgressMode::On;
  return !AOptions.Status && StandardErrorIsTerminal();
}

TCliProgress::TCliProgress(bool AEnabled, bool ATerminal)
    : FEnabled(AEnabled), FTerminal(ATerminal), FStart(TClock::now()), FLastShown(FStart) {}

TCliProgress::TCliProgress(const TCliOptions& AOptions)
    : TCliProgress(ProgressWanted(AOptions), StandardErrorIsTerminal()) {}

void TCliProgress::FileBegun(std::int64_t ASize) {
  FCurrentSize = ASize;
  FCurrentPercent = 0;
}

void TCliProgress::FileProgress(double APercent) {
  FCurrentPercent = APercent;
  Refresh();
}

void TCliProgress::FileDone(std::int64_t ASize) {
  ++FDoneFiles;
  // A file of unknown size (-1) counts as done but adds no bytes.
  if (ASize > 0) FDoneBytes += ASize;
  FCurrentSize = -1;
  FCurrentPercent = 0;
  Refresh();
}

void TCliProgress::Refresh() {
  if (!FEnabled) return;
  const TClock::time_point now = TClock::now();
  // FLastShown starts at FStart, so the first line appears once the run is half a second old.
  // After that, lines come at most every 250 ms on a terminal or every second in a log.
  if (now - FStart < Quiet || now - FLastShown < (FTerminal ? TerminalRefresh : LogRefresh)) return;
  const std::string line = Line(now);
  // On a terminal, carriage return plus erase-line redraws the same line; elsewhere each refresh
  // appends a new line.
  if (FTerminal)
    std::fprintf(stderr, "\r\033[K%s", line.c_str());
  else
    std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
  // Only a terminal line needs erasing, so Clear does nothing after log lines.
  FShown = FTerminal;
  FLastShown = now;
}

void TCliProgress::Clear() {
  if (!FShown) return;
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
  FShown = false;
}

std::string TCliProgress::Line(TClock::time_point ANow) const {
  const double seconds = std::chrono::duration<double>(ANow - FStart).count();
  // Bytes of the current file estimated from its percent: 200 MB at 25% counts 50 MB.
  const double partial = FCurrentSize > 0 ? FCurrentSize * FCurrentPercent / 100.0 : 0.0;
  const double bytes = static_cast<double>(FDoneBytes) + partial;
  char text[160];
  int n = FTotalFiles > 0 ? std::snprintf(text, sizeof text, "%zu/%zu files", FDoneFiles, FTotalFiles)
                          : std::snprintf(text, sizeof text, "%zu files", FDoneFiles);
  n += std::snprintf(text + n, sizeof text - n, ", %.1f MB, %.1f MB/s", bytes / 1e6, seconds > 0 ? bytes / 1e6 / seconds : 0.0);
  std::string line(text, static_cast<std::size_t>(n));
  // Time left from the share of files done, the current one in part.
  const double done = static_cast<double>(FDoneFiles) + FCurrentPercent / 100.0;
  // Scales elapsed time by the share of files left: 30 s with 2.5 of 10 files done gives 30 × 7.5
  // / 2.5 = 90 s, "1:30 left"; with no known total there is no estimate.
  if (FTotalFiles > 0 && done > 0 && seconds > 0)
    line += ", " + Duration(seconds * (static_cast<double>(FTotalFiles) - done) / done) + " left";
  return line;
}
