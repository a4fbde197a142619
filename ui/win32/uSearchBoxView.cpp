/*
 * Builds the search box from three child windows: an options button, an edit, and a clear button
 * that is a child of the edit so that it sits inside the edit's client area. The edit is
 * subclassed with EditProc. Because the edit is the clear button's parent, EditProc receives that
 * button's click and drawing notifications, and it also re-places the button after every resize.
 * PlaceClearButton keeps the button at the client's right end and widens the edit's right margin
 * so that text never runs under it. ApplyLook makes the icons that DrawClearButton draws, and the
 * constructor calls it before any drawing can happen.
 */
#include "uSearchBoxView.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "uDialogParts.h"
#include "uGlyphs.h"
#include "uWin32Ui.h"

TSearchBoxView::TSearchBoxView(HWND AParent, int AEditId, int AOptionsId, int AClearId, HFONT AFont, int ADpi)
    : FDpi(ADpi) {
  FOptions = CreateControl(AParent, L"BUTTON", AOptionsId, WS_TABSTOP | BS_PUSHBUTTON | BS_ICON, AFont);
  // The clear button lives inside the edit, which leaves it its corner.
  FEdit = CreateControl(AParent, WC_EDITW, AEditId, WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP | WS_CLIPCHILDREN, AFont);
  // Zero lifts the edit's default text limit to the largest it allows, so long pasted text is not
  // cut.
  Edit_LimitText(FEdit, 0);
  // The parent here is FEdit, not AParent, so this button's WM_COMMAND and WM_DRAWITEM reach the
  // edit and must be handled in EditProc.
  FClear = CreateControl(FEdit, L"BUTTON", AClearId, BS_OWNERDRAW, AFont);
  // The view itself is the subclass data, so it must stay alive as long as the edit does. The id 1
  // must match the one removed at WM_NCDESTROY.
  SetWindowSubclass(FEdit, EditProc, 1, reinterpret_cast<DWORD_PTR>(this));
  // This creates the icons and places the clear button, so the first paint already has FClearIcon.
  ApplyLook(ADpi);
}

void TSearchBoxView::Move(int ALeft, int ATop, int AWidth, int AHeight) {
  const int square = AHeight;
  MoveWindow(FOptions, ALeft, ATop, square, AHeight, TRUE);
  // The edit starts one pixel inside the square so the two borders overlap. With ALeft 0, AWidth
  // 200 and AHeight 24, the edit spans 23 to 200, which makes the pair exactly AWidth wide. The
  // max keeps a tiny width from going negative.
  MoveWindow(FEdit, ALeft + square - 1, ATop, std::max(0, AWidth - square + 1), AHeight, TRUE);
  PlaceClearButton();
}

void TSearchBoxView::Show(bool AShow) {
  ShowWindow(FOptions, AShow ? SW_SHOW : SW_HIDE);
  // The clear button is a child of the edit, so hiding the edit hides it too.
  ShowWindow(FEdit, AShow ? SW_SHOW : SW_HIDE);
}

void TSearchBoxView::TextChanged() {
  const bool wanted = GetWindowTextLengthW(FEdit) > 0;
  // ShowWindow is called only when the state must change. SW_SHOWNA shows the button without
  // activating it.
  if ((IsWindowVisible(FClear) != FALSE) != wanted) ShowWindow(FClear, wanted ? SW_SHOWNA : SW_HIDE);
}

void TSearchBoxView::ApplyTexts(const wchar_t* AOptionsName, const wchar_t* AClearName) {
  SetWindowTextW(FOptions, AOptionsName);
  // Neither button draws its text: the options button shows only an icon and the clear button is
  // owner-drawn.
  SetWindowTextW(FClear, AClearName);
}

void TSearchBoxView::ApplyLook(int ADpi) {
  FDpi = ADpi;
  // Colours are read from the system at each call, so calling this again after a theme or DPI
  // change recolours both icons.
  const int size = Scale(16, ADpi);
  FOptionsIcon.reset(CreateGlyphIcon(size, GetSysColor(COLOR_BTNTEXT), Glyphs::Magnifier));
  SendMessageW(FOptions, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(FOptionsIcon.get()));
  FClearIcon.reset(CreateGlyphIcon(Scale(12, ADpi), GetSysColor(COLOR_GRAYTEXT), Glyphs::Cross));
  PlaceClearButton();
  // The clear button keeps no image of its own, so it must be repainted to pick up the new icon.
  InvalidateRect(FClear, nullptr, TRUE);
}

