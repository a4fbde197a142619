#pragma once
// Where a window saved on a monitor that is gone (or a desktop made smaller since) comes
// back: onto the work area of the monitor nearest to it, as large as fits there.

struct TScreenRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  friend bool operator==(const TScreenRect&, const TScreenRect&) = default;
};

// AWindow moved, and shrunk where it is larger, to lie within AWorkArea.
TScreenRect OntoWorkArea(const TScreenRect& AWindow, const TScreenRect& AWorkArea);
