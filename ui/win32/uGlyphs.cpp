/*
 * Draws small glyphs from shape predicates. GlyphBitmap asks the shape about a 4×4 grid of sample
 * points in each pixel, turns the count into alpha and writes premultiplied BGRA into a top-down
 * 32-bit DIB. CreateGlyphImageList and CreateGlyphIcon wrap that bitmap for controls. The Glyphs
 * functions are the shapes; each one scales its geometry by ASize, so one function serves every
 * size.
 */
#include "uGlyphs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "uWinOwners.h"

namespace {

// A premultiplied 32-bit picture of the shape, top-down.
TGdiObject<HBITMAP> GlyphBitmap(int ASize, COLORREF AColour, const TGlyphShape& AShape) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = ASize;
  // A negative height makes the DIB top-down, so row y starts at pixels[y * ASize].
  info.bmiHeader.biHeight = -ASize;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  TGdiObject<HBITMAP> bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap) return bitmap;
  // Sample points sit at the centres of a 4×4 sub-grid, for example x + 0.125, x + 0.375 and so
  // on.
  constexpr int Samples = 4;  // per pixel and direction
  const double size = ASize;
  auto* pixels = static_cast<std::uint32_t*>(bits);
  for (int y = 0; y < ASize; ++y)
    for (int x = 0; x < ASize; ++x) {
      int covered = 0;
      for (int sy = 0; sy < Samples; ++sy)
        for (int sx = 0; sx < Samples; ++sx)
          if (AShape(x + (sx + 0.5) / Samples, y + (sy + 0.5) / Samples, size)) ++covered;
      // Sixteen samples map to 0..255: 8 covered gives 8 * 255 / 16 = 127.
      const unsigned alpha = static_cast<unsigned>(covered * 255 / (Samples * Samples));
      // Each channel is multiplied by alpha: a red of 200 at alpha 127 is stored as 99. Blue is
      // the low byte.
      pixels[y * ASize + x] = (alpha << 24) | ((GetRValue(AColour) * alpha / 255) << 16) |
                              ((GetGValue(AColour) * alpha / 255) << 8) | (GetBValue(AColour) * alpha / 255);
    }
  return bitmap;
}

double Distance(double AX, double AY, double ACentreX, double ACentreY) {
  return std::hypot(AX - ACentreX, AY - ACentreY);
}

