#include "uOutputPaneView.h"

#include <Scintilla.h>
#include <commctrl.h>

#include <algorithm>

#include "uWin32Ui.h"

namespace {

// The control's style numbers are the highlighter's styles themselves (osPlain is 0, the
// style every character starts in).
constexpr int StyleFileName = static_cast<int>(osFileName);
constexpr int StyleBold = static_cast<int>(osBold);

// The pane is read-only: Tab, Enter and Esc belong to the window around it, as they do
// around a read-only edit control, while arrows and the page keys move in its text.
LRESULT CALLBACK ReadOnlyPaneKeys(HWND AWindow, UINT AMsg, WPARAM AWParam, LPARAM ALParam, UINT_PTR, DWORD_PTR) {
  if (AMsg == WM_GETDLGCODE) return DLGC_WANTARROWS | DLGC_WANTCHARS;
  return DefSubclassProc(AWindow, AMsg, AWParam, ALParam);
}

void RegisterScintillaOnce() {
  static const bool registered = Scintilla_RegisterClasses(GetModuleHandleW(nullptr)) != 0;
  (void)registered;
}

}  // namespace

TOutputPaneView::TOutputPaneView(HWND AParent, int AId) {
  RegisterScintillaOnce();
  // Paths and digests read left to right in every language: the pane never takes a
  // right-to-left parent's mirroring, which a child otherwise inherits as it is made.
  const LONG_PTR parentStyle = GetWindowLongPtrW(AParent, GWL_EXSTYLE);
  SetWindowLongPtrW(AParent, GWL_EXSTYLE, parentStyle | WS_EX_NOINHERITLAYOUT);
  FWindow = CreateWindowExW(WS_EX_CLIENTEDGE, L"Scintilla", L"",
                            WS_CHILD | WS_VSCROLL | WS_HSCROLL | WS_CLIPCHILDREN, 0, 0, 0, 0, AParent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(AId)), GetModuleHandleW(nullptr), nullptr);
  SetWindowLongPtrW(AParent, GWL_EXSTYLE, parentStyle);
  if (!FWindow) return;
  SetWindowSubclass(FWindow, ReadOnlyPaneKeys, 0, 0);
  Call(SCI_SETCODEPAGE, SC_CP_UTF8);
  Call(SCI_SETUNDOCOLLECTION, FALSE);
  Call(SCI_SETREADONLY, TRUE);
  Call(SCI_USEPOPUP, SC_POPUP_NEVER);  // the parent's pmOutput instead
  Call(SCI_SETWRAPMODE, SC_WRAP_NONE);
  Call(SCI_SETCARETLINEVISIBLE, FALSE);
  for (int margin = 0; margin < 5; ++margin) Call(SCI_SETMARGINWIDTHN, margin, 0);
  Call(SCI_SETMARGINLEFT, 0, 3);  // the text off the border, as in an edit control
  // The horizontal scroll bar as wide as the longest line seen, not a fixed 2000 pixels.
  Call(SCI_SETSCROLLWIDTH, 1);
  Call(SCI_SETSCROLLWIDTHTRACKING, TRUE);
  Call(SCI_SETMODEVENTMASK, SC_MOD_NONE);  // nobody listens; saves a notification per change
  ApplySystemColours();
}

LRESULT TOutputPaneView::Call(UINT AMessage, WPARAM AWParam, LPARAM ALParam) const {
  return SendMessageW(FWindow, AMessage, AWParam, ALParam);
}

void TOutputPaneView::ApplySystemColours() {
  static const std::string font = FontInstalled(L"Consolas") ? "Consolas" : "Courier New";
  const COLORREF text = GetSysColor(COLOR_WINDOWTEXT), background = GetSysColor(COLOR_WINDOW);
  Call(SCI_STYLESETFONT, STYLE_DEFAULT, reinterpret_cast<LPARAM>(font.c_str()));
  Call(SCI_STYLESETSIZE, STYLE_DEFAULT, 10);
  Call(SCI_STYLESETFORE, STYLE_DEFAULT, static_cast<LPARAM>(text));
  Call(SCI_STYLESETBACK, STYLE_DEFAULT, static_cast<LPARAM>(background));
  Call(SCI_STYLECLEARALL);
  const std::uint32_t fileName = ReadableFileNameColor(RgbOf(GetSysColor(COLOR_HOTLIGHT)), RgbOf(background));
  Call(SCI_STYLESETFORE, StyleFileName, static_cast<LPARAM>(ColorRefOf(fileName)));
  Call(SCI_STYLESETBOLD, StyleBold, TRUE);
  Call(SCI_SETSELFORE, TRUE, static_cast<LPARAM>(GetSysColor(COLOR_HIGHLIGHTTEXT)));
  Call(SCI_SETSELBACK, TRUE, static_cast<LPARAM>(GetSysColor(COLOR_HIGHLIGHT)));
  Call(SCI_SETCARETFORE, static_cast<WPARAM>(text));
}

