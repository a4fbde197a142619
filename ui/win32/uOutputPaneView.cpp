#include "uOutputPaneView.h"

#include <richedit.h>

#include <algorithm>
#include <cstring>

#include "uOutputPane.h"
#include "uWin32Ui.h"

namespace {

struct TStreamSource {
  const std::string* Text;
  std::size_t Offset = 0;
};

DWORD CALLBACK ReadStream(DWORD_PTR ACookie, LPBYTE ABuffer, LONG ASize, LONG* ARead) {
  auto* source = reinterpret_cast<TStreamSource*>(ACookie);
  const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(ASize), source->Text->size() - source->Offset);
  std::memcpy(ABuffer, source->Text->data() + source->Offset, count);
  source->Offset += count;
  *ARead = static_cast<LONG>(count);
  return 0;
}

std::uint32_t RgbOf(COLORREF AColor) {
  return (static_cast<std::uint32_t>(GetRValue(AColor)) << 16) | (GetGValue(AColor) << 8) | GetBValue(AColor);
}

}  // namespace

TOutputPaneView::TOutputPaneView(HWND AParent, int AId, int ADpi) {
  static const HMODULE richEdit = LoadLibraryW(L"Msftedit.dll");
  (void)richEdit;
  (void)ADpi;  // RTF sizes are in points: RichEdit scales them itself
  FFontName = FontInstalled(L"Consolas") ? "Consolas" : "Courier New";
  FWindow = CreateWindowExW(WS_EX_CLIENTEDGE, MSFTEDIT_CLASS, L"",
                            WS_CHILD | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL |
                                ES_AUTOHSCROLL | ES_NOHIDESEL,
                            0, 0, 0, 0, AParent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(AId)),
                            GetModuleHandleW(nullptr), nullptr);
  // Unlimited: the default of 32,767 characters would cut a large selection.
  SendMessageW(FWindow, EM_EXLIMITTEXT, 0, static_cast<LPARAM>(0x7FFFFFFE));
}

void TOutputPaneView::Show(std::span<TNxFileHashInfo* const> AItems, TNxDigestOutputType AForm) {
  TOutputRtfStyle style;
  style.FontName = FFontName;
  style.FileNameColor = ReadableFileNameColor(RgbOf(GetSysColor(COLOR_HOTLIGHT)), RgbOf(GetSysColor(COLOR_WINDOW)));
  const std::string rtf = BuildOutputRtf(BuildOutputText(AItems, AForm), style);
  SendMessageW(FWindow, WM_SETREDRAW, FALSE, 0);
  TStreamSource source{&rtf};
  EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&source), 0, ReadStream};
  SendMessageW(FWindow, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
  SendMessageW(FWindow, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(FWindow, nullptr, TRUE);
}

bool TOutputPaneView::HasSelection() const {
  CHARRANGE range{};
  SendMessageW(FWindow, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
  return range.cpMax > range.cpMin;
}
