// The whole run's progress line: files of the total, bytes, rate and time left, with the
// file being hashed counted in part.

#include <gtest/gtest.h>

#include "CliProgress.h"

TEST(CliProgress, TheLineCountsTheRunAndTheFileInHand) {
  TCliProgress progress(false, false);  // nothing written: the line is looked at directly
  const auto later = TCliProgress::TClock::now() + std::chrono::seconds(4);
  EXPECT_EQ(progress.Line(later), "0 files, 0.0 MB, 0.0 MB/s");  // the total is not known yet

  progress.AddExpected(1);
  progress.AddExpected(3);
  progress.FileDone(2'000'000);
  progress.FileDone(-1);  // a size never learned adds no bytes
  progress.FileBegun(4'000'000);
  progress.FileProgress(50.0);  // two and a half files of four in four seconds: 2.4 s left
  EXPECT_EQ(progress.Line(later), "2/4 files, 4.0 MB, 1.0 MB/s, 0:02 left");

  progress.FileDone(4'000'000);
  progress.FileDone(0);
  EXPECT_EQ(progress.Line(later), "4/4 files, 6.0 MB, 1.5 MB/s, 0:00 left");
}

TEST(CliProgress, OptionsDecideBeforeTheTerminalDoes) {
  TCliOptions options;
  options.Progress = TCliProgressMode::On;
  options.Status = true;
  EXPECT_TRUE(ProgressWanted(options));
  options.Progress = TCliProgressMode::Off;
  options.Status = false;
  EXPECT_FALSE(ProgressWanted(options));
}
