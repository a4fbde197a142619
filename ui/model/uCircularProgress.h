#pragma once
// The spinning ring of the busy window and the VirusTotal dialog, without a window: its
// state, the arc it shows, and the frames it draws (pre-drawn, so that the marquee's
// timer only picks a frame).

#include <cstdint>
#include <vector>

enum class TNxCircularProgressState : std::uint8_t { cpsNormal, cpsInverted, cpsMarquee };
using enum TNxCircularProgressState;

// Degrees clockwise from 12 o'clock.
struct TNxArc {
  double Start = 0;
  double Sweep = 0;
};

// One frame: AWidth x AHeight pixels, rows top-down, each 0x00RRGGBB (a 32-bit DIB).
struct TNxRingFrame {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Pixels;
};

// An anti-aliased arc of ABarWidth on the circle centred in the frame, with radius
// half the smaller side - (ABarWidth / 2 + 1), over ABackground (0x00RRGGBB); ABarColor
// is 0xAARRGGBB and its alpha blends.
TNxRingFrame RenderRing(int AWidth, int AHeight, int ABarWidth, TNxArc AArc, std::uint32_t ABarColor,
                        std::uint32_t ABackground);

class TNxCircularProgress {
 public:
  static constexpr std::uint32_t DefaultBarColor = 0xFF0967C5;
  static constexpr int DefaultMarqueeIntervalMs = 30;

  // Setters ignore values out of range (widths, maximum and resolution must be positive).
  void SetBarColor(std::uint32_t AValue);
  void SetBarWidth(int AValue);
  void SetMax(int AValue);
  void SetProgress(int AValue);
  void SetState(TNxCircularProgressState AValue);
  void SetMarqueeResolution(int AValue);
  void SetBackground(std::uint32_t AValue);
  void SetSize(int AWidth, int AHeight);
  // Off: every frame is drawn when asked for.
  void SetUseCachedImages(bool AValue);

  std::uint32_t BarColor() const { return FBarColor; }
  int BarWidth() const { return FBarWidth; }
  int Max() const { return FMax; }
  int Progress() const { return FProgress; }
  TNxCircularProgressState State() const { return FState; }
  int MarqueeResolution() const { return FMarqueeResolution; }
  int MarqueePos() const { return FMarqueePos; }

  // The arc of the current state (and marquee frame).
  TNxArc CurrentArc() const;
  // The marquee's next frame, wrapping at the resolution.
  void AdvanceMarquee();
  // Only a visible ring in the marquee state needs its timer.
  bool NeedsTimer(bool AVisible) const { return AVisible && FState == cpsMarquee; }
  // The picture to show now.
  const TNxRingFrame& Frame();

 private:
  void Invalidate() { FCache.clear(); }
  TNxArc ArcAt(int AMarqueePos) const;

  std::uint32_t FBarColor = DefaultBarColor;
  std::uint32_t FBackground = 0x00FFFFFF;
  int FBarWidth = 2;
  int FMax = 100;
  int FProgress = 0;
  TNxCircularProgressState FState = cpsMarquee;
  int FMarqueePos = 0;
  int FMarqueeResolution = 36;
  int FWidth = 0, FHeight = 0;
  bool FCached = true;
  std::vector<TNxRingFrame> FCache;  // one frame, or one per marquee position
  TNxRingFrame FScratch;
};
