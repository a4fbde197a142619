/*
 * Draws the progress ring into plain pixel frames and keeps the ring's state. RenderRing fills a
 * frame with the background. For each pixel it counts how many of 16 sub-samples fall inside both
 * the bar's band and the arc, then blends the bar colour in by that share. TNxCircularProgress
 * turns its state into an arc through ArcAt. Frame either draws on every call or, when caching,
 * draws once and keeps the frames. Each setter that changes the picture clears that cache, so the
 * next Frame call redraws.
 */
#include "uCircularProgress.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Sub-samples per pixel along each axis: 16 coverage levels are smooth at ring sizes.
constexpr int SubSamples = 4;

double NormalisedDegrees(double ADegrees) {
  double d = std::fmod(ADegrees, 360.0);
  return d < 0 ? d + 360.0 : d;
}

// Angles are measured from the arc's start, so an arc may cross 12 o'clock: start 350, sweep 20
// and angle 5 give 5 - 350 = -345, normalised to 15, which is inside.
bool InArc(double AAngle, TNxArc AArc) {
  if (AArc.Sweep >= 360.0) return true;
  return NormalisedDegrees(AAngle - AArc.Start) < AArc.Sweep;
}

// Blends the blue, green and red bytes of 0x00RRGGBB one at a time; the top byte of the result
// stays zero.
std::uint32_t Blend(std::uint32_t ABack, std::uint32_t AFore, double AAlpha) {
  std::uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const double b = (ABack >> shift) & 0xFF, f = (AFore >> shift) & 0xFF;
    out |= static_cast<std::uint32_t>(std::lround(b + (f - b) * AAlpha)) << shift;
  }
  return out;
}

}  // namespace

TNxRingFrame RenderRing(int AWidth, int AHeight, int ABarWidth, TNxArc AArc, std::uint32_t ABarColor,
                        std::uint32_t ABackground) {
  TNxRingFrame frame{std::max(AWidth, 0), std::max(AHeight, 0), {}};
  frame.Pixels.assign(static_cast<std::size_t>(frame.Width) * static_cast<std::size_t>(frame.Height),
                      ABackground & 0xFFFFFF);
  const double cx = frame.Width / 2.0, cy = frame.Height / 2.0;
  // A 32 by 32 frame with a bar width of 2 gives radius 16 - 2 = 14, and the band covers distances
  // 13 to 15 from the centre, a pixel short of the edge.
  const double radius = std::min(frame.Width, frame.Height) / 2.0 - (ABarWidth / 2.0 + 1);
  const double half = ABarWidth / 2.0;
  const double barAlpha = ((ABarColor >> 24) & 0xFF) / 255.0;
  // A ring too small for its bar, an empty arc or a transparent bar leaves the frame as plain
  // background.
  if (radius <= 0 || AArc.Sweep <= 0 || barAlpha <= 0) return frame;
  for (int y = 0; y < frame.Height; ++y) {
    for (int x = 0; x < frame.Width; ++x) {
      int covered = 0;
      for (int sy = 0; sy < SubSamples; ++sy) {
        for (int sx = 0; sx < SubSamples; ++sx) {
          const double dx = x + (sx + 0.5) / SubSamples - cx, dy = y + (sy + 0.5) / SubSamples - cy;
          if (std::abs(std::hypot(dx, dy) - radius) > half) continue;
          // Clockwise from 12 o'clock: screen y grows downwards.
          const double angle = std::atan2(dx, -dy) * 180.0 / std::numbers::pi;
          if (InArc(angle, AArc)) ++covered;
        }
      }
      if (covered > 0) {
        std::uint32_t& pixel = frame.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.Width) +
                                            static_cast<std::size_t>(x)];
        // Coverage scales the bar's own alpha: 8 of 16 sub-samples with an opaque bar blend half
        // way.
        pixel = Blend(pixel, ABarColor, barAlpha * covered / (SubSamples * SubSamples));
      }
    }
  }
  return frame;
}

