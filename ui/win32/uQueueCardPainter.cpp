/*
 * Paints one queue row as a card into an off-screen bitmap and copies the finished card onto the
 * target surface. The constructor makes the fonts for the given DPI and measures text heights and
 * digest badge widths on the screen. In high contrast it also makes tick and cross icons for the
 * verdict signs. Paint lays out the background, the selection, the progress shading, a title line
 * (a hovered digest, or folder and name) and then either progress text or badges. Badges use
 * RoundedFill, which joins solid strips with anti-aliased corner bitmaps cached per colour. Paint
 * reads its colours from FPalette, and CurrentPalette builds a palette from the system or queue
 * colours.
 */
#include "uQueueCardPainter.h"

#include <commctrl.h>  // CLR_NONE

#include <algorithm>
#include <cstdint>

#include "uGlyphs.h"
#include "uWin32Ui.h"

namespace {

// ExtTextOutW with ETO_OPAQUE and no text fills the rectangle in the background colour; the DC
// keeps AColor as its background colour afterwards.
void FillSolid(HDC ADC, const RECT& ARect, COLORREF AColor) {
  SetBkColor(ADC, AColor);
  ExtTextOutW(ADC, 0, 0, ETO_OPAQUE, &ARect, nullptr, 0, nullptr);
}

// The sample has an ascender, a descender, a comma and an accented capital, so its extent gives a
// line's full height; the caller's font is selected again afterwards.
int TextHeight(HDC ADC, HFONT AFont) {
  const HGDIOBJ old = SelectObject(ADC, AFont);
  SIZE size{};
  GetTextExtentPoint32W(ADC, L"Tp,\u00C1", 4, &size);
  SelectObject(ADC, old);
  return size.cy;
}

// A darkening of the part of the row already hashed.
void ShadeProgress(HDC ADC, const RECT& ARect) {
  // A progress that rounds to zero width draws nothing.
  if (ARect.right <= ARect.left) return;
  const HDC shade = CreateCompatibleDC(ADC);
  const TGdiObject<HBITMAP> pixel(CreateCompatibleBitmap(ADC, 1, 1));
  const HGDIOBJ old = SelectObject(shade, pixel.get());
  SetPixel(shade, 0, 0, RGB(0, 0, 0));
  // A constant alpha of 0x30 (48 of 255, about 19%) blends black over the rectangle; the 1 x 1
  // source is stretched to the rectangle's size.
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 0x30, 0};
  AlphaBlend(ADC, ARect.left, ARect.top, ARect.right - ARect.left, ARect.bottom - ARect.top, shade, 0, 0, 1, 1, blend);
  SelectObject(shade, old);
  DeleteDC(shade);
}

// Draws in a mirrored surface with its mirroring off, at the place the mirrored surface
// shows ARect: fills and blends do not round a mirrored surface's columns alike (Wine
// leaves a column), and what is drawn here is symmetric.
struct TUnmirrored {
  // The saved layout is put back by the destructor; on a surface without LAYOUT_RTL, Area stays
  // ARect and nothing changes.
  TUnmirrored(HDC ADC, const RECT& ARect) : DC(ADC), Layout(GetLayout(ADC)), Area(ARect) {
    if (!(Layout & LAYOUT_RTL)) return;
    BITMAP surface{};
    GetObjectW(GetCurrentObject(ADC, OBJ_BITMAP), sizeof surface, &surface);
    // Example: on a surface 100 wide, ARect from 10 to 30 becomes Area from 70 to 90.
    Area.left = surface.bmWidth - ARect.right;
    Area.right = surface.bmWidth - ARect.left;
    SetLayout(ADC, 0);
  }
  ~TUnmirrored() { SetLayout(DC, Layout); }
  TUnmirrored(const TUnmirrored&) = delete;
  TUnmirrored& operator=(const TUnmirrored&) = delete;
  HDC DC;
  DWORD Layout;
  RECT Area;
};

}  // namespace