void TOutputPaneView::Show(std::span<TNxFileHashInfo* const> AItems, TNxDigestOutputType AForm) {
  if (!FWindow) return;
  std::vector<TOutputBlock> blocks;
  const std::string text = BuildOutputText(AItems, AForm, &blocks);
  const auto firstLine = static_cast<std::size_t>(Call(SCI_GETFIRSTVISIBLELINE));
  const LRESULT xOffset = Call(SCI_GETXOFFSET);
  const std::optional<std::size_t> kept = KeptFirstLine(FBlocks, blocks, firstLine);
  FBlocks = std::move(blocks);
  Call(SCI_SETREADONLY, FALSE);
  Call(SCI_CLEARALL);
  Call(SCI_APPENDTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  Call(SCI_SETREADONLY, TRUE);
  Call(SCI_SETSCROLLWIDTH, 1);  // shrinks back to the new text's longest line as it is drawn
  if (kept) {
    Call(SCI_SETFIRSTVISIBLELINE, *kept);
    Call(SCI_SETXOFFSET, static_cast<WPARAM>(xOffset));
  }
}

bool TOutputPaneView::HasSelection() const { return FWindow && Call(SCI_GETSELECTIONEMPTY) == 0; }

void TOutputPaneView::Copy() const { Call(SCI_COPY); }

void TOutputPaneView::SelectAll() const { Call(SCI_SELECTALL); }

bool TOutputPaneView::OnNotify(const NMHDR& AHeader) {
  if (AHeader.hwndFrom != FWindow) return false;
  if (AHeader.code == SCN_STYLENEEDED) StyleTo(reinterpret_cast<const SCNotification&>(AHeader).position);
  return true;
}

void TOutputPaneView::StyleTo(LRESULT AEndPosition) {
  // From the start of the first line not yet styled to the end of the line asked for, in
  // the range the line before left (kept as each line's state).
  const LRESULT firstLine = Call(SCI_LINEFROMPOSITION, static_cast<WPARAM>(Call(SCI_GETENDSTYLED)));
  const LRESULT lastLine = Call(SCI_LINEFROMPOSITION, static_cast<WPARAM>(AEndPosition));
  const LRESULT start = Call(SCI_POSITIONFROMLINE, static_cast<WPARAM>(firstLine));
  const LRESULT end = Call(SCI_POSITIONFROMLINE, static_cast<WPARAM>(lastLine + 1));
  const LRESULT stop = end >= start ? end : Call(SCI_GETLENGTH);
  if (stop <= start) return;
  const auto* text = reinterpret_cast<const char*>(Call(SCI_GETRANGEPOINTER, static_cast<WPARAM>(start), stop - start));
  if (!text) return;
  FStyles.clear();
  auto range = static_cast<TOutputRange>(firstLine > 0 ? Call(SCI_GETLINESTATE, static_cast<WPARAM>(firstLine)) : 0);
  for (LRESULT line = firstLine; line <= lastLine; ++line) {
    const LRESULT from = Call(SCI_POSITIONFROMLINE, static_cast<WPARAM>(line)) - start;
    const LRESULT to = Call(SCI_POSITIONFROMLINE, static_cast<WPARAM>(line + 1));
    const LRESULT until = (to >= 0 ? std::min(to, stop) : stop) - start;
    if (until <= from) break;
    StyleOutputLine(std::string_view(text + from, static_cast<std::size_t>(until - from)), range, FStyles);
    Call(SCI_SETLINESTATE, static_cast<WPARAM>(line + 1), static_cast<LPARAM>(range));
  }
  Call(SCI_STARTSTYLING, static_cast<WPARAM>(start));
  Call(SCI_SETSTYLINGEX, FStyles.size(), reinterpret_cast<LPARAM>(FStyles.data()));
}