void TNxCircularProgress::SetBarColor(std::uint32_t AValue) {
  if (AValue != FBarColor) {
    FBarColor = AValue;
    Invalidate();
  }
}

void TNxCircularProgress::SetBarWidth(int AValue) {
  if (AValue > 0 && AValue != FBarWidth) {
    FBarWidth = AValue;
    Invalidate();
  }
}

void TNxCircularProgress::SetMax(int AValue) {
  if (AValue <= 0 || AValue == FMax) return;
  FMax = AValue;
  // The marquee does not show the value: its frames stay.
  if (FState != cpsMarquee) Invalidate();
}

void TNxCircularProgress::SetProgress(int AValue) {
  if (AValue == FProgress) return;
  FProgress = AValue;
  if (FState != cpsMarquee) Invalidate();
}

void TNxCircularProgress::SetState(TNxCircularProgressState AValue) {
  if (AValue != FState) {
    FState = AValue;
    Invalidate();
  }
}

void TNxCircularProgress::SetMarqueeResolution(int AValue) {
  if (AValue <= 0 || AValue == FMarqueeResolution) return;
  FMarqueeResolution = AValue;
  // Keeps the position a valid index into the marquee frames that Frame caches.
  FMarqueePos %= FMarqueeResolution;
  Invalidate();
}

void TNxCircularProgress::SetBackground(std::uint32_t AValue) {
  if ((AValue & 0xFFFFFF) != FBackground) {
    FBackground = AValue & 0xFFFFFF;
    Invalidate();
  }
}

void TNxCircularProgress::SetSize(int AWidth, int AHeight) {
  if (AWidth != FWidth || AHeight != FHeight) {
    FWidth = AWidth;
    FHeight = AHeight;
    Invalidate();
  }
}

void TNxCircularProgress::SetUseCachedImages(bool AValue) {
  FCached = AValue;
  Invalidate();
}

TNxArc TNxCircularProgress::ArcAt(int AMarqueePos) const {
  switch (FState) {
    case cpsMarquee:
      // The start steps round with the position while the sweep stays fixed; at the default
      // resolution of 36 the start moves 10 degrees a step and the sweep is 35 * 3.6 = 126
      // degrees.
      return {AMarqueePos * 360.0 / FMarqueeResolution, (FMarqueeResolution - 1) * 3.6};
    case cpsInverted: {
      // The arc ends at 12 o'clock and grows anticlockwise: progress 25 of 100 gives sweep 90 and
      // start 270. Clamping keeps the sweep within 0 to 360.
      const double sweep = 360.0 * std::clamp(FProgress, 0, FMax) / FMax;
      return {NormalisedDegrees(-sweep), sweep};
    }
    default: return {0, 360.0 * std::clamp(FProgress, 0, FMax) / FMax};
  }
}

TNxArc TNxCircularProgress::CurrentArc() const { return ArcAt(FMarqueePos); }

void TNxCircularProgress::AdvanceMarquee() { FMarqueePos = (FMarqueePos + 1) % FMarqueeResolution; }

// Without the cache the frame is redrawn into FScratch on each call, and the returned reference
// holds only until the next call.
const TNxRingFrame& TNxCircularProgress::Frame() {
  if (!FCached) {
    FScratch = RenderRing(FWidth, FHeight, FBarWidth, CurrentArc(), FBarColor, FBackground);
    return FScratch;
  }
  if (FCache.empty()) {
    // Every marquee position is drawn at once, so AdvanceMarquee only changes which frame is
    // returned; the other states need a single frame.
    const int frames = FState == cpsMarquee ? FMarqueeResolution : 1;
    for (int i = 0; i < frames; ++i)
      FCache.push_back(RenderRing(FWidth, FHeight, FBarWidth, ArcAt(i), FBarColor, FBackground));
  }
  return FCache[FState == cpsMarquee ? static_cast<std::size_t>(FMarqueePos) : 0];
}
