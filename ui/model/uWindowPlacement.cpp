#include "uWindowPlacement.h"

#include <algorithm>

TScreenRect OntoWorkArea(const TScreenRect& AWindow, const TScreenRect& AWorkArea) {
  const int width = std::min(AWindow.Width(), AWorkArea.Width());
  const int height = std::min(AWindow.Height(), AWorkArea.Height());
  const int left = std::clamp(AWindow.Left, AWorkArea.Left, AWorkArea.Right - width);
  const int top = std::clamp(AWindow.Top, AWorkArea.Top, AWorkArea.Bottom - height);
  return {left, top, left + width, top + height};
}
