#pragma once
// Draws a queue row as the model describes it: composed off screen and copied in one
// operation, so that rows never flicker.

#include <windows.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "uQueueItemLook.h"
#include "uWinOwners.h"

class TQueueCardPainter {
 public:
  // Fonts and measures for ADpi; badge label widths are measured once here.
  explicit TQueueCardPainter(int ADpi);
  ~TQueueCardPainter();
  TQueueCardPainter(const TQueueCardPainter&) = delete;
  TQueueCardPainter& operator=(const TQueueCardPainter&) = delete;

  const TQueueCardMetrics& Metrics() const { return FMetrics; }
  // By algorithm number.
  const std::vector<int>& BadgeWidths() const { return FBadgeWidths; }

  struct TRowState {
    bool Selected = false;
    bool SelectedBelow = false;  // the next row is selected too: the frames join
    bool Odd = false;
    bool RightToLeft = false;  // the list is laid out right to left
    float Progress = 0;
    std::wstring HoverDigest;  // replaces the title when not empty
  };
  // False in AFits when the title did not fit and was shortened (the row gets a hint).
  void Paint(HDC ADC, const RECT& ARow, const TQueueItemLook& ALook, const TRowState& AState, bool& AFits);

 private:
  // ASignRoom: the room at the badge's end for its verdict's sign (digest badges under a
  // high-contrast theme, where a colour alone may not tell a match from a mismatch).
  int Badge(HDC ADC, int ALeft, int ATop, const std::wstring& AText, COLORREF AColor, HFONT AFont,
            TBadgeVerdict AVerdict = bvNone, int ASignRoom = 0);
  // The badge's rounded shape in AColor: the body filled, the four corners blended in
  // from their coverage so that the curve is smooth.
  void RoundedFill(HDC ADC, const RECT& ARect, COLORREF AColor);
  // Top left, top right, bottom right, bottom left: premultiplied 32-bit bitmaps of one
  // corner in AColor, made once per colour.
  using TCorners = std::array<TGdiObject<HBITMAP>, 4>;
  const TCorners& Corners(COLORREF AColor);
  int TextWidth(HDC ADC, HFONT AFont, const std::wstring& AText) const;

  // The card's colours: its own, or under a high-contrast theme the theme's (a white card
  // with blue names would ignore what the user chose in order to read at all). Badges keep
  // their colours: those are what they say, and their white text stands out on them.
  struct TPalette {
    COLORREF RowEven, RowOdd, SelectedFrame, SelectedFill, Folder, Name, Progress, HoverDigest;
    COLORREF SelectedText;  // the texts of a selected row; CLR_NONE: as unselected
  };
  static TPalette CurrentPalette();

  int FDpi;
  TPalette FPalette = CurrentPalette();  // taken when the painter is made (again on a theme change)
  TQueueCardMetrics FMetrics;
  int FSignRoom = 0;                       // only under a high-contrast theme
  int FSignSize = 0;                       // the sign drawn in that room
  TOwnedIcon FMatchSign, FMismatchSign;  // a tick and a cross in the badges' text colour
  std::vector<int> FBadgeWidths;
  TGdiObject<HFONT> FTitleFont, FNameFont, FBadgeFont;
  HFONT FStatusFont = nullptr;  // one of the above
  int FCornerRadius;
  std::map<COLORREF, TCorners> FCorners;
};