// The corner radius is 3 pixels at 96 DPI, scaled for ADpi.
TQueueCardPainter::TQueueCardPainter(int ADpi) : FDpi(ADpi), FCornerRadius(Scale(3, ADpi)) {
  FTitleFont.reset(CreateUiFont(L"Tahoma", 9, false, ADpi));
  FNameFont.reset(CreateUiFont(L"Tahoma", 9, true, ADpi));
  FBadgeFont.reset(CreateUiFont(L"Tahoma", 8, true, ADpi));
  // The status font is the name font itself, borrowed and not owned separately.
  FStatusFont = FNameFont.get();
  const HDC screen = GetDC(nullptr);
  FMetrics.TitleTextHeight = TextHeight(screen, FTitleFont.get());
  FMetrics.BadgeTextHeight = TextHeight(screen, FBadgeFont.get());
  FMetrics.Margin = Scale(4, ADpi);
  FMetrics.BadgePadding = Scale(4, ADpi);
  FMetrics.BadgeVerticalMargin = Scale(2, ADpi);
  FMetrics.BadgeSpacing = Scale(2, ADpi);
  // The verdict signs are made only in high contrast: their room is the badge text height, and the
  // icon is 2 scaled pixels smaller than that, but never below 1.
  if (HighContrastOn()) {
    FSignRoom = FMetrics.BadgeTextHeight;
    FSignSize = std::max(1, FSignRoom - Scale(2, ADpi));
    FMatchSign.reset(CreateGlyphIcon(FSignSize, ColorRefOf(QueueColors::BadgeText), Glyphs::Tick));
    FMismatchSign.reset(CreateGlyphIcon(FSignSize, ColorRefOf(QueueColors::BadgeText), Glyphs::Cross));
  }
  // Digest badges are measured with their sign's room, so that the mouse finds them.
  for (int i = 0; i < HashCount; ++i)
    FBadgeWidths.push_back(TextWidth(screen, FBadgeFont.get(), Utf8ToWide(HashDisplayName(HashAt(i)))) + FSignRoom);
  ReleaseDC(nullptr, screen);
}

TQueueCardPainter::~TQueueCardPainter() = default;

// In high contrast the palette uses system colours, and selected text takes the highlight text
// colour. Otherwise it uses the fixed queue colours with SelectedText CLR_NONE, so selected rows
// keep their usual text colours.
TQueueCardPainter::TPalette TQueueCardPainter::CurrentPalette() {
  if (HighContrastOn()) {
    const COLORREF window = GetSysColor(COLOR_WINDOW), text = GetSysColor(COLOR_WINDOWTEXT);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    return {window, window, highlight, highlight, GetSysColor(COLOR_GRAYTEXT), text, text, text,
            GetSysColor(COLOR_HIGHLIGHTTEXT)};
  }
  using namespace QueueColors;
  return {ColorRefOf(RowEven),  ColorRefOf(RowOdd),   ColorRefOf(SelectedFrame), ColorRefOf(SelectedFill),
          ColorRefOf(Folder),   ColorRefOf(Name),     ColorRefOf(Progress),      ColorRefOf(HoverDigest),
          CLR_NONE};
}

int TQueueCardPainter::TextWidth(HDC ADC, HFONT AFont, const std::wstring& AText) const {
  const HGDIOBJ old = SelectObject(ADC, AFont);
  SIZE size{};
  GetTextExtentPoint32W(ADC, AText.c_str(), static_cast<int>(AText.size()), &size);
  SelectObject(ADC, old);
  return size.cx;
}