void TSearchBoxView::PlaceClearButton() {
  RECT client;
  GetClientRect(FEdit, &client);
  // The button is a square no taller than the client. If the client is 18 high and the scaled 20
  // is larger, the button is an 18 square placed at top 0.
  const int size = std::min(static_cast<int>(client.bottom), Scale(20, FDpi));
  MoveWindow(FClear, client.right - size, (client.bottom - size) / 2, size, size, TRUE);
  // The text stops short of the button.
  SendMessageW(FEdit, EM_SETMARGINS, EC_RIGHTMARGIN, MAKELPARAM(0, size + Scale(2, FDpi)));
}

void TSearchBoxView::DrawClearButton(const DRAWITEMSTRUCT& ADraw) const {
  const bool pressed = (ADraw.itemState & ODS_SELECTED) != 0;
  // At rest the button takes the window colour so it blends into the edit; it takes the button
  // face only while pressed.
  FillRect(ADraw.hDC, &ADraw.rcItem, GetSysColorBrush(pressed ? COLOR_BTNFACE : COLOR_WINDOW));
  const int size = Scale(12, FDpi);
  // The offsets are relative to rcItem and added to its left and top below, which centres the
  // icon.
  const int left = (ADraw.rcItem.right - ADraw.rcItem.left - size) / 2;
  const int top = (ADraw.rcItem.bottom - ADraw.rcItem.top - size) / 2;
  DrawIconEx(ADraw.hDC, ADraw.rcItem.left + left, ADraw.rcItem.top + top, FClearIcon.get(), size, size, 0, nullptr,
             DI_NORMAL);
  if (ADraw.itemState & ODS_FOCUS) DrawFocusRect(ADraw.hDC, &ADraw.rcItem);
}

LRESULT CALLBACK TSearchBoxView::EditProc(HWND AWindow, UINT AMsg, WPARAM AWParam, LPARAM ALParam, UINT_PTR,
                                          DWORD_PTR AData) {
  // This is the view pointer passed to SetWindowSubclass.
  auto* box = reinterpret_cast<TSearchBoxView*>(AData);
  switch (AMsg) {
    case WM_COMMAND:
      // For BN_CLICKED, lParam holds the sending control's handle.
      if (reinterpret_cast<HWND>(ALParam) == box->FClear && HIWORD(AWParam) == BN_CLICKED) {
        // Emptied as Esc empties it: the parent hears of the change and searches again.
        SetWindowTextW(AWindow, L"");
        // The text is now empty, so TextChanged hides the button.
        box->TextChanged();
        // Keyboard focus would otherwise stay on the now hidden button.
        if (GetFocus() == box->FClear) SetFocus(AWindow);
        return 0;
      }
      break;
    case WM_DRAWITEM:
      // Only the clear button is drawn here; any other owner-drawn child falls through to the
      // default handling.
      if (reinterpret_cast<const DRAWITEMSTRUCT*>(ALParam)->hwndItem == box->FClear)
        return Guarded(AWindow, [&] {
          box->DrawClearButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(ALParam));
          return LRESULT{TRUE};
        });
      break;
    case WM_SIZE: {
      // Default handling runs first so that the client rectangle already has its new size when the
      // button is placed.
      const LRESULT result = DefSubclassProc(AWindow, AMsg, AWParam, ALParam);
      box->PlaceClearButton();
      return result;
    }
    case WM_SETCURSOR:
      // The arrow over the button, not the edit's text cursor.
      if (reinterpret_cast<HWND>(AWParam) == box->FClear) {
        SetCursor(LoadCursorW(nullptr, IDC_ARROW));
        return TRUE;
      }
      break;
    // A break rather than a return, so the edit's own WM_NCDESTROY handling still runs.
    case WM_NCDESTROY: RemoveWindowSubclass(AWindow, EditProc, 1); break;
    default: break;
  }
  return DefSubclassProc(AWindow, AMsg, AWParam, ALParam);
}
