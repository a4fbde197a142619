/*
 * Measures and paints the empty queue's picture. DropPictureSize and DrawDropPicture share the
 * scaled ArtHeight band above the text, so the measured size reserves the space the drawing uses.
 * Drawing fills the bounds, strokes the frame and arrow in the band, and writes the text centred
 * below it, putting back each GDI object it selected.
 */
#include "uDropPagePicture.h"

#include <algorithm>

#include "uWin32Ui.h"
#include "uWinOwners.h"

namespace {

constexpr int ArtHeight = 104;  // above the text, at 96 dpi

COLORREF PictureColour() { return HighContrastOn() ? GetSysColor(COLOR_GRAYTEXT) : RGB(0xA5, 0xA5, 0xA5); }

}  // namespace

SIZE DropPictureSize(HWND AWindow, HFONT AFont, const std::wstring& AText, int ADpi) {
  SIZE text{};
  const HDC dc = GetDC(AWindow);
  const HGDIOBJ old = SelectObject(dc, AFont);
  GetTextExtentPoint32W(dc, AText.c_str(), static_cast<int>(AText.size()), &text);
  SelectObject(dc, old);
  ReleaseDC(AWindow, dc);
  // Width from the text alone; height is the text's plus the art band at ADpi.
  return {text.cx, text.cy + Scale(ArtHeight, ADpi)};
}

void DrawDropPicture(HDC ADC, const RECT& ABounds, HFONT AFont, const std::wstring& AText, int ADpi) {
  FillRect(ADC, &ABounds, GetSysColorBrush(COLOR_BTNFACE));
  const COLORREF colour = PictureColour();
  auto s = [ADpi](int AValue) { return Scale(AValue, ADpi); };
  const int centre = (ABounds.left + ABounds.right) / 2, top = ABounds.top;

  // The frame: a dashed rounded rectangle, its lines as thick as the scale asks.
  LOGBRUSH brush{BS_SOLID, colour, 0};
  const TGdiObject<HPEN> dashed(
      ExtCreatePen(PS_GEOMETRIC | PS_DASH | PS_ENDCAP_FLAT | PS_JOIN_ROUND, std::max(1, s(2)), &brush, 0, nullptr));
  const HGDIOBJ oldPen = SelectObject(ADC, dashed.get());
  const HGDIOBJ oldBrush = SelectObject(ADC, GetStockObject(NULL_BRUSH));
  // At 96 dpi the frame is 140 pixels wide and lies 6 to 90 below the top, inside the 104-pixel
  // band.
  RoundRect(ADC, centre - s(70), top + s(6), centre + s(70), top + s(90), s(18), s(18));

  // The arrow from inside the frame down towards the text.
  const TGdiObject<HPEN> solid(
      ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, std::max(1, s(4)), &brush, 0, nullptr));
  SelectObject(ADC, solid.get());
  MoveToEx(ADC, centre, top + s(24), nullptr);
  LineTo(ADC, centre, top + s(70));
  const TGdiObject<HBRUSH> fill(CreateSolidBrush(colour));
  SelectObject(ADC, fill.get());
  SelectObject(ADC, GetStockObject(NULL_PEN));
  // The shaft ends at 70, inside the head that spans 66 to 82, so its flat end is covered.
  const POINT head[] = {{centre - s(14), top + s(66)}, {centre + s(14) + 1, top + s(66)}, {centre, top + s(82)}};
  Polygon(ADC, head, 3);
  SelectObject(ADC, oldBrush);
  SelectObject(ADC, oldPen);

  RECT text = ABounds;
  // The text starts below the art band, the same height DropPictureSize added.
  text.top += s(ArtHeight);
  const HGDIOBJ oldFont = SelectObject(ADC, AFont);
  // Transparent, so the text lies on the face colour filled above.
  SetBkMode(ADC, TRANSPARENT);
  SetTextColor(ADC, colour);
  DrawTextW(ADC, AText.c_str(), static_cast<int>(AText.size()), &text, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(ADC, oldFont);
}
