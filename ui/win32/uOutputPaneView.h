#pragma once
// The output pane under the queue: a read-only Scintilla control showing the digests of
// the selected records. It keeps the text plain and asks for the styles of the lines it is
// about to draw (SCN_STYLENEEDED), so a selection of any size costs about its text once.

#include <windows.h>

#include <span>
#include <string>
#include <vector>

#include "uFileHashInfo.h"
#include "uOutputPane.h"

class TOutputPaneView {
 public:
  // A child of AParent, its text left to right whatever the parent's direction.
  TOutputPaneView(HWND AParent, int AId);
  TOutputPaneView(const TOutputPaneView&) = delete;
  TOutputPaneView& operator=(const TOutputPaneView&) = delete;

  HWND Handle() const { return FWindow; }
  // Shows the records' text; none empties the pane. The first record shown keeps its place
  // while it is still among them.
  void Show(std::span<TNxFileHashInfo* const> AItems, TNxDigestOutputType AForm);
  bool HasSelection() const;
  void Copy() const;
  void SelectAll() const;
  // The parent hands on the pane's notifications; true when one was the pane's.
  bool OnNotify(const NMHDR& AHeader);
  // Colours follow the system's after a theme or high-contrast change.
  void ApplySystemColours();

 private:
  LRESULT Call(UINT AMessage, WPARAM AWParam = 0, LPARAM ALParam = 0) const;
  void StyleTo(LRESULT AEndPosition);

  HWND FWindow = nullptr;
  std::vector<TOutputBlock> FBlocks;
  std::string FStyles;  // reused between SCN_STYLENEEDED notifications
};
