// A window saved where no monitor is any more comes back onto one.

#include <gtest/gtest.h>

#include "uWindowPlacement.h"

namespace {

TEST(WindowPlacement, OntoTheWorkArea) {
  const TScreenRect area{0, 0, 1280, 984};  // a taskbar below
  const struct {
    TScreenRect Window, Expected;
    const char* Name;
  } cases[] = {
      {{100, 100, 740, 660}, {100, 100, 740, 660}, "inside: unchanged"},
      {{2000, 100, 2640, 660}, {640, 100, 1280, 660}, "on a monitor to the right that is gone"},
      {{-1500, -900, -860, -340}, {0, 0, 640, 560}, "above and to the left"},
      {{1000, 800, 1640, 1360}, {640, 424, 1280, 984}, "partly below the taskbar"},
      {{-50, 20, 1950, 1220}, {0, 0, 1280, 984}, "larger than the area: as large as fits"},
  };
  for (const auto& c : cases) EXPECT_EQ(OntoWorkArea(c.Window, area), c.Expected) << c.Name;
}

TEST(WindowPlacement, OutputPaneHeightBetweenItsMinimumAndTheQueues) {
  // A page of 600 pixels, a 6-pixel splitter, the pane at least 60, the queue at least 50.
  const struct {
    int Page, Wanted, Expected;
    const char* Name;
  } cases[] = {
      {600, -1, 200, "nothing chosen yet: a third"},
      {600, 250, 250, "the user's height"},
      {600, 20, 60, "not below the pane's minimum"},
      {600, 580, 544, "the queue keeps 50"},
      {100, 250, 44, "a low window: the queue's 50 first"},
      {40, 250, 0, "lower than the queue's minimum: no pane"},
  };
  for (const auto& c : cases) EXPECT_EQ(OutputPaneHeight(c.Page, c.Wanted, 60, 50, 6), c.Expected) << c.Name;
}

}  // namespace
