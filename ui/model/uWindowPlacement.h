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

// The output pane's height under the queue, in a page of APageHeight pixels that holds
// the queue, the splitter (ASplitter) and the pane: AWanted (the user's, from the
// splitter or the settings; 0 or less: none yet, a third of the page), never below
// AMinPane, and always leaving the queue at least AMinQueue. A page too small for both
// minimums gives the queue its minimum first.
int OutputPaneHeight(int APageHeight, int AWanted, int AMinPane, int AMinQueue, int ASplitter);
