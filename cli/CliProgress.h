#pragma once
// The whole run's progress on standard error: files done of the total, bytes, rate and
// time left. On a terminal one line rewritten in place a few times a second and cleared
// at the end; elsewhere (when asked for) a line a second. Nothing is written in a run's
// first half second, so short runs stay silent; what each file costs is a clock reading.

#include <chrono>
#include <cstdint>
#include <string>

#include "CliOptions.h"

// Whether a run with AOptions shows progress: --progress, --no-progress, else on a
// terminal unless --status.
bool ProgressWanted(const TCliOptions& AOptions);

class TCliProgress {
 public:
  using TClock = std::chrono::steady_clock;

  TCliProgress(bool AEnabled, bool ATerminal);
  // The run's progress as AOptions ask for it (ProgressWanted), on standard error.
  explicit TCliProgress(const TCliOptions& AOptions);
  ~TCliProgress() { Clear(); }

  // More files the run counts on, as they become known (none: no total shown).
  void AddExpected(std::size_t AFiles) { FTotalFiles += AFiles; }
  // A file began (ASize bytes, -1 when unknown) and got APercent of the way.
  void FileBegun(std::int64_t ASize);
  void FileProgress(double APercent);
  // A file ended; ASize is what it turned out to be (-1 when unknown).
  void FileDone(std::int64_t ASize);
  // Takes the line off the terminal before other output; it comes back at the next refresh.
  void Clear();
  // The line as it would be shown now (for tests).
  std::string Line(TClock::time_point ANow) const;

 private:
  bool FEnabled, FTerminal;
  bool FShown = false;
  std::size_t FTotalFiles = 0, FDoneFiles = 0;
  std::int64_t FDoneBytes = 0, FCurrentSize = -1;
  double FCurrentPercent = 0;
  TClock::time_point FStart, FLastShown;

  void Refresh();
};