// Distance from a point to the segment (AX1, AY1)-(AX2, AY2).
double SegmentDistance(double AX, double AY, double AX1, double AY1, double AX2, double AY2) {
  const double dx = AX2 - AX1, dy = AY2 - AY1;
  // t is the projection of the point onto the segment, clamped so points beyond either end measure
  // to that end.
  const double t = std::clamp(((AX - AX1) * dx + (AY - AY1) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return Distance(AX, AY, AX1 + t * dx, AY1 + t * dy);
}

// Lines at least a pixel wide, whatever the size.
double Stroke(double ASize, double AFraction) { return std::max(1.0, ASize * AFraction); }

}  // namespace

HIMAGELIST CreateGlyphImageList(int ASize, COLORREF AColour, const TGlyphShape& AShape) {
  const TGdiObject<HBITMAP> bitmap = GlyphBitmap(ASize, AColour, AShape);
  if (!bitmap) return nullptr;
  // Room for exactly one image, with no growth.
  const HIMAGELIST images = ImageList_Create(ASize, ASize, ILC_COLOR32, 1, 0);
  // The image list keeps its own copy, so the bitmap can be destroyed when this returns.
  if (images) ImageList_Add(images, bitmap.get(), nullptr);
  return images;
}

HICON CreateGlyphIcon(int ASize, COLORREF AColour, const TGlyphShape& AShape) {
  const TGdiObject<HBITMAP> colour = GlyphBitmap(ASize, AColour, AShape);
  // The alpha channel decides; the mask only has to exist.
  const TGdiObject<HBITMAP> mask(CreateBitmap(ASize, ASize, 1, 1, nullptr));
  if (!colour || !mask) return nullptr;
  ICONINFO icon{};
  icon.fIcon = TRUE;
  icon.hbmColor = colour.get();
  icon.hbmMask = mask.get();
  return CreateIconIndirect(&icon);
}

namespace Glyphs {

bool DownArrow(double AX, double AY, double ASize) {
  // The triangle is max(2, ASize / 2) high and centred vertically. At size 16 it spans y 4..12,
  // and at AY 8 its half-width is 8 * (1 - 4 / 8) = 4, covering x 4..12.
  const double half = ASize / 2.0, height = std::max(2.0, ASize / 2.0);
  const double y = AY - (ASize - height) / 2.0;
  return y >= 0 && y <= height && std::abs(AX - half) <= half * (1.0 - y / height);
}

bool Target(double AX, double AY, double ASize) {
  const double centre = ASize / 2.0, r = Distance(AX, AY, centre, centre), line = Stroke(ASize, 0.09);
  const double ring = ASize * 0.30;
  // A ring of radius 0.30 * ASize drawn one stroke wide, plus a filled dot of radius 0.11 * ASize.
  if (std::abs(r - ring) <= line / 2.0 || r <= ASize * 0.11) return true;
  // The four marks from the ring to the edge.
  const bool acrossCentreY = std::abs(AY - centre) <= line / 2.0, acrossCentreX = std::abs(AX - centre) <= line / 2.0;
  // The marks run along the centre lines from the ring out to 0.48 * ASize.
  const bool outsideRing = r >= ring && r <= ASize * 0.48;
  return outsideRing && (acrossCentreX || acrossCentreY);
}

bool SelectAll(double AX, double AY, double ASize) {
  const double line = Stroke(ASize, 0.08), low = ASize * 0.1, high = ASize * 0.9;
  const bool onVertical = (std::abs(AX - low) <= line / 2.0 || std::abs(AX - high) <= line / 2.0) && AY >= low && AY <= high;
  const bool onHorizontal = (std::abs(AY - low) <= line / 2.0 || std::abs(AY - high) <= line / 2.0) && AX >= low && AX <= high;
  if (onVertical || onHorizontal) {
    // Dashes of a fifth of the side, starting and ending at the corners.
    const double along = (onHorizontal ? AX : AY) - low, dash = (high - low) / 5.0;
    return static_cast<int>(along / dash) % 2 == 0 || along >= high - low - 1e-9;
  }
  // The filled block in the middle, from 0.3 to 0.7 of the side.
  return AX >= ASize * 0.3 && AX <= ASize * 0.7 && AY >= ASize * 0.3 && AY <= ASize * 0.7;
}

bool Magnifier(double AX, double AY, double ASize) {
  const double line = Stroke(ASize, 0.1), centre = ASize * 0.42;
  // A lens of radius 0.27 * ASize around (0.42, 0.42), drawn one stroke wide.
  if (std::abs(Distance(AX, AY, centre, centre) - ASize * 0.27) <= line / 2.0) return true;
  // The handle's half-width is 0.7 of a stroke rather than 0.5, so it is drawn heavier than the
  // rim.
  return SegmentDistance(AX, AY, ASize * 0.63, ASize * 0.63, ASize * 0.9, ASize * 0.9) <= line * 0.7;
}

bool Tick(double AX, double AY, double ASize) {
  const double line = Stroke(ASize, 0.14);
  // Two strokes meet at (0.4, 0.8) of the square: the short arm runs down to that point and the
  // long arm rises from it.
  return SegmentDistance(AX, AY, ASize * 0.15, ASize * 0.55, ASize * 0.4, ASize * 0.8) <= line / 2.0 ||
         SegmentDistance(AX, AY, ASize * 0.4, ASize * 0.8, ASize * 0.88, ASize * 0.2) <= line / 2.0;
}

bool Cross(double AX, double AY, double ASize) {
  const double line = Stroke(ASize, 0.1), low = ASize * 0.25, high = ASize * 0.75;
  return SegmentDistance(AX, AY, low, low, high, high) <= line / 2.0 ||
         SegmentDistance(AX, AY, low, high, high, low) <= line / 2.0;
}

}  // namespace Glyphs