// The width is the text plus padding on both sides plus ASignRoom. The sign sits in that room at
// the right, and the text is centred in what is left. The full width is returned so the caller can
// move to the next badge.
int TQueueCardPainter::Badge(HDC ADC, int ALeft, int ATop, const std::wstring& AText, COLORREF AColor, HFONT AFont,
                             TBadgeVerdict AVerdict, int ASignRoom) {
  const int width = TextWidth(ADC, AFont, AText) + 2 * FMetrics.BadgePadding + ASignRoom;
  RECT r{ALeft, ATop, ALeft + width, ATop + FMetrics.BadgeHeight()};
  RoundedFill(ADC, r, AColor);
  if (ASignRoom > 0) {
    r.right -= ASignRoom;
    // Any other verdict draws no sign, but its room is still kept.
    const HICON sign = AVerdict == bvMatch ? FMatchSign.get() : AVerdict == bvMismatch ? FMismatchSign.get() : nullptr;
    if (sign)
      DrawIconEx(ADC, r.right - FMetrics.BadgePadding / 2, ATop + (FMetrics.BadgeHeight() - FSignSize) / 2, sign,
                 FSignSize, FSignSize, 0, nullptr, DI_NORMAL);
  }
  const HGDIOBJ oldFont = SelectObject(ADC, AFont);
  SetTextColor(ADC, ColorRefOf(QueueColors::BadgeText));
  SetBkMode(ADC, TRANSPARENT);
  DrawTextW(ADC, AText.c_str(), static_cast<int>(AText.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(ADC, oldFont);
  return width;
}

void TQueueCardPainter::RoundedFill(HDC ADC, const RECT& ARect, COLORREF AColor) {
  const TUnmirrored unmirrored(ADC, ARect);
  const RECT& area = unmirrored.Area;
  // The radius is clamped to half the width and half the height so that corners cannot overlap;
  // for example, a radius of 3 on a rectangle 4 high gives 2.
  const int radius = std::min({FCornerRadius, static_cast<int>((area.right - area.left) / 2),
                               static_cast<int>((area.bottom - area.top) / 2)});
  // A full-height middle strip and two side strips between the corners leave only the four corner
  // squares to blend.
  FillSolid(ADC, RECT{area.left + radius, area.top, area.right - radius, area.bottom}, AColor);
  FillSolid(ADC, RECT{area.left, area.top + radius, area.left + radius, area.bottom - radius}, AColor);
  FillSolid(ADC, RECT{area.right - radius, area.top + radius, area.right, area.bottom - radius}, AColor);
  // With a radius of zero, the three fills already cover the whole rectangle.
  if (radius <= 0) return;
  const TCorners& corners = Corners(AColor);
  const POINT at[4] = {{area.left, area.top},
                       {area.right - radius, area.top},
                       {area.right - radius, area.bottom - radius},
                       {area.left, area.bottom - radius}};
  const HDC source = CreateCompatibleDC(ADC);
  // AC_SRC_ALPHA uses each pixel's own alpha, which needs the premultiplied pixels that Corners
  // writes.
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  for (int i = 0; i < 4; ++i) {
    const HGDIOBJ old = SelectObject(source, corners[static_cast<std::size_t>(i)].get());
    AlphaBlend(ADC, at[i].x, at[i].y, radius, radius, source, 0, 0, radius, radius, blend);
    SelectObject(source, old);
  }
  DeleteDC(source);
}

// Corner bitmaps are built once per colour and kept in FCorners. Their indexes are 0 top-left, 1
// top-right, 2 bottom-right and 3 bottom-left, the same order as the positions in RoundedFill.
const TQueueCardPainter::TCorners& TQueueCardPainter::Corners(COLORREF AColor) {
  if (const auto found = FCorners.find(AColor); found != FCorners.end()) return found->second;
  const int r = FCornerRadius;
  TCorners made;
  for (int corner = 0; corner < 4; ++corner) {
    BITMAPINFO info{};
    // The negative height makes a top-down DIB, so pixels[y * r + x] is row y counted from the
    // top.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), r, -r, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    made[static_cast<std::size_t>(corner)].reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bits) continue;
    auto* pixels = static_cast<std::uint32_t*>(bits);
    const bool right = corner == 1 || corner == 2, bottom = corner >= 2;
    for (int y = 0; y < r; ++y)
      for (int x = 0; x < r; ++x) {
        // The share of the pixel inside the quarter circle, from 4 x 4 samples; the
        // circle's centre is the corner square's inner corner.
        int inside = 0;
        for (int sy = 0; sy < 4; ++sy)
          for (int sx = 0; sx < 4; ++sx) {
            const double px = x + (sx + 0.5) / 4, py = y + (sy + 0.5) / 4;
            // dx and dy are measured from the circle's centre; for the top-left corner that centre
            // is (r, r), the square's inner corner.
            const double dx = right ? px : r - px, dy = bottom ? py : r - py;
            inside += dx * dx + dy * dy <= double(r) * r ? 1 : 0;
          }
        // With 16 samples, 8 inside gives an alpha of 127, and 16 inside gives 255.
        const std::uint32_t alpha = static_cast<std::uint32_t>(inside * 255 / 16);
        const auto premultiplied = [&](std::uint32_t AChannel) { return AChannel * alpha / 255; };
        // The 32-bit pixel is stored as alpha, red, green, blue from the high byte down, with each
        // colour scaled by alpha.
        pixels[y * r + x] = alpha << 24 | premultiplied(GetRValue(AColor)) << 16 | premultiplied(GetGValue(AColor)) << 8 |
                            premultiplied(GetBValue(AColor));
      }
  }
  return FCorners.emplace(AColor, std::move(made)).first->second;
}

// AFits tells the caller whether folder and name fit side by side. It stays true for a zero-sized
// row and while a hovered digest is shown.
void TQueueCardPainter::Paint(HDC ADC, const RECT& ARow, const TQueueItemLook& ALook, const TRowState& AState,
                              bool& AFits) {
  AFits = true;
  const int width = ARow.right - ARow.left, height = ARow.bottom - ARow.top;
  if (width <= 0 || height <= 0) return;
  const HDC dc = CreateCompatibleDC(ADC);
  const TGdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(ADC, width, height));
  const HGDIOBJ oldBitmap = SelectObject(dc, bitmap.get());
  // A right-to-left window gets a mirrored card with readable text: drawn mirrored here
  // (once the bitmap gives the width to mirror in).
  const bool rightToLeft = AState.RightToLeft;
  const RECT all{0, 0, width, height};
  const TPalette& palette = FPalette;
  // A selected row's whole background takes the frame colour; the inner fill below leaves a
  // 1-pixel frame.
  const COLORREF background = AState.Selected ? palette.SelectedFrame : AState.Odd ? palette.RowOdd : palette.RowEven;
  // A selected row's texts in the theme's colour for them, where the theme has one.
  const bool selectedText = AState.Selected && palette.SelectedText != CLR_NONE;
  auto textColour = [&](COLORREF AColour) { return selectedText ? palette.SelectedText : AColour; };
  // Filled before mirroring: a mirrored fill may round one edge column away (Wine does).
  FillSolid(dc, all, background);
  if (rightToLeft) SetLayout(dc, LAYOUT_RTL);

  if (AState.Selected) {
    // With SelectedBelow, the bottom frame line is left out so that consecutive selected rows
    // join.
    const TUnmirrored inner(dc, RECT{1, 1, width - 1, AState.SelectedBelow ? height : height - 1});
    FillSolid(dc, inner.Area, palette.SelectedFill);
  }
  if (ALook.InProgress) {
    // Progress is clamped to 0..100. Example: 37.5 on a row 200 wide shades 75.5 rounded down,
    // which is 75 pixels.
    const float progress = AState.Progress < 0 ? 0 : AState.Progress > 100 ? 100 : AState.Progress;
    ShadeProgress(dc, RECT{0, 0, static_cast<LONG>(width * progress / 100.0f + 0.5f), height});
  }
  SetBkMode(dc, TRANSPARENT);

  const int m = FMetrics.Margin;
  RECT title{m, m, width - m, m + FMetrics.TitleHeight()};
  // The size badge takes the right end of the title line, and the title area shrinks by the badge
  // width plus a margin.
  if (ALook.SizeBadge) {
    const std::wstring size = Utf8ToWide(*ALook.SizeBadge);
    const int badgeWidth = TextWidth(dc, FBadgeFont.get(), size) + 2 * FMetrics.BadgePadding;
    const int top = title.top + (FMetrics.TitleHeight() - FMetrics.BadgeHeight()) / 2;
    Badge(dc, title.right - badgeWidth, top, size, ColorRefOf(QueueColors::Grey), FBadgeFont.get());
    title.right -= badgeWidth + m;
  }
  const UINT line = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  if (!AState.HoverDigest.empty()) {
    SelectObject(dc, FTitleFont.get());
    SetTextColor(dc, textColour(palette.HoverDigest));
    DrawTextW(dc, AState.HoverDigest.c_str(), -1, &title, line | DT_END_ELLIPSIS);
  } else {
    std::wstring folder = Utf8ToWide(ALook.Folder), name = Utf8ToWide(ALook.Name);
    const int area = title.right - title.left;
    const int nameWidth = TextWidth(dc, FNameFont.get(), name), folderWidth = TextWidth(dc, FTitleFont.get(), folder);
    AFits = nameWidth + folderWidth <= area;
    RECT text = title;
    // When the name alone overflows, the folder is dropped and the name is cut with an end
    // ellipsis. Otherwise the folder is shortened to the width the name leaves.
    if (nameWidth > area) {
      folder.clear();
    } else if (!AFits) {
      // The system's path ellipsis keeps both ends of the folder.
      std::wstring shortened = folder + L'\0';
      RECT probe{0, 0, area - nameWidth, FMetrics.TitleHeight()};
      SelectObject(dc, FTitleFont.get());
      // With DT_CALCRECT, DrawTextW only measures and modifies the string; nothing is drawn.
      DrawTextW(dc, shortened.data(), -1, &probe, line | DT_PATH_ELLIPSIS | DT_MODIFYSTRING | DT_CALCRECT);
      folder = shortened.c_str();
    }
    // A path reads left to right in every language: in a mirrored card the name comes
    // first from the leading (right) edge, so that the folder still stands before it.
    auto drawFolder = [&] {
      if (folder.empty()) return;
      SelectObject(dc, FTitleFont.get());
      SetTextColor(dc, textColour(palette.Folder));
      DrawTextW(dc, folder.c_str(), -1, &text, line);
      // The following text starts one pixel after the drawn folder.
      text.left += TextWidth(dc, FTitleFont.get(), folder) + 1;
    };
    auto drawName = [&] {
      SelectObject(dc, FNameFont.get());
      SetTextColor(dc, textColour(palette.Name));
      DrawTextW(dc, name.c_str(), -1, &text, line | DT_END_ELLIPSIS);
      // The advance is limited to the area, since a name wider than the area was cut to it.
      text.left += std::min(nameWidth, area) + 1;
    };
    if (rightToLeft) {
      drawName();
      drawFolder();
    } else {
      drawFolder();
      drawName();
    }
  }

  // The badge row lies one margin below the title line.
  const int badgeTop = m + FMetrics.TitleHeight() + m;
  if (ALook.InProgress) {
    RECT row{m, badgeTop, width - m, badgeTop + FMetrics.BadgeHeight()};
    SelectObject(dc, FStatusFont);
    SetTextColor(dc, textColour(palette.Progress));
    const std::wstring text = Utf8ToWide(ALook.ProgressText);
    DrawTextW(dc, text.c_str(), -1, &row, line);
  } else {
    int left = m;
    for (const TQueueBadge& badge : ALook.Badges) {
      // A negative Algorithm marks a status badge, which gets the status font and no sign room.
      const bool status = badge.Algorithm < 0;
      left += Badge(dc, left, badgeTop, Utf8ToWide(badge.Text), ColorRefOf(badge.Color),
                    status ? FStatusFont : FBadgeFont.get(), badge.Verdict, status ? 0 : FSignRoom) +
              FMetrics.BadgeSpacing;
    }
  }

  if (rightToLeft) {
    // Copied with the window's mirroring off: a copy into a mirrored surface would flip
    // the finished card again (NOMIRRORBITMAP is not honoured everywhere).
    // Where the row lies is asked of the surface itself: its mirroring width is not
    // always the client width.
    POINT corners[2] = {{ARow.left, ARow.top}, {ARow.right, ARow.bottom}};
    // Example: for a row from 0 to 100 on a mirrored surface 100 wide, the device x values are 99
    // and -1; the minimum plus one gives device column 0.
    LPtoDP(ADC, corners, 2);
    const DWORD layout = SetLayout(ADC, 0);
    // A mirrored surface puts logical x at (width - 1 - x): the row's last logical
    // column (right - 1) is its first device column.
    POINT origin{std::min(corners[0].x, corners[1].x) + 1, std::min(corners[0].y, corners[1].y)};
    // With the layout now off, converting the device point back gives the logical place for an
    // unmirrored copy.
    DPtoLP(ADC, &origin, 1);
    BitBlt(ADC, origin.x, origin.y, width, height, dc, 0, 0, SRCCOPY);
    SetLayout(ADC, layout);
  } else {
    BitBlt(ADC, ARow.left, ARow.top, width, height, dc, 0, 0, SRCCOPY);
  }
  // The original bitmap is selected back before the DC is deleted; TGdiObject frees the card
  // bitmap.
  SelectObject(dc, oldBitmap);
  DeleteDC(dc);
}
