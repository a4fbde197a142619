/*
 * Tests TNxCircularProgress, the ring control, and RenderRing, which draws one ring frame into a
 * pixel buffer. Arcs are checked as a start and a sweep in degrees. Rendered frames are checked by
 * sampling the four clock positions through PixelAt. Cached frames are compared with freshly drawn
 * ones as the marquee advances and the settings change.
 */
#include "uCircularProgress.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t White = 0xFFFFFF, Blue = 0x0967C5;

// The ring's pixel at the clock position AHour (12 = top), on its circle.
std::uint32_t PixelAt(const TNxRingFrame& AFrame, int AHour) {
  // For a 25-pixel frame, c is 12 and r is 10, so the samples are top (12,1), right (22,12),
  // bottom (12,22) and left (1,12). Top and left sit one pixel further from the centre than bottom
  // and right.
  const int c = AFrame.Width / 2, r = c - 2;  // bar width 2: radius = half - 2
  int x = c, y = c;
  switch (AHour) {
    case 12: y = c - r - 1; break;
    case 3: x = c + r; break;
    case 6: y = c + r; break;
    case 9: x = c - r - 1; break;
  }
  // Pixels is row-major, so the index is y times Width plus x.
  return AFrame.Pixels[static_cast<std::size_t>(y * AFrame.Width + x)];
}

TEST(CircularProgress, ArcsOfEachState) {
  struct Case {
    TNxCircularProgressState State;
    int Progress;
    double Start, Sweep;
  };
  // With the default Max of 100, progress 25 is a quarter turn of 90 degrees, 150 is held at 360
  // and -5 at 0. Inverted keeps the sweep but starts at 270, so its quarter ends at the top. The
  // marquee case at its first position expects 126 degrees from 0.
  const Case cases[] = {
      {cpsNormal, 0, 0, 0},       {cpsNormal, 25, 0, 90},       {cpsNormal, 100, 0, 360},
      {cpsNormal, 150, 0, 360},   {cpsInverted, 25, 270, 90},   {cpsInverted, -5, 0, 0},
      {cpsMarquee, 25, 0, 126},
  };
  for (const Case& c : cases) {
    TNxCircularProgress ring;
    ring.SetState(c.State);
    ring.SetProgress(c.Progress);
    EXPECT_DOUBLE_EQ(ring.CurrentArc().Start, c.Start) << int(c.State) << " " << c.Progress;
    EXPECT_DOUBLE_EQ(ring.CurrentArc().Sweep, c.Sweep) << int(c.State) << " " << c.Progress;
  }
}

TEST(CircularProgress, MarqueeTurnsOnceInItsResolutionAndRejectsBadValues) {
  TNxCircularProgress ring;
  // Each of these out-of-range values is refused and the default is kept, as the next three checks
  // show.
  ring.SetBarWidth(0);
  ring.SetMax(-1);
  ring.SetMarqueeResolution(0);
  EXPECT_EQ(ring.BarWidth(), 2);
  EXPECT_EQ(ring.Max(), 100);
  EXPECT_EQ(ring.MarqueeResolution(), 36);
  // A resolution of 36 gives 10 degrees a step, so 9 steps move the start to 90, and 27 more
  // finish the turn and wrap the position to 0.
  for (int i = 0; i < 9; ++i) ring.AdvanceMarquee();
  EXPECT_DOUBLE_EQ(ring.CurrentArc().Start, 90);
  for (int i = 0; i < 27; ++i) ring.AdvanceMarquee();
  EXPECT_EQ(ring.MarqueePos(), 0);
  // A fresh ring is in marquee state, and it wants a timer only when the flag passed in is true.
  EXPECT_TRUE(ring.NeedsTimer(true));
  EXPECT_FALSE(ring.NeedsTimer(false));
  ring.SetState(cpsNormal);
  EXPECT_FALSE(ring.NeedsTimer(true)) << "a still ring needs no timer";
}

TEST(CircularProgress, DrawsTheArcWhereItRuns) {
  // A quarter from the top clockwise covers 12 to 3 o'clock, inverted 9 to 12.
  const TNxRingFrame quarter = RenderRing(25, 25, 2, {0, 90}, 0xFF000000 | Blue, White);
  EXPECT_NE(PixelAt(quarter, 12), White);
  EXPECT_NE(PixelAt(quarter, 3), White);
  EXPECT_EQ(PixelAt(quarter, 6), White);
  EXPECT_EQ(PixelAt(quarter, 9), White);
  EXPECT_EQ(quarter.Pixels[0], White) << "corners stay background";

  const TNxRingFrame inverted = RenderRing(25, 25, 2, {270, 90}, 0xFF000000 | Blue, White);
  EXPECT_NE(PixelAt(inverted, 9), White);
  EXPECT_EQ(PixelAt(inverted, 3), White);

  // Edges are blended, not stepped: some pixels lie between background and bar colour.
  const TNxRingFrame full = RenderRing(25, 25, 2, {0, 360}, 0xFF000000 | Blue, White);
  int partial = 0;
  // Counts pixels that are neither the background nor the opaque bar colour; only blended edges
  // produce these.
  for (std::uint32_t p : full.Pixels) partial += p != White && p != Blue;
  EXPECT_GT(partial, 20);
  // A transparent bar draws nothing; a frame too small for a ring is background.
  EXPECT_EQ(RenderRing(25, 25, 2, {0, 360}, Blue, White).Pixels, std::vector<std::uint32_t>(625, White));
  EXPECT_EQ(RenderRing(3, 3, 2, {0, 360}, 0xFF000000 | Blue, White).Pixels, std::vector<std::uint32_t>(9, White));
}

TEST(CircularProgress, CachedFramesFollowTheMarqueeAndChanges) {
  TNxCircularProgress ring;
  ring.SetSize(25, 25);
  ring.SetBackground(White);
  const std::vector<std::uint32_t> first = ring.Frame().Pixels;
  // 18 of the default 36 steps put the marquee start at 180 degrees, so the arc covers the bottom
  // and leaves the top clear.
  for (int i = 0; i < 18; ++i) ring.AdvanceMarquee();
  EXPECT_EQ(PixelAt(ring.Frame(), 12), White) << "half a turn on, the top is clear";
  EXPECT_NE(PixelAt(ring.Frame(), 6), White);
  ring.SetUseCachedImages(false);
  const std::vector<std::uint32_t> drawn = ring.Frame().Pixels;
  ring.SetUseCachedImages(true);
  EXPECT_EQ(ring.Frame().Pixels, drawn) << "cached and drawn frames agree";
  // 36 steps in all bring back the very first frame.
  for (int i = 0; i < 18; ++i) ring.AdvanceMarquee();
  EXPECT_EQ(ring.Frame().Pixels, first);
  ring.SetState(cpsNormal);
  ring.SetProgress(100);
  EXPECT_NE(PixelAt(ring.Frame(), 6), White);
  // The corner pixel shows the background, so a changed corner proves that the cached frame was
  // dropped.
  ring.SetBackground(0x000000);
  EXPECT_EQ(ring.Frame().Pixels[0], 0x000000u) << "a new background redraws";
}

}  // namespace
