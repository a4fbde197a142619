/*
 * Sizes the output pane within its page and moves a window back inside a work area.
 */
#include "uWindowPlacement.h"

#include <algorithm>

int OutputPaneHeight(int APageHeight, int AWanted, int AMinPane, int AMinQueue, int ASplitter) {
  // Example: page 600, AWanted 0, AMinPane 100, AMinQueue 150, ASplitter 5 gives wanted 200, most
  // 445, result 200; a page too small gives 0, never a negative height.
  const int wanted = AWanted > 0 ? AWanted : APageHeight / 3;
  const int most = APageHeight - ASplitter - AMinQueue;
  return std::max(0, std::min(std::max(wanted, AMinPane), most));
}

TScreenRect OntoWorkArea(const TScreenRect& AWindow, const TScreenRect& AWorkArea) {
  const int width = std::min(AWindow.Width(), AWorkArea.Width());
  const int height = std::min(AWindow.Height(), AWorkArea.Height());
  // Shrinking to the work area first keeps each clamp's lower bound at or below its upper one.
  const int left = std::clamp(AWindow.Left, AWorkArea.Left, AWorkArea.Right - width);
  const int top = std::clamp(AWindow.Top, AWorkArea.Top, AWorkArea.Bottom - height);
  return {left, top, left + width, top + height};
}
