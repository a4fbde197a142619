/*
 * Builds a single image list holding a down arrow when constructed, destroys it along with the
 * object, and hands it to split buttons as their drop-down glyph.
 */
#include "uSplitButtonGlyph.h"

#include "uGlyphs.h"
#include "uWin32Ui.h"

TSplitButtonGlyph::TSplitButtonGlyph(int ADpi)
    : FImages(CreateGlyphImageList(Scale(8, ADpi), GetSysColor(COLOR_BTNTEXT), Glyphs::DownArrow)) {}

TSplitButtonGlyph::~TSplitButtonGlyph() {
  if (FImages) ImageList_Destroy(FImages);
}

void TSplitButtonGlyph::Attach(HWND AButton) const {
  if (!FImages) return;
  BUTTON_SPLITINFO split{};
  split.mask = BCSIF_GLYPH | BCSIF_STYLE;
  split.himlGlyph = FImages;
  split.uSplitStyle = BCSS_IMAGE;
  SendMessageW(AButton, BCM_SETSPLITINFO, 0, reinterpret_cast<LPARAM>(&split));
}
