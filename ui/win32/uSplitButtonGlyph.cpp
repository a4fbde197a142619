#include "uSplitButtonGlyph.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "uWin32Ui.h"
#include "uWinOwners.h"

TSplitButtonGlyph::TSplitButtonGlyph(int ADpi) {
  const int size = Scale(8, ADpi);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = size;
  info.bmiHeader.biHeight = -size;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const TGdiObject<HBITMAP> bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap) return;
  // A triangle pointing down, in the button text colour, with premultiplied alpha; its
  // slanted edges are covered by four samples per pixel across.
  const COLORREF text = GetSysColor(COLOR_BTNTEXT);
  const double half = size / 2.0, height = std::max(2.0, size / 2.0);
  const double top = (size - height) / 2.0;
  auto* pixels = static_cast<std::uint32_t*>(bits);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      int covered = 0;
      for (int s = 0; s < 4; ++s) {
        const double px = x + (s + 0.5) / 4.0, py = y + 0.5 - top;
        if (py >= 0 && py <= height && std::abs(px - half) <= half * (1.0 - py / height)) ++covered;
      }
      const unsigned alpha = static_cast<unsigned>(covered * 255 / 4);
      pixels[y * size + x] = (alpha << 24) | ((GetRValue(text) * alpha / 255) << 16) |
                             ((GetGValue(text) * alpha / 255) << 8) | (GetBValue(text) * alpha / 255);
    }
  FImages = ImageList_Create(size, size, ILC_COLOR32, 1, 0);
  if (FImages) ImageList_Add(FImages, bitmap.get(), nullptr);
}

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
