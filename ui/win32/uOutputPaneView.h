#pragma once
// The output pane under the queue: a read-only RichEdit 5 showing the digests of the
// selected records, styled by the highlighter. Its content goes in as one RTF stream
// with redrawing off, and its text limit is lifted, so that no selection is ever cut.

#include <windows.h>

#include <span>
#include <string>

#include "uFileHashInfo.h"

class TOutputPaneView {
 public:
  // A child of AParent; its font size follows ADpi.
  TOutputPaneView(HWND AParent, int AId, int ADpi);
  TOutputPaneView(const TOutputPaneView&) = delete;
  TOutputPaneView& operator=(const TOutputPaneView&) = delete;

  HWND Handle() const { return FWindow; }
  // Shows the records' text; none empties the pane.
  void Show(std::span<TNxFileHashInfo* const> AItems, TNxDigestOutputType AForm);
  bool HasSelection() const;
  void Copy() const { SendMessageW(FWindow, WM_COPY, 0, 0); }
  void SelectAll() const { SendMessageW(FWindow, EM_SETSEL, 0, -1); }

 private:
  HWND FWindow = nullptr;
  std::string FFontName;
};
