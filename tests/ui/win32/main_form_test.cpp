// The real main window, in this process, driven by messages as a user's actions send
// them: files from the command line, a drop, the run to its end, Remove all, closing.

#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>
#include <htmlhelp.h>
#include <oleacc.h>
#include <shlobj.h>
#include <windowsx.h>

#include <Scintilla.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <thread>
#include <stdexcept>
#include <string>

#include "NxLib.CmdLineSwitches.h"
#include "TempFiles.h"
#include "uSettingsStore.h"
#include "uTranslation.h"
#include "uMainMenu.h"
#include "uShellDialogs.h"
#include "uHelpHelper.h"
#include "uCommonUtils.h"
#include "uWideText.h"
#include "uWebSearch.h"
#include "TestDataObject.h"
#include "uDropTarget.h"
#include "uQueueCardPainter.h"
#include "uWin32Ui.h"
#include "WaitUntil.h"
#include "WindowShot.h"
#include "win32/WindowText.h"
#include "wndMainForm.h"

using namespace MainFormIds;

namespace {

// What Explorer puts on a drop: a DROPFILES block with the wide names.
HGLOBAL DropOf(const std::wstring& AFile) {
  const std::size_t bytes = sizeof(DROPFILES) + (AFile.size() + 2) * sizeof(wchar_t);
  const HGLOBAL memory = GlobalAlloc(GHND, bytes);
  auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  auto* names = reinterpret_cast<wchar_t*>(reinterpret_cast<char*>(drop) + sizeof(DROPFILES));
  AFile.copy(names, AFile.size());
  GlobalUnlock(memory);
  return memory;
}

// The Reopen submenu of the File menu: the one that ends with "Empty list".
HMENU ReopenMenuOf(HMENU AFileMenu) {
  for (int i = 0; i < GetMenuItemCount(AFileMenu); ++i)
    if (const HMENU sub = GetSubMenu(AFileMenu, i);
        sub && GetMenuItemID(sub, GetMenuItemCount(sub) - 1) == static_cast<UINT>(CmdEmptyRecent))
      return sub;
  return nullptr;
}

// The run does not start by itself while it lives; the setting comes back after.
class TAutoStartOff {
 public:
  TAutoStartOff() : FWas(Settings()->AutoStartCalc()) { Settings()->SetAutoStartCalc(false); }
  ~TAutoStartOff() { Settings()->SetAutoStartCalc(FWas); }
  TAutoStartOff(const TAutoStartOff&) = delete;
  TAutoStartOff& operator=(const TAutoStartOff&) = delete;

 private:
  bool FWas;
};

// Read-only settings: the windows of these tests never write the user's settings file.
class MainForm : public testing::Test {
 protected:
  MainForm() {
    SetArgumentsSource([] { return std::vector<std::string>{"ui_window_tests", "/READONLY"}; });
  }
  ~MainForm() override { SetArgumentsSource(nullptr); }

  // Closes the form and takes the quit message its end posts.
  static void Close(HWND AForm) {
    SendMessageW(AForm, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(AForm));
    MSG msg;
    EXPECT_TRUE(PumpUntil([&] { return PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0; }));
  }
};

TEST_F(MainForm, QueuesCalculatesTakesDropsAndEmpties) {
  ASSERT_TRUE(IsReadOnly());
  TTempFiles files;
  const std::string a = files.Write("a.txt", PatternBytes(1000));
  const std::string b = files.Write("b.bin", PatternBytes(200000));
  const std::string c = files.Write("c.txt", PatternBytes(10));
  ASSERT_TRUE(ShowMainForm(SW_SHOWNORMAL, "Quorvex.exe \"" + a + "\" \"" + b + "\""));
  const HWND form = FindWindowW(L"TQuorvexMainForm", nullptr);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(TextOf(form), L"Quorvex");
  const HWND list = GetDlgItem(form, IdList), status = GetDlgItem(form, IdStatus);
  const HWND calculate = GetDlgItem(form, IdCalculate), pause = GetDlgItem(form, IdPause);
  EXPECT_EQ(ListView_GetItemCount(list), 2);
  EXPECT_TRUE(IsWindowVisible(list));

  // The run starts by itself (automatic start is the default) and ends with everything done.
  auto idle = [&] { return TextOf(calculate) == L"Calculate" && !IsWindowEnabled(pause); };
  ASSERT_TRUE(PumpUntil([&] { return idle() && TextOf(status) == L"2 file(s)."; }));

  SendMessageW(form, WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf(TTempFiles::FromUtf8(c).wstring())), 0);
  EXPECT_EQ(ListView_GetItemCount(list), 3);
  ASSERT_TRUE(PumpUntil([&] { return idle() && TextOf(status) == L"3 file(s)."; }));

  // A dropped folder is listed in the background; its files come when the listing ends.
  std::filesystem::create_directories(TTempFiles::FromUtf8(files.Path("sub")));
  files.Write("sub/one.txt", PatternBytes(5));
  files.Write("sub/two.txt", PatternBytes(6));
  SendMessageW(form, WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf(TTempFiles::FromUtf8(files.Path("sub")).wstring())), 0);
  ASSERT_TRUE(PumpUntil([&] { return ListView_GetItemCount(list) == 5; }));
  ASSERT_TRUE(PumpUntil([&] { return idle() && TextOf(status) == L"5 file(s)."; }));

  // A dropped list is read in the background; once it has loaded it goes to the top of
  // the Reopen menu.
  const std::string checksums = files.Write("check.sha256", std::string(64, '0') + "  c.txt\n");
  SendMessageW(form, WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf(TTempFiles::FromUtf8(checksums).wstring())), 0);
  const HMENU fileMenu = GetSubMenu(GetMenu(form), 0);
  const HMENU reopen = ReopenMenuOf(fileMenu);
  ASSERT_NE(reopen, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return GetMenuItemCount(reopen) == 3; })) << "the list, a separator, Empty list";
  EXPECT_EQ(GetMenuItemID(reopen, 0), static_cast<UINT>(CmdRecentFirst));
  EXPECT_EQ(ListView_GetItemCount(list), 5) << "c.txt was queued already";
  ASSERT_TRUE(PumpUntil([&] { return idle(); }));

  SendMessageW(form, WM_COMMAND, CmdRemoveAll, 0);
  EXPECT_EQ(ListView_GetItemCount(list), 0);
  EXPECT_FALSE(IsWindowVisible(list));
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(form, IdSelectFiles))) << "the empty page again";
  EXPECT_FALSE(IsWindowEnabled(calculate));

  Close(form);
}

// The state of a menu item once its menu opens, as the window sets it.
UINT OpenedState(HWND AForm, HMENU AMenu, UINT AId) {
  SendMessageW(AForm, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(AMenu), 0);
  return GetMenuState(AMenu, AId, MF_BYCOMMAND);
}

TEST_F(MainForm, MenusFollowTheQueueAndCommandsActOnTheSelection) {
  TTempFiles files;
  const std::string a = files.Write("a.txt", PatternBytes(10));
  const std::string b = files.Write("b.txt", PatternBytes(20));
  ASSERT_TRUE(ShowMainForm(SW_SHOWNORMAL, "Quorvex.exe"));
  const HWND form = FindWindowW(L"TQuorvexMainForm", nullptr);
  const HWND list = GetDlgItem(form, IdList);
  const HMENU fileMenu = GetSubMenu(GetMenu(form), 0), editMenu = GetSubMenu(GetMenu(form), 1);
  EXPECT_TRUE(OpenedState(form, fileMenu, CmdSaveList) & MF_GRAYED) << "nothing to save";
  EXPECT_TRUE(OpenedState(form, fileMenu, CmdRemoveAll) & MF_GRAYED);
  EXPECT_FALSE(OpenedState(form, editMenu, CmdSelectAll) & MF_GRAYED);
  SendMessageW(form, WM_COMMAND, CmdSelectAll, 0);
  EXPECT_FALSE(IsWindowVisible(list)) << "the empty queue keeps its drop page";

  SendMessageW(form, WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf(TTempFiles::FromUtf8(a).wstring())), 0);
  SendMessageW(form, WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf(TTempFiles::FromUtf8(b).wstring())), 0);
  ASSERT_EQ(ListView_GetItemCount(list), 2);
  EXPECT_FALSE(OpenedState(form, fileMenu, CmdSaveList) & MF_GRAYED);
  EXPECT_TRUE(OpenedState(form, fileMenu, IdRemove) & MF_GRAYED) << "nothing selected";

  // A command that arrives while its item is disabled does nothing.
  SendMessageW(form, WM_COMMAND, IdRemove, 0);
  EXPECT_EQ(ListView_GetItemCount(list), 2);
  ListView_SetItemState(list, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  EXPECT_FALSE(OpenedState(form, fileMenu, IdRemove) & MF_GRAYED);
  SendMessageW(form, WM_COMMAND, IdRemove, 0);
  EXPECT_EQ(ListView_GetItemCount(list), 1) << "exactly the selected row went";
  Close(form);
}

// A browser registered for the test (HKEY_CLASSES_ROOT, as Wine has no per-user view of
// it), with what was registered before put back at the end.
class TTestBrowser {
 public:
  explicit TTestBrowser(const std::wstring& ACommand) {
    wchar_t previous[1024] = {};
    DWORD bytes = sizeof previous;
    if (RegGetValueW(HKEY_CLASSES_ROOT, Key, nullptr, RRF_RT_REG_SZ | RRF_NOEXPAND, nullptr, previous, &bytes) ==
        ERROR_SUCCESS)
      FPreviousCommand = previous;
    Register(ACommand);
    FPreviousStart = SetStartProcessFunc([this](const std::wstring& ALine) {
      Started.push_back(ALine);
      return true;
    });
  }
  ~TTestBrowser() {
    SetStartProcessFunc(std::move(FPreviousStart));
    if (FPreviousCommand)
      Register(*FPreviousCommand);
    else
      RegDeleteKeyValueW(HKEY_CLASSES_ROOT, Key, nullptr);
  }
  std::vector<std::wstring> Started;

 private:
  static constexpr const wchar_t* Key = L"http\\shell\\open\\command";
  static void Register(const std::wstring& ACommand) {
    RegSetKeyValueW(HKEY_CLASSES_ROOT, Key, nullptr, REG_SZ, ACommand.c_str(),
                    static_cast<DWORD>((ACommand.size() + 1) * sizeof(wchar_t)));
  }
  std::optional<std::wstring> FPreviousCommand;
  TStartProcessFunc FPreviousStart;
};

TEST_F(MainForm, SearchOnlinePassesTheNameOrDigestAsOneArgument) {
  TTempFiles files;
  const std::string abc = files.Write("a b.txt", std::string("abc"));
  TTestBrowser browser(L"\"C:\\browser.exe\" --new-tab \"%1\"");
  const TNxHashes chosen = Settings()->SelectedHashes();
  Settings()->SetSelectedHashes(TNxHashes{hshSha1});
  ASSERT_TRUE(ShowMainForm(SW_SHOWNORMAL, "Quorvex.exe \"" + abc + "\""));
  const HWND form = FindWindowW(L"TQuorvexMainForm", nullptr);
  const HWND list = GetDlgItem(form, IdList), calculate = GetDlgItem(form, IdCalculate);
  ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  // The record's digest shows in the output pane once it is calculated.
  const HWND output = GetDlgItem(form, IdOutput);
  ASSERT_TRUE(PumpUntil([&] {
    wchar_t text[512] = {};
    GetWindowTextW(output, text, 512);
    return TextOf(calculate) == L"Calculate" && std::wstring(text).find(L"SHA-1:") != std::wstring::npos;
  }));
  SendMessageW(form, WM_COMMAND, MenuCommandId(cmdSearchOnlineFileName), 0);
  SendMessageW(form, WM_COMMAND, MenuCommandId(SearchOnlineCommand(hshSha1)), 0);
  SendMessageW(form, WM_COMMAND, MenuCommandId(SearchOnlineCommand(hshMd5)), 0);  // no such digest: disabled
  ASSERT_EQ(browser.Started.size(), 2u);
  EXPECT_EQ(browser.Started[0], L"\"C:\\browser.exe\" --new-tab \"? a b.txt\"");
  EXPECT_EQ(browser.Started[1], L"\"C:\\browser.exe\" --new-tab \"? A9993E364706816ABA3E25717850C26C9CD0D89D\"");
  Close(form);
  Settings()->SetSelectedHashes(chosen);
}

TEST_F(MainForm, DropsThroughItsDropTargetFollowTheKeys) {
  TTempFiles files;
  const std::string a = files.Write("a.txt", PatternBytes(4));
  const std::string b = files.Write("b.txt", PatternBytes(5));
  const std::string c = files.Write("c.txt", PatternBytes(6));
  ASSERT_TRUE(ShowMainForm(SW_SHOWNORMAL, "Quorvex.exe \"" + a + "\""));
  const HWND form = FindWindowW(L"TQuorvexMainForm", nullptr), list = GetDlgItem(form, IdList);
  IDropTarget* target = MainFormDropTarget();
  ASSERT_NE(target, nullptr);
  TTestDataObject* text = TTestDataObject::Text(L"not a file");
  EXPECT_EQ(DragEffect(target, text), static_cast<DWORD>(DROPEFFECT_NONE));
  text->Release();

  // Copy while dragging, link while Shift is held; a plain drop adds.
  TTestDataObject* second = TTestDataObject::Files({TTempFiles::FromUtf8(b).wstring()});
  DWORD effect = DROPEFFECT_COPY | DROPEFFECT_LINK;
  target->DragEnter(second, MK_LBUTTON, POINTL{0, 0}, &effect);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
  effect = DROPEFFECT_COPY | DROPEFFECT_LINK;
  target->DragOver(MK_LBUTTON | MK_SHIFT, POINTL{0, 0}, &effect);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_LINK));
  effect = DROPEFFECT_COPY | DROPEFFECT_LINK;
  target->Drop(second, 0, POINTL{0, 0}, &effect);
  second->Release();
  EXPECT_EQ(ListView_GetItemCount(list), 2);

  // With Shift the dropped files replace the queue.
  TTestDataObject* third = TTestDataObject::Files({TTempFiles::FromUtf8(c).wstring()});
  EXPECT_EQ(DropOn(target, third), static_cast<DWORD>(DROPEFFECT_COPY));
  effect = DROPEFFECT_COPY | DROPEFFECT_LINK;
  target->Drop(third, MK_SHIFT, POINTL{0, 0}, &effect);
  third->Release();
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_LINK));
  ASSERT_TRUE(PumpUntil([&] { return ListView_GetItemCount(list) == 1; }));
  Close(form);
}

TEST_F(MainForm, ARowWhoseTitleIsShortenedHintsItsWholePath) {
  TTempFiles files;
  const std::string folder = std::string(120, 'f');
  std::filesystem::create_directories(TTempFiles::FromUtf8(files.Path(folder)));
  const std::string deep = files.Write(folder + "/deep.txt", PatternBytes(3));
  const std::string shallow = files.Write("n.txt", PatternBytes(3));
  ASSERT_TRUE(ShowMainForm(SW_SHOWNORMAL, "Quorvex.exe \"" + deep + "\" \"" + shallow + "\""));
  const HWND form = FindWindowW(L"TQuorvexMainForm", nullptr), list = GetDlgItem(form, IdList);
  MoveWindow(form, 0, 0, 520, 420, TRUE);
  UpdateWindow(list);
  PumpUntil([] { return false; }, std::chrono::milliseconds(300));
  auto hintOf = [&](int ARow) {
    wchar_t text[INFOTIPSIZE] = L"x";
    NMLVGETINFOTIPW tip{};
    tip.hdr = {list, static_cast<UINT_PTR>(IdList), LVN_GETINFOTIPW};
    tip.pszText = text;
    tip.cchTextMax = INFOTIPSIZE;
    tip.iItem = ARow;
    SendMessageW(form, WM_NOTIFY, IdList, reinterpret_cast<LPARAM>(&tip));
    return std::wstring(text);
  };
  // Rows in the queue's name order: the long folder sorts after "n.txt"'s folder.
  std::wstring hints[2] = {hintOf(0), hintOf(1)};
  const std::wstring whole = TTempFiles::FromUtf8(deep).make_preferred().wstring();
  EXPECT_TRUE(hints[0] == whole || hints[1] == whole) << "the long path is hinted whole";
  EXPECT_TRUE(hints[0].empty() || hints[1].empty()) << "a title that fits has no hint";
  Close(form);
}

TEST_F(MainForm, SearchAndFiltersShowMatchingRowsAndCommandsActOnThem) {
  TTempFiles files;
  ASSERT_TRUE(ShowMainForm(SW_SHOWNORMAL, "Quorvex.exe"));
  const HWND form = FindWindowW(L"TQuorvexMainForm", nullptr);
  const HWND list = GetDlgItem(form, IdList), search = GetDlgItem(form, IdSearch);
  for (const char* name : {"a.txt", "b.bin", "c.txt"})
    SendMessageW(form, WM_DROPFILES,
                 reinterpret_cast<WPARAM>(DropOf(TTempFiles::FromUtf8(files.Write(name, PatternBytes(5))).wstring())), 0);
  ASSERT_EQ(ListView_GetItemCount(list), 3);
  ListView_SetItemState(list, 2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);

  SetWindowTextW(search, L"TXT");
  EXPECT_EQ(ListView_GetItemCount(list), 2) << "names are searched without regard to case";
  EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_SELECTED), 1) << "the selection stays with c.txt";
  SendMessageW(form, WM_COMMAND, IdRemove, 0);
  SetWindowTextW(search, L"");
  EXPECT_EQ(ListView_GetItemCount(list), 2) << "only c.txt was removed";

  // Regular expressions are compiled as typed: \D is a non-digit.
  const bool regExp = Settings()->SearchUseRegExp();
  Settings()->SetSearchUseRegExp(true);
  SetWindowTextW(search, LR"(\Db\.bin$)");
  EXPECT_EQ(ListView_GetItemCount(list), 1);
  SetWindowTextW(search, L"(");
  EXPECT_EQ(ListView_GetItemCount(list), 1) << "an expression that does not compile changes no row";
  Settings()->SetSearchUseRegExp(regExp);
  SetWindowTextW(search, L"");
  EXPECT_EQ(ListView_GetItemCount(list), 2);

  SendMessageW(GetDlgItem(form, IdFilterErrors), BM_CLICK, 0, 0);
  EXPECT_EQ(ListView_GetItemCount(list), 0) << "no errors";
  SendMessageW(GetDlgItem(form, IdFilterAll), BM_CLICK, 0, 0);
  EXPECT_EQ(ListView_GetItemCount(list), 2);
  Close(form);
}

std::wstring LongTextOf(HWND AWindow) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(AWindow)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(AWindow, text.data(), static_cast<int>(text.size()))));
  return text;
}

TEST_F(MainForm, OutputPaneShowsTheSelectedRecordsWhole) {
  TTempFiles files;
  ASSERT_TRUE(ShowMainForm(SW_SHOWNORMAL, "Quorvex.exe"));
  const HWND form = FindWindowW(L"TQuorvexMainForm", nullptr);
  const HWND list = GetDlgItem(form, IdList), output = GetDlgItem(form, IdOutput);
  const HWND calculate = GetDlgItem(form, IdCalculate);
  // Enough records for a text well beyond an edit control's default limit of 32,767 characters.
  for (int i = 0; i < 300; ++i) files.Write("file" + std::to_string(1000 + i) + ".txt", PatternBytes(3));
  SendMessageW(form, WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf(TTempFiles::FromUtf8(files.Root()).wstring())), 0);
  // The listing's end arrives as a message: until then the status tells what goes on.
  EXPECT_EQ(TextOf(GetDlgItem(form, IdStatus)), L"Reading folder content...");
  ASSERT_TRUE(PumpUntil([&] { return ListView_GetItemCount(list) == 300 && TextOf(calculate) == L"Calculate"; }));
  EXPECT_EQ(TextOf(GetDlgItem(form, IdStatus)), L"300 file(s).");
  SendMessageW(form, WM_COMMAND, CmdSelectAll, 0);
  PumpUntil([] { return false; }, std::chrono::milliseconds(300));
  const std::wstring text = LongTextOf(output);
  EXPECT_GT(text.size(), 32767u);
  EXPECT_NE(text.find(L"file1000.txt"), std::wstring::npos);
  EXPECT_NE(text.find(L"file1299.txt"), std::wstring::npos) << "the last record is there too";
  // The queue given to the list anew (Refresh) keeps every row selected and the view where it was.
  ListView_EnsureVisible(list, 299, FALSE);
  const int top = ListView_GetTopIndex(list);
  ASSERT_GT(top, 0);
  SendMessageW(form, WM_COMMAND, MenuCommandId(cmdRefresh), 0);
  EXPECT_EQ(ListView_GetSelectedCount(list), 300u);
  EXPECT_EQ(ListView_GetTopIndex(list), top);

  // The header's name in colour, the algorithm's name bold, its digest plain: styled as the
  // pane draws them.
  UpdateWindow(output);
  auto styleAt = [&](std::size_t APosition) {
    return static_cast<int>(SendMessageW(output, SCI_GETSTYLEAT, APosition, 0));
  };
  auto colourOf = [&](int AStyle) { return static_cast<COLORREF>(SendMessageW(output, SCI_STYLEGETFORE, AStyle, 0)); };
  auto boldOf = [&](int AStyle) { return SendMessageW(output, SCI_STYLEGETBOLD, AStyle, 0) != 0; };
  std::string text8(static_cast<std::size_t>(SendMessageW(output, SCI_GETLENGTH, 0, 0)) + 1, '\0');
  SendMessageW(output, SCI_GETTEXT, text8.size(), reinterpret_cast<LPARAM>(text8.data()));
  const std::size_t name = text8.find("file1000.txt"), algorithm = text8.find("SHA-1:");
  ASSERT_NE(name, std::string::npos);
  ASSERT_NE(algorithm, std::string::npos);
  EXPECT_NE(colourOf(styleAt(name)), colourOf(styleAt(algorithm + 8))) << "the file name in its own colour";
  EXPECT_TRUE(boldOf(styleAt(algorithm)));
  EXPECT_FALSE(boldOf(styleAt(algorithm + 8))) << "the digest";

  // A rebuild keeps the first shown record in view: scrolled to record 1150's block, the
  // pane stays there when a record below it leaves the selection.
  const auto paneText = [&] {
    std::string now(static_cast<std::size_t>(SendMessageW(output, SCI_GETLENGTH, 0, 0)) + 1, '\0');
    SendMessageW(output, SCI_GETTEXT, now.size(), reinterpret_cast<LPARAM>(now.data()));
    return now;
  };
  const auto lineOf = [&](const char* AName) {
    return SendMessageW(output, SCI_LINEFROMPOSITION, paneText().find(AName), 0);
  };
  const auto shows = [&](const char* AName) { return paneText().find(AName) != std::string::npos; };
  const LRESULT block = lineOf("file1150.txt");
  SendMessageW(output, SCI_SETFIRSTVISIBLELINE, block + 1, 0);
  ListView_SetItemState(list, 299, 0, LVIS_SELECTED);
  ASSERT_TRUE(PumpUntil([&] { return !shows("file1299.txt"); }));
  EXPECT_EQ(SendMessageW(output, SCI_GETFIRSTVISIBLELINE, 0, 0), block + 1);
  ListView_SetItemState(list, 0, 0, LVIS_SELECTED);
  ASSERT_TRUE(PumpUntil([&] { return !shows("file1000.txt"); }));
  EXPECT_EQ(SendMessageW(output, SCI_GETFIRSTVISIBLELINE, 0, 0), lineOf("file1150.txt") + 1)
      << "a record above left: the view moves with its record";
  ListView_SetItemState(list, -1, LVIS_SELECTED, LVIS_SELECTED);
  ASSERT_TRUE(PumpUntil([&] { return shows("file1000.txt") && shows("file1299.txt"); }));

  // Select all and Copy in the pane put its whole text on the clipboard.
  SetFocus(output);
  SendMessageW(form, WM_COMMAND, CmdSelectAll, 0);
  SendMessageW(form, WM_COMMAND, MenuCommandId(cmdCopy), 0);
  ASSERT_TRUE(OpenClipboard(form));
  const HANDLE data = GetClipboardData(CF_UNICODETEXT);
  const std::wstring copied = data ? static_cast<const wchar_t*>(GlobalLock(data)) : L"";
  if (data) GlobalUnlock(data);
  CloseClipboard();
  EXPECT_NE(copied.find(L"file1299.txt"), std::wstring::npos);
  ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
  PumpUntil([] { return false; }, std::chrono::milliseconds(300));
  EXPECT_EQ(GetWindowTextLengthW(output), 0) << "nothing selected, nothing shown";
  Close(form);
}

// The Language menu of the window AForm: the bar's popup whose first item is Automatic.
HMENU LanguageMenuOf(HWND AForm) {
  const HMENU bar = GetMenu(AForm);
  for (int i = 0; i < GetMenuItemCount(bar); ++i)
    if (const HMENU sub = GetSubMenu(bar, i); sub && GetMenuItemID(sub, 0) == static_cast<UINT>(CmdLanguageFirst))
      return sub;
  return nullptr;
}

TEST_F(MainForm, LanguageMenuSwitchesTextsShortcutsAndDirectionAtOnce) {
  TTempFiles files;
  std::filesystem::create_directories(TTempFiles::FromUtf8(files.Path("he-IL")));
  files.Write("he-IL/language.info", "\xEF\xBB\xBFLanguageName=Hebrew\nNativeName=Ivrit\nBiDi=1\n");
  files.Write("he-IL/Quorvex.exe.lng", "\xEF\xBB\xBF" "1=Safa\n101=&Kovetz\n519=Hishuv\n");
  files.Write("he-IL/Quorvex.exe.ksc", "\xEF\xBB\xBF" "102=Ctrl+K\n");
  CreateTranslationManager(files.Root() + "\\");
  struct TRestore {
    ~TRestore() {
      Settings()->SetLanguage({});
      FreeTranslationManager();  // the next use makes it anew over the program's folder
    }
  } restore;
  ASSERT_TRUE(ShowMainForm(SW_SHOWNORMAL, "Quorvex.exe"));
  const HWND form = FindWindowW(L"TQuorvexMainForm", nullptr);
  const HWND calculate = GetDlgItem(form, IdCalculate), list = GetDlgItem(form, IdList);
  HMENU language = LanguageMenuOf(form);
  ASSERT_NE(language, nullptr);
  EXPECT_EQ(GetMenuItemCount(language), 4) << "Automatic, English, a separator, the folder's language";
  EXPECT_EQ(MenuText(language, 3), L"Ivrit");

  SendMessageW(form, WM_COMMAND, CmdLanguageFirst + 2, 0);
  EXPECT_EQ(Settings()->Language(), "he-IL");
  EXPECT_EQ(TextOf(calculate), L"Hishuv");
  EXPECT_EQ(MenuText(GetMenu(form), 0), L"&Kovetz");
  EXPECT_NE(GetWindowLongW(form, GWL_EXSTYLE) & WS_EX_LAYOUTRTL, 0);
  EXPECT_NE(GetWindowLongW(list, GWL_EXSTYLE) & WS_EX_LAYOUTRTL, 0) << "the children turn round too";
  EXPECT_EQ(GetWindowLongW(GetDlgItem(form, IdOutput), GWL_EXSTYLE) & WS_EX_LAYOUTRTL, 0)
      << "but the paths and digests of the output pane read left to right";
  language = LanguageMenuOf(form);
  ASSERT_NE(language, nullptr);
  EXPECT_EQ(GetMenuState(language, 3, MF_BYPOSITION) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
  // The rebuilt menu carries the language's shortcut for Open list.
  bool ctrlK = false;
  const HMENU file = GetSubMenu(GetMenu(form), 0);
  for (int i = 0; i < GetMenuItemCount(file); ++i) ctrlK = ctrlK || MenuText(file, i).find(L"Ctrl+K") != std::wstring::npos;
  EXPECT_TRUE(ctrlK);

  SendMessageW(form, WM_COMMAND, CmdLanguageFirst + 1, 0);
  EXPECT_EQ(Settings()->Language(), "en-US");
  EXPECT_EQ(TextOf(calculate), L"Calculate");
  EXPECT_EQ(GetWindowLongW(list, GWL_EXSTYLE) & WS_EX_LAYOUTRTL, 0);
  const HMENU bar = GetMenu(form);
  for (int i = 0; i < GetMenuItemCount(bar); ++i) {
    if (GetSubMenu(bar, i) == LanguageMenuOf(form)) {
      EXPECT_EQ(MenuText(bar, i), L"&Language");
    }
  }
  Close(form);
}

// The shell's open dialog answers as the user would: these files, these boxes ticked.
class TChosenFiles {
 public:
  TChosenFiles(std::vector<std::string> AFiles, std::vector<DWORD> ATicked)
      : FPrevious(SetFileOpenDialogFunc([this, AFiles, ATicked](HWND, TFileOpenRequest& ARequest) {
          for (TFileDialogCheckBox& box : ARequest.CheckBoxes) {
            Offered.push_back(WideToUtf8(box.Text));
            box.Checked = std::find(ATicked.begin(), ATicked.end(), box.Id) != ATicked.end();
          }
          return AFiles;
        })) {}
  ~TChosenFiles() { SetFileOpenDialogFunc(std::move(FPrevious)); }
  std::vector<std::string> Offered;

 private:
  TFileOpenDialogFunc FPrevious;
};

// On another thread: the folder browser, once it is up and filled, with the drive C:
// chosen; cancelled when the drive is not there.
std::thread ChooseDriveCInFolderBrowser() {
  return std::thread([] {
    HWND browser = nullptr, tree = nullptr;
    for (int i = 0; i < 300; ++i) {
      browser = FindWindowW(L"#32770", L"Select folder");
      tree = browser ? GetDlgItem(browser, 100) : nullptr;
      if (tree && IsWindowVisible(browser) && TreeView_GetRoot(tree)) break;
      Sleep(50);
    }
    if (!tree) return;
    wchar_t text[MAX_PATH];
    auto childWith = [&](HTREEITEM AParent, const wchar_t* APart) {
      for (HTREEITEM item = TreeView_GetChild(tree, AParent); item; item = TreeView_GetNextSibling(tree, item)) {
        TVITEMW data{};
        data.mask = TVIF_TEXT;
        data.hItem = item;
        data.pszText = text;
        data.cchTextMax = MAX_PATH;
        if (TreeView_GetItem(tree, &data) && std::wstring(text).find(APart) != std::wstring::npos) return item;
      }
      return HTREEITEM{};
    };
    const HTREEITEM computer = childWith(TreeView_GetRoot(tree), L"My Computer");
    if (computer) TreeView_Expand(tree, computer, TVE_EXPAND);
    const HTREEITEM drive = computer ? childWith(computer, L"(C:)") : nullptr;
    if (drive) TreeView_SelectItem(tree, drive);
    SendMessageW(browser, WM_COMMAND, MAKEWPARAM(drive ? IDOK : IDCANCEL, BN_CLICKED), 0);
  });
}

TEST_F(MainForm, OpenListReplacesOnceAndResolvesNamesFromTheChosenParentFolder) {
  TTempFiles files;
  const std::string a = files.Write("a.txt", "abc"), b = files.Write("b.txt", "abc"), c = files.Write("c.txt", "x");
  // The lists name their files from the root of drive C:, which the user then chooses.
  auto fromDriveC = [](const std::string& APath) { return APath.substr(3); };
  const std::string md5 = "900150983cd24fb0d6963f7d28e17f72";
  const std::string one = files.Write("one.md5", md5 + " *" + fromDriveC(a) + "\n");
  const std::string two = files.Write("two.md5", md5 + " *" + fromDriveC(b) + "\n");
  ASSERT_EQ(a.substr(0, 3), "C:\\");
  ASSERT_TRUE(ShowMainForm(SW_SHOWNORMAL, "Quorvex.exe \"" + c + "\""));
  const HWND form = FindWindowW(L"TQuorvexMainForm", nullptr);
  const HWND list = GetDlgItem(form, IdList), output = GetDlgItem(form, IdOutput);
  const HWND calculate = GetDlgItem(form, IdCalculate);
  ASSERT_EQ(ListView_GetItemCount(list), 1);
  {
    TChosenFiles chosen({one, two}, {601, 602});
    std::thread browser = ChooseDriveCInFolderBrowser();
    SendMessageW(form, WM_COMMAND, IdVerify, 0);
    browser.join();
    EXPECT_EQ(chosen.Offered, (std::vector<std::string>{"Select parent folder", "Replace current file queue"}));
  }
  const HWND pause = GetDlgItem(form, IdPause);
  ASSERT_TRUE(PumpUntil([&] { return ListView_GetItemCount(list) == 2; }))
      << "both lists stay; only what was queued before went";
  ASSERT_TRUE(PumpUntil([&] { return TextOf(calculate) == L"Calculate" && !IsWindowEnabled(pause); }));
  SendMessageW(form, WM_COMMAND, CmdSelectAll, 0);
  PumpUntil([] { return false; }, std::chrono::milliseconds(300));
  const std::wstring text = LongTextOf(output);
  EXPECT_NE(text.find(TTempFiles::FromUtf8(a).wstring()), std::wstring::npos) << WideToUtf8(text);
  EXPECT_NE(text.find(TTempFiles::FromUtf8(b).wstring()), std::wstring::npos);
  EXPECT_EQ(text.find(L"c.txt"), std::wstring::npos);
  EXPECT_EQ(text.find(L"not found"), std::wstring::npos);

  // Add files with "Replace current file queue" ticked: only the chosen file stays.
  {
    TChosenFiles chosen({c}, {601});
    SendMessageW(form, WM_COMMAND, IdSelectFiles, 0);
    EXPECT_EQ(chosen.Offered, std::vector<std::string>{"Replace current file queue"});
  }
  PumpUntil([&] { return TextOf(calculate) == L"Calculate"; });
  EXPECT_EQ(ListView_GetItemCount(list), 1);
  Close(form);
}

// A key as the message loop hands it over, with Ctrl and Shift held as told; true when it
// was one of the window's shortcuts.
bool PressShortcut(HWND AFocus, UINT AKey, bool ACtrl, bool AShift = false) {
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_CONTROL] = ACtrl ? 0x80 : 0;
  keys[VK_SHIFT] = AShift ? 0x80 : 0;
  keys[VK_MENU] = 0;
  SetKeyboardState(keys);
  MSG msg{AFocus, WM_KEYDOWN, AKey, 1, 0, {}};
  const bool taken = TranslateMainFormShortcut(msg);
  keys[VK_CONTROL] = keys[VK_SHIFT] = 0;
  SetKeyboardState(keys);
  return taken;
}

std::wstring ClipboardText() {
  std::wstring text;
  if (!OpenClipboard(nullptr)) return text;
  if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    text = static_cast<const wchar_t*>(GlobalLock(data));
    GlobalUnlock(data);
  }
  CloseClipboard();
  return text;
}

TEST_F(MainForm, EveryShortcutCarriesOutItsCommand) {
  TTempFiles files;
  // A help file beside the program, and HTML Help recorded instead of shown.
  const std::string helpFile = ProgramFolder() + "Quorvex.chm";
  std::ofstream(std::filesystem::path(Utf8ToWide(helpFile))) << "ITSF";
  std::vector<std::pair<std::wstring, UINT>> helpCalls;
  SetHtmlHelpFunc([&](HWND, const wchar_t* AFile, UINT ACommand, DWORD_PTR) {
    helpCalls.emplace_back(AFile, ACommand);
    return HWND{};
  });
  struct TRestore {
    std::string File;
    ~TRestore() {
      SetHtmlHelpFunc({});
      std::filesystem::remove(std::filesystem::path(Utf8ToWide(File)));
    }
  } restore{helpFile};
  const std::string a = files.Write("a.txt", "abc");
  // A list that does not match: the record counts as invalid once calculated.
  const std::string list = files.Write("a.md5", "00000000000000000000000000000000 *a.txt\n");
  ASSERT_TRUE(ShowMainForm(SW_SHOWNORMAL, "Quorvex.exe \"" + list + "\""));
  const HWND form = FindWindowW(L"TQuorvexMainForm", nullptr);
  const HWND list_view = GetDlgItem(form, IdList), output = GetDlgItem(form, IdOutput);
  const HWND calculate = GetDlgItem(form, IdCalculate), invalids = GetDlgItem(form, IdFilterInvalids);
  const std::wstring digest = L"900150983CD24FB0D6963F7D28E17F72";  // as the default form shows it
  auto settle = [&] {
    PumpUntil([&] { return TextOf(calculate) == L"Calculate"; });
    PumpUntil([] { return false; }, std::chrono::milliseconds(300));
  };
  ASSERT_TRUE(PumpUntil([&] { return ListView_GetItemCount(list_view) == 1; }));  // the list read in the background
  settle();
  EXPECT_EQ(TextOf(invalids), L"Invalids (1)");

  EXPECT_TRUE(PressShortcut(list_view, 'A', true));  // Select all
  EXPECT_EQ(ListView_GetSelectedCount(list_view), 1u);
  settle();
  EXPECT_NE(LongTextOf(output).find(digest), std::wstring::npos);
  SendMessageW(output, SCI_SELECTALL, 0, 0);
  EXPECT_TRUE(PressShortcut(list_view, 'C', true));  // Copy
  EXPECT_NE(ClipboardText().find(L"a.txt"), std::wstring::npos);

  EXPECT_TRUE(PressShortcut(list_view, 'C', true, true));  // Clear > Comparison digest
  EXPECT_EQ(TextOf(invalids), L"Invalids");
  EXPECT_TRUE(PressShortcut(list_view, VK_DELETE, true));  // Clear > Digest
  settle();
  EXPECT_EQ(LongTextOf(output).find(digest), std::wstring::npos);

  {
    TChosenFiles chosen({list}, {});
    EXPECT_TRUE(PressShortcut(list_view, 'O', true));  // Open list
    EXPECT_EQ(chosen.Offered.size(), 2u);
  }
  settle();  // the list starts the run by itself
  EXPECT_EQ(TextOf(invalids), L"Invalids (1)") << "the list's algorithm is computed again";
  ListView_SetItemState(list_view, -1, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_TRUE(PressShortcut(list_view, VK_DELETE, true, true));  // Clear > Everything
  settle();
  EXPECT_EQ(TextOf(invalids), L"Invalids");
  EXPECT_EQ(LongTextOf(output).find(digest), std::wstring::npos);

  EXPECT_TRUE(PressShortcut(list_view, 'F', true));  // Find
  EXPECT_EQ(GetFocus(), GetDlgItem(form, IdSearch));
  SetWindowTextW(output, L"stale");
  EXPECT_TRUE(PressShortcut(list_view, VK_F5, false));  // Refresh
  EXPECT_NE(LongTextOf(output), L"stale");

  // Save list opens the save dialog in the files' folder: cancelled, nothing is written;
  // a name without extension and the last type chosen, the list is written under the name
  // with that type's extension.
  SendMessageW(form, WM_COMMAND, IdCalculate, 0);
  settle();
  {
    const std::string saved = files.Path("saved");
    std::vector<TFileSaveRequest> shown;
    bool confirm = false;
    const TFileSaveDialogFunc previous = SetFileSaveDialogFunc([&](HWND, TFileSaveRequest& ARequest) {
      shown.push_back(ARequest);
      if (!confirm || ARequest.Types.empty()) return std::optional<std::string>(std::string());
      ARequest.TypeIndex = static_cast<UINT>(ARequest.Types.size());
      return std::optional<std::string>(saved);
    });
    const auto filesThere = [&] {
      const std::filesystem::directory_iterator folder(TTempFiles::FromUtf8(a).parent_path());
      return std::distance(begin(folder), end(folder));
    };
    const auto before = filesThere();
    EXPECT_TRUE(PressShortcut(list_view, 'S', true, true));
    EXPECT_EQ(filesThere(), before) << "cancelled";
    confirm = true;
    EXPECT_TRUE(PressShortcut(list_view, 'S', true, true));
    SetFileSaveDialogFunc(previous);
    EXPECT_EQ(filesThere(), before + 1) << "the one list saved";
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].Title, L"Save as");
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::path(shown[0].Folder),
                                            TTempFiles::FromUtf8(a).parent_path()));
    ASSERT_FALSE(shown[1].Types.empty());
    const std::wstring& pattern = shown[1].Types.back().second;  // "*.ext"
    ASSERT_EQ(pattern.rfind(L"*.", 0), 0u) << WideToUtf8(pattern);
    std::ifstream written(TTempFiles::FromUtf8(saved + WideToUtf8(pattern.substr(1))));
    const std::string content((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    EXPECT_NE(content.find("a.txt"), std::string::npos) << content;
  }
  EXPECT_TRUE(PressShortcut(list_view, VK_F1, false));
  ASSERT_EQ(helpCalls.size(), 1u);
  EXPECT_EQ(helpCalls[0].first, Utf8ToWide(helpFile) + L"::/html/index.html");
  EXPECT_EQ(helpCalls[0].second, static_cast<UINT>(HH_DISPLAY_TOPIC));
  EXPECT_FALSE(PressShortcut(list_view, 'Q', true)) << "not a shortcut";
  Close(form);
}

// Drops that come while a listing runs are listed after it, and the queue is replaced only
// by content that is ready: not by a listing that finds nothing, not by a list that fails.
TEST_F(MainForm, NothingDroppedIsLostAndOnlyReadyContentReplacesTheQueue) {
  TTempFiles files;
  const std::string a = files.Write("a.txt", PatternBytes(4));
  for (const char* folder : {"one", "two", "empty"})
    std::filesystem::create_directories(TTempFiles::FromUtf8(files.Path(folder)));
  files.Write("one/x.txt", PatternBytes(5));
  files.Write("two/y.txt", PatternBytes(6));
  const std::string emptyList = files.Write("empty.sha256", "");
  const std::string b = files.Write("b.txt", PatternBytes(7));
  ASSERT_TRUE(ShowMainForm(SW_SHOWNORMAL, "Quorvex.exe \"" + a + "\""));
  const HWND form = FindWindowW(L"TQuorvexMainForm", nullptr), list = GetDlgItem(form, IdList);
  const HWND status = GetDlgItem(form, IdStatus), calculate = GetDlgItem(form, IdCalculate);
  IDropTarget* target = MainFormDropTarget();
  ASSERT_NE(target, nullptr);
  auto drop = [&](const std::vector<std::string>& APaths, DWORD AKeys) {
    std::vector<std::wstring> names;
    for (const std::string& path : APaths) names.push_back(TTempFiles::FromUtf8(path).wstring());
    TTestDataObject* data = TTestDataObject::Files(names);
    DropOn(target, data);
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_LINK;
    target->Drop(data, AKeys, POINTL{0, 0}, &effect);
    data->Release();
  };
  auto settledAt = [&](int ACount) {
    return PumpUntil([&] {
      return TextOf(calculate) == L"Calculate" && TextOf(status) == std::to_wstring(ACount) + L" file(s).";
    });
  };

  drop({files.Path("one")}, 0);
  drop({files.Path("two")}, 0);  // the first listing has not even been looked at yet
  EXPECT_TRUE(settledAt(3)) << "both folders' files joined the queue";

  drop({files.Path("empty")}, MK_SHIFT);
  EXPECT_TRUE(settledAt(3)) << "a listing that found nothing replaced nothing";
  EXPECT_EQ(ListView_GetItemCount(list), 3);

  drop({emptyList, b}, MK_SHIFT);
  EXPECT_TRUE(settledAt(1)) << "the list did not load, so the file that came with it replaced the queue";
  Close(form);
}

// A long list is read and looked up in the background: its rows come in its order with
// names from its own folder, and then its missing files turn into errors while the
// present ones learn their sizes; a list that does not load leaves the queue alone.
TEST_F(MainForm, ALongListOpensInTheBackgroundAndItsFilesAreLookedUpAfter) {
  TTempFiles files;
  std::filesystem::create_directories(TTempFiles::FromUtf8(files.Path("lists/data")));
  const std::string md5 = "900150983cd24fb0d6963f7d28e17f72";
  const int lines = 3000;
  std::string text;
  for (int i = 0; i < lines; ++i) {
    // Every hundredth file is there; a name listed twice is queued once.
    const std::string name = "data\\f" + std::to_string(i) + ".txt";
    if (i % 100 == 0) files.Write("lists/" + name, std::string(static_cast<std::size_t>(i / 100 + 1), 'x'));
    text += md5 + " *" + name + "\n";
  }
  text += md5 + " *data\\f0.txt\n";
  const std::string checksums = files.Write("lists/long.md5", text);
  const std::string broken = files.Write("lists/broken.md5", "these are no checksums\n");
  const std::string empty = files.Write("lists/empty.sha256", "");
  const TAutoStartOff autoStartOff;

  ASSERT_TRUE(ShowMainForm(SW_SHOWNORMAL, "Quorvex.exe \"" + checksums + "\""));
  const HWND form = FindWindowW(L"TQuorvexMainForm", nullptr), list = GetDlgItem(form, IdList);
  const HWND errors = GetDlgItem(form, IdFilterErrors);
  ASSERT_TRUE(PumpUntil([&] { return ListView_GetItemCount(list) == lines; }));
  const std::wstring expectedErrors = L"Errors (" + std::to_wstring(lines - lines / 100) + L")";
  ASSERT_TRUE(PumpUntil([&] { return TextOf(errors) == expectedErrors; })) << WideToUtf8(TextOf(errors));

  // The names are full ones, from the list's own folder: the search looks at them.
  const HWND search = GetDlgItem(form, IdSearch);
  const std::wstring last = TTempFiles::FromUtf8(files.Path("lists/data/f" + std::to_string(lines - 1) + ".txt"))
                                .make_preferred()
                                .wstring();
  SetWindowTextW(search, last.c_str());
  EXPECT_EQ(ListView_GetItemCount(list), 1);
  SetWindowTextW(search, L"");
  EXPECT_EQ(ListView_GetItemCount(list), lines);

  // A list that fails to load leaves the queue as it was, though the drop was to replace
  // it; a file of no list format is queued as a file.
  IDropTarget* target = MainFormDropTarget();
  ASSERT_NE(target, nullptr);
  auto drop = [&](const std::string& APath, DWORD AKeys) {
    TTestDataObject* data = TTestDataObject::Files({TTempFiles::FromUtf8(APath).wstring()});
    DropOn(target, data);
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_LINK;
    target->Drop(data, AKeys, POINTL{0, 0}, &effect);
    data->Release();
  };
  const HWND status = GetDlgItem(form, IdStatus);
  drop(empty, MK_SHIFT);
  drop(broken, 0);
  ASSERT_TRUE(PumpUntil([&] { return TextOf(status) == std::to_wstring(lines + 1) + L" file(s)."; }))
      << WideToUtf8(TextOf(status));
  EXPECT_EQ(ListView_GetItemCount(list), lines + 1);
  Close(form);
}

// The text of the first message box titled "Quorvex" that shows within the deadline; the
// box is closed with OK.
class TMessageBoxWatch {
 public:
  TMessageBoxWatch() {
    FThread = std::thread([this] {
      for (int i = 0; i < 600 && !FDone; ++i) {
        if (const HWND box = FindWindowW(L"#32770", L"Quorvex")) {
          wchar_t text[1024] = {};
          SendMessageW(GetDlgItem(box, 0xFFFF), WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
          FText = text;
          FDone = true;
          PostMessageW(box, WM_COMMAND, IDOK, 0);
          return;
        }
        Sleep(50);
      }
    });
  }
  ~TMessageBoxWatch() {
    FDone = true;
    if (FThread.joinable()) FThread.join();
  }
  bool Done() const { return FDone; }
  std::wstring Text() {
    if (FThread.joinable()) FThread.join();
    return FText;
  }

 private:
  std::atomic<bool> FDone{false};
  std::wstring FText;
  std::thread FThread;
};

TEST(DropTarget, AFailingDropSaysWhyAndTakesNothing) {
  OleInitialize(nullptr);
  const HWND window = CreateWindowExW(0, WC_STATICW, L"target", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
  TDropTarget* target = TDropTarget::Register(
      window, [](IDataObject*) -> DWORD { return DROPEFFECT_COPY; },
      [](IDataObject*) { throw std::runtime_error("The list could not be read."); });
  TTestDataObject* data = TTestDataObject::Text(L"x");
  DWORD effect = DROPEFFECT_COPY;
  TMessageBoxWatch box;
  ASSERT_EQ(target->DragEnter(data, 0, POINTL{0, 0}, &effect), S_OK);
  effect = DROPEFFECT_COPY;
  EXPECT_EQ(target->Drop(data, 0, POINTL{0, 0}, &effect), S_OK);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE)) << "the source is told nothing was taken";
  EXPECT_EQ(box.Text(), L"The list could not be read.") << "as a dropped file list says it";
  data->Release();
  target->Revoke();
  DestroyWindow(window);
  OleUninitialize();
}

TEST_F(MainForm, TheCommandLineSaysWhatItRefusedAndItsListsAreRemembered) {
  TTempFiles files;
  files.Write("a.txt", "abc");
  // A digest that does not match: the record counts as invalid once calculated.
  const std::string checksums = files.Write("a.md5", "00000000000000000000000000000000 *a.txt\n");
  // The run is started by hand below, once the list read in the background is in.
  const TAutoStartOff autoStartOff;
  TMessageBoxWatch box;
  ASSERT_TRUE(ShowMainForm(SW_SHOWNORMAL, "Quorvex.exe /OFFSET=x \"" + checksums + "\""));
  const HWND form = FindWindowW(L"TQuorvexMainForm", nullptr), list = GetDlgItem(form, IdList);
  const HMENU fileMenu = GetSubMenu(GetMenu(form), 0);
  auto calculateCaption = [&] {
    SendMessageW(form, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(fileMenu), 0);
    wchar_t text[128] = {};
    GetMenuStringW(fileMenu, IdCalculate, text, 128, MF_BYCOMMAND);
    return std::wstring(text);
  };
  EXPECT_TRUE(calculateCaption().starts_with(L"&Calculate"));
  const HWND spinner = FindWindowExW(form, nullptr, L"TNxCircularProgress", nullptr);
  ASSERT_NE(spinner, nullptr);
  EXPECT_FALSE(IsWindowVisible(spinner));
  ASSERT_TRUE(PumpUntil([&] { return ListView_GetItemCount(list) == 1; }));
  SendMessageW(form, WM_COMMAND, IdCalculate, 0);  // before any message is delivered: running
  EXPECT_TRUE(calculateCaption().starts_with(L"Stop")) << "File > Calculate stops a run";
  EXPECT_TRUE(IsWindowVisible(spinner)) << "the spinner shows while the run is active";

  ASSERT_TRUE(PumpUntil([&] { return box.Done(); }));
  EXPECT_NE(box.Text().find(L"/OFFSET: 'x' is not a valid number."), std::wstring::npos) << box.Text();
  ASSERT_TRUE(PumpUntil([&] { return TextOf(GetDlgItem(form, IdCalculate)) == L"Calculate"; }));
  EXPECT_TRUE(calculateCaption().starts_with(L"&Calculate"));
  EXPECT_FALSE(IsWindowVisible(spinner));

  // The list named on the command line leads the Reopen menu.
  const HMENU reopen = ReopenMenuOf(fileMenu);
  ASSERT_NE(reopen, nullptr);
  EXPECT_EQ(GetMenuItemID(reopen, 0), static_cast<UINT>(CmdRecentFirst));

  // Under "Invalids", a record whose digest is cleared is no longer shown.
  SendMessageW(form, WM_COMMAND, IdFilterInvalids, 0);
  ASSERT_EQ(ListView_GetItemCount(list), 1);
  ListView_SetItemState(list, -1, LVIS_SELECTED, LVIS_SELECTED);
  SendMessageW(form, WM_COMMAND, MenuCommandId(cmdClearDigest), 0);
  EXPECT_EQ(ListView_GetItemCount(list), 0);
  Close(form);
}

// The row's commands act on the focused record only while it is selected, and Select all
// over a single shown row makes it the focused one.
TEST_F(MainForm, RowCommandsFollowTheFocusedSelectedRecord) {
  TTempFiles files;
  const std::string a = files.Write("a.txt", PatternBytes(4));
  const std::string b = files.Write("b.txt", PatternBytes(5));
  ASSERT_TRUE(ShowMainForm(SW_SHOWNORMAL, "Quorvex.exe \"" + a + "\" \"" + b + "\""));
  const HWND form = FindWindowW(L"TQuorvexMainForm", nullptr), list = GetDlgItem(form, IdList);
  ASSERT_TRUE(PumpUntil([&] { return TextOf(GetDlgItem(form, IdCalculate)) == L"Calculate"; }));
  const HMENU searchMenu = GetSubMenu(GetMenu(form), 3);
  auto searchOnlineEnabled = [&] {
    SendMessageW(form, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(searchMenu), 0);
    for (int i = 0; i < GetMenuItemCount(searchMenu); ++i)
      if (GetSubMenu(searchMenu, i)) return (GetMenuState(searchMenu, i, MF_BYPOSITION) & MF_GRAYED) == 0;
    ADD_FAILURE() << "no Search online submenu";
    return false;
  };
  ListView_SetItemState(list, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  EXPECT_TRUE(searchOnlineEnabled());
  // Copy digest does nothing until the record has one; the run may still be on its way.
  if (OpenClipboard(nullptr)) {
    EmptyClipboard();
    CloseClipboard();
  }
  ASSERT_TRUE(PumpUntil([&] {
    SendMessageW(form, WM_COMMAND, MenuCommandId(cmdContextCopyDigest), 0);
    return !ClipboardText().empty();
  }));
  const std::wstring copied = ClipboardText();
  EXPECT_EQ(copied.find_first_not_of(L"0123456789ABCDEFabcdef"), std::wstring::npos) << "one algorithm: the digest alone";
  ListView_SetItemState(list, 1, 0, LVIS_SELECTED);  // as Ctrl+Space leaves it: focused, not selected
  EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_FOCUSED), 1);
  EXPECT_FALSE(searchOnlineEnabled()) << "a deselected row is not acted on";

  SetWindowTextW(GetDlgItem(form, IdSearch), L"a.txt");
  ASSERT_EQ(ListView_GetItemCount(list), 1);
  SendMessageW(form, WM_COMMAND, CmdSelectAll, 0);
  EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_FOCUSED), 0);
  EXPECT_TRUE(searchOnlineEnabled());

  // In the search box the edit keeps its own keys, and Esc empties the search.
  const HWND search = GetDlgItem(form, IdSearch);
  ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
  EXPECT_FALSE(PressShortcut(search, 'A', true)) << "Ctrl+A selects the search text";
  EXPECT_EQ(ListView_GetSelectedCount(list), 0u);
  EXPECT_FALSE(PressShortcut(search, VK_DELETE, true)) << "Ctrl+Del deletes a word";
  EXPECT_TRUE(PressShortcut(search, 'F', true)) << "the window's other shortcuts still work there";
  EXPECT_TRUE(PressShortcut(search, VK_ESCAPE, false));
  EXPECT_EQ(TextOf(search), L"");
  EXPECT_EQ(ListView_GetItemCount(list), 2);

  SetWindowTextW(search, L"no such name");
  EXPECT_EQ(ListView_GetItemCount(list), 0);
  SaveWindowShot(form, "main-no-items-found");
  Close(form);
}

// A close that comes while one of the window's own modal loops runs (here its context
// menu, which does not disable it) waits: freeing the window under the loop would pull
// the object away from the handler still on the stack.
TEST_F(MainForm, ACloseDuringAModalLoopOfTheWindowWaitsForIt) {
  TTempFiles files;
  const std::string a = files.Write("a.txt", PatternBytes(4));
  ASSERT_TRUE(ShowMainForm(SW_SHOWNORMAL, "Quorvex.exe \"" + a + "\""));
  const HWND form = FindWindowW(L"TQuorvexMainForm", nullptr), list = GetDlgItem(form, IdList);
  ASSERT_TRUE(PumpUntil([&] { return TextOf(GetDlgItem(form, IdCalculate)) == L"Calculate"; }));
  ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  std::atomic<bool> closeTried{false}, aliveAfterClose{false};
  std::thread watcher([&] {
    for (int i = 0; i < 200; ++i) {
      if (const HWND menu = FindWindowW(L"#32768", nullptr); menu && IsWindowVisible(menu)) {
        SendMessageW(form, WM_CLOSE, 0, 0);  // from outside, as the taskbar would
        closeTried = true;
        aliveAfterClose = IsWindow(form) != FALSE;
        PostMessageW(form, WM_KEYDOWN, VK_ESCAPE, 0);  // the menu's loop takes the thread's keys
        PostMessageW(form, WM_CANCELMODE, 0, 0);
        return;
      }
      Sleep(50);
    }
  });
  SendMessageW(form, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list), MAKELPARAM(-1, -1));  // the menu key
  watcher.join();
  EXPECT_TRUE(closeTried) << "the context menu never showed";
  EXPECT_TRUE(aliveAfterClose);
  ASSERT_TRUE(IsWindow(form));
  Close(form);
}

// The hint the window gave AButton (its own tool tip, not the list's).
std::wstring HintOf(HWND AForm, HWND AButton) {
  for (HWND tips = FindWindowExW(nullptr, nullptr, TOOLTIPS_CLASSW, nullptr); tips;
       tips = FindWindowExW(nullptr, tips, TOOLTIPS_CLASSW, nullptr)) {
    if (GetWindow(tips, GW_OWNER) != AForm) continue;
    wchar_t text[512] = {};
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = GetParent(AButton);  // the form, or the edit a button lives in
    tool.uId = reinterpret_cast<UINT_PTR>(AButton);
    tool.lpszText = text;
    SendMessageW(tips, TTM_GETTEXTW, 512, reinterpret_cast<LPARAM>(&tool));
    if (text[0]) return text;
  }
  return {};
}

TEST_F(MainForm, ButtonsHintWhatTheyDoAndTheAlgorithmButtonFitsItsCaption) {
  const TNxHashes chosen = Settings()->SelectedHashes();
  Settings()->SetSelectedHashes(TNxHashes::All());
  ASSERT_TRUE(ShowMainForm(SW_SHOWNORMAL, "Quorvex.exe"));
  const HWND form = FindWindowW(L"TQuorvexMainForm", nullptr), hashes = GetDlgItem(form, IdHashes);
  EXPECT_EQ(HintOf(form, GetDlgItem(form, IdAddFiles)), L"Add files");
  EXPECT_EQ(HintOf(form, GetDlgItem(form, IdSkip)), L"Skip");
  EXPECT_EQ(HintOf(form, GetDlgItem(form, IdPause)), L"Pause");
  MoveWindow(form, 0, 0, 640, 480, TRUE);
  EXPECT_EQ(TextOf(hashes), L"10 algorithms") << "ten names do not fit beside Add and Remove";
  const std::wstring hint = HintOf(form, hashes);
  EXPECT_EQ(hint.rfind(L"Click here to select hash algorithms", 0), 0u) << hint;
  EXPECT_NE(hint.find(L"CRC-32, MD5"), std::wstring::npos) << "the hint names them all";
  EXPECT_NE(hint.find(L"SHA-512/256"), std::wstring::npos);
  MoveWindow(form, 0, 0, 1260, 480, TRUE);
  EXPECT_EQ(TextOf(hashes).rfind(L"CRC-32, MD5", 0), 0u) << "room enough: the names";

  // The algorithm button stays down while its list is open.
  SendMessageW(form, WM_COMMAND, IdHashes, 0);
  const HWND popup = FindWindowW(L"TQuorvexHashList", nullptr);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(IsWindowVisible(popup));
  EXPECT_TRUE(Button_GetState(hashes) & BST_PUSHED);
  SendMessageW(popup, WM_ACTIVATE, WA_INACTIVE, 0);  // a click elsewhere
  EXPECT_FALSE(IsWindowVisible(popup));
  EXPECT_FALSE(Button_GetState(hashes) & BST_PUSHED);
  Close(form);
  Settings()->SetSelectedHashes(chosen);
}

// A window's place in its parent's client area.
RECT ClientRectIn(HWND AChild, HWND AParent) {
  RECT r;
  GetWindowRect(AChild, &r);
  MapWindowPoints(nullptr, AParent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

TEST_F(MainForm, TheSplitterResizesTheOutputPaneWhichKeepsItsHeight) {
  TTempFiles files;
  const std::string a = files.Write("a.txt", PatternBytes(4));
  Settings()->SetResultBoxHeight(-1);
  ASSERT_TRUE(ShowMainForm(SW_SHOWNORMAL, "Quorvex.exe \"" + a + "\""));
  HWND form = FindWindowW(L"TQuorvexMainForm", nullptr);
  const HWND list = GetDlgItem(form, IdList);
  HWND output = GetDlgItem(form, IdOutput);
  const RECT pane = ClientRectIn(output, form), queue = ClientRectIn(list, form);
  const int x = (pane.left + pane.right) / 2, y = (queue.bottom + pane.top) / 2;  // on the splitter
  // Grabs the splitter where it is now and lets it go ABy pixels lower.
  auto drag = [&](int ABy) {
    const int at = (ClientRectIn(list, form).bottom + ClientRectIn(output, form).top) / 2;
    SendMessageW(form, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, at));
    SendMessageW(form, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, std::max(0, at + ABy)));
    SendMessageW(form, WM_LBUTTONUP, 0, MAKELPARAM(x, std::max(0, at + ABy)));
  };
  drag(-40);
  RECT moved = ClientRectIn(output, form);
  EXPECT_EQ(moved.bottom - moved.top, pane.bottom - pane.top + 40);
  EXPECT_EQ(Settings()->ResultBoxHeight(), moved.bottom - moved.top);
  EXPECT_EQ(ClientRectIn(list, form).bottom, queue.bottom - 40);

  drag(-y);  // as far up as it goes
  const RECT least = ClientRectIn(list, form);
  EXPECT_EQ(least.bottom - least.top, 50) << "the queue keeps 50 pixels";
  const int kept = Settings()->ResultBoxHeight();
  Close(form);

  ASSERT_TRUE(ShowMainForm(SW_SHOWNORMAL, "Quorvex.exe \"" + a + "\""));
  form = FindWindowW(L"TQuorvexMainForm", nullptr);
  output = GetDlgItem(form, IdOutput);
  moved = ClientRectIn(output, form);
  EXPECT_EQ(moved.bottom - moved.top, kept) << "the next start shows the pane as it was left";
  Close(form);
  Settings()->SetResultBoxHeight(-1);
}

// A key as the message loop hands it to the window's dialog keys.
bool PressDialogKey(HWND AFocus, UINT AKey, bool AShift = false) {
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_SHIFT] = AShift ? 0x80 : 0;
  SetKeyboardState(keys);
  MSG msg{AFocus, WM_KEYDOWN, AKey, 1, 0, {}};
  const bool taken = MainFormDialogKey(msg);
  keys[VK_SHIFT] = 0;
  SetKeyboardState(keys);
  return taken;
}

TEST_F(MainForm, TheKeyboardWalksTheWindowAndEnterStartsTheRun) {
  TTempFiles files;
  const std::string a = files.Write("a.txt", PatternBytes(4));
  ASSERT_TRUE(ShowMainForm(SW_SHOWNORMAL, "Quorvex.exe"));
  const HWND form = FindWindowW(L"TQuorvexMainForm", nullptr);
  const HWND calculate = GetDlgItem(form, IdCalculate), selectFiles = GetDlgItem(form, IdSelectFiles);
  EXPECT_EQ(LOWORD(SendMessageW(form, DM_GETDEFID, 0, 0)), IdSelectFiles) << "nothing to calculate yet";
  EXPECT_EQ(GetFocus(), selectFiles);

  SendMessageW(form, WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf(TTempFiles::FromUtf8(a).wstring())), 0);
  ASSERT_TRUE(PumpUntil([&] { return TextOf(calculate) == L"Calculate"; }));
  EXPECT_EQ(LOWORD(SendMessageW(form, DM_GETDEFID, 0, 0)), IdCalculate);
  EXPECT_EQ(GetFocus(), calculate) << "the new default button takes the focus";

  // Tab walks the queue page top to bottom; disabled buttons are passed over.
  const HWND list = GetDlgItem(form, IdList);
  SetFocus(list);
  const HWND order[] = {GetDlgItem(form, IdOutput), GetDlgItem(form, IdSearchOptions), GetDlgItem(form, IdSearch),
                        GetDlgItem(form, IdFilterAll), calculate, GetDlgItem(form, IdAddFiles)};
  for (const HWND next : order) {
    EXPECT_TRUE(PressDialogKey(GetFocus(), VK_TAB));
    EXPECT_EQ(GetFocus(), next) << GetDlgCtrlID(next);
  }
  EXPECT_TRUE(PressDialogKey(GetFocus(), VK_TAB, true));
  EXPECT_EQ(GetFocus(), calculate) << "Shift+Tab goes back";

  // Enter in the search box presses the default button.
  ListView_SetItemState(list, -1, LVIS_SELECTED, LVIS_SELECTED);
  SendMessageW(form, WM_COMMAND, MenuCommandId(cmdClearDigest), 0);  // something to calculate again
  SetFocus(GetDlgItem(form, IdSearch));
  EXPECT_TRUE(PressDialogKey(GetFocus(), VK_RETURN));
  EXPECT_EQ(TextOf(calculate), L"Stop");
  ASSERT_TRUE(PumpUntil([&] { return TextOf(calculate) == L"Calculate"; }));
  Close(form);
}

TEST(MainMenu, ButtonDropDownsHoldTheirKindsCommandsThatAreThere) {
  TCommandSet commands;
  commands.Add(cmdAddFiles).Add(cmdAddFolder).Add(cmdOpenList).Add(cmdRemove).Add(cmdRemoveAll);
  const HMENU add = BuildAddDropDown(commands);
  ASSERT_EQ(GetMenuItemCount(add), 4) << "files, folder, a separator, Open list: no Path or Process item";
  EXPECT_EQ(GetMenuItemID(add, 0), static_cast<UINT>(MenuCommandId(cmdAddFiles)));
  EXPECT_EQ(GetMenuItemID(add, 3), static_cast<UINT>(MenuCommandId(cmdOpenList)));
  DestroyMenu(add);
  const HMENU remove = BuildRemoveDropDown(commands);
  ASSERT_EQ(GetMenuItemCount(remove), 2);
  EXPECT_EQ(GetMenuItemID(remove, 1), static_cast<UINT>(MenuCommandId(cmdRemoveAll)));
  DestroyMenu(remove);
}

TEST_F(MainForm, OpensWhereItWasLastMovedTo) {
  Settings()->SetLeft(-1);
  Settings()->SetTop(-1);
  ASSERT_TRUE(ShowMainForm(SW_SHOWNORMAL, "Quorvex.exe"));
  HWND form = FindWindowW(L"TQuorvexMainForm", nullptr);
  ASSERT_NE(form, nullptr);
  MoveWindow(form, 40, 50, 640, 480, TRUE);
  SendMessageW(form, WM_EXITSIZEMOVE, 0, 0);
  EXPECT_EQ(Settings()->Left(), 40);
  EXPECT_EQ(Settings()->Width(), 640);
  Close(form);

  ASSERT_TRUE(ShowMainForm(SW_SHOWNORMAL, "Quorvex.exe"));
  form = FindWindowW(L"TQuorvexMainForm", nullptr);
  RECT r{};
  GetWindowRect(form, &r);
  EXPECT_EQ(r.left, 40);
  EXPECT_EQ(r.top, 50);
  EXPECT_EQ(r.right - r.left, 640);
  EXPECT_EQ(r.bottom - r.top, 480);
  Close(form);

  // Saved on a monitor that is gone: back on the screen, at the size it had.
  Settings()->SetLeft(5000);
  Settings()->SetTop(3000);
  ASSERT_TRUE(ShowMainForm(SW_SHOWNORMAL, "Quorvex.exe"));
  form = FindWindowW(L"TQuorvexMainForm", nullptr);
  GetWindowRect(form, &r);
  EXPECT_NE(MonitorFromPoint(POINT{r.left + 20, r.top + 5}, MONITOR_DEFAULTTONULL), nullptr)
      << r.left << "," << r.top;
  EXPECT_EQ(r.right - r.left, 640);
  Close(form);
}

// The name a screen reader says for a control, as the system's accessibility object has it.
std::wstring AccessibleNameOf(HWND AControl) {
  IAccessible* object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(AControl, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&object))) ||
      !object)
    return {};
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  std::wstring result;
  if (object->get_accName(self, &name) == S_OK && name) result = name;
  SysFreeString(name);
  object->Release();
  return result;
}

TEST_F(MainForm, TheToolBarFollowsTheRunUntilTheUserScrollsAndSelectsAll) {
  TTempFiles files;
  // The first file is long enough to be caught in progress and held there by Pause.
  const std::string big = files.Write("big.bin", "");
  std::filesystem::resize_file(TTempFiles::FromUtf8(big), std::uintmax_t{1} << 30);
  std::string commandLine = "Quorvex.exe \"" + big + "\"";
  for (int i = 0; i < 60; ++i) commandLine += " \"" + files.Write("f" + std::to_string(i) + ".txt", PatternBytes(3)) + "\"";
  Settings()->SetTrackQueueProgress(false);
  ASSERT_TRUE(ShowMainForm(SW_SHOWNORMAL, commandLine));
  const HWND form = FindWindowW(L"TQuorvexMainForm", nullptr), list = GetDlgItem(form, IdList);
  const HWND track = GetDlgItem(form, IdTrackWork), selectAll = GetDlgItem(form, IdSelectAllButton);
  const HWND pause = GetDlgItem(form, IdPause), calculate = GetDlgItem(form, IdCalculate);
  // Pictures only: what they mean is their name and their hint.
  EXPECT_EQ(AccessibleNameOf(track), L"Track file queue progress");
  EXPECT_EQ(AccessibleNameOf(selectAll), L"Select all");
  EXPECT_EQ(HintOf(form, track), L"Track file queue progress");
  EXPECT_EQ(HintOf(form, selectAll), L"Select all");

  ASSERT_TRUE(PumpUntil([&] { return IsWindowEnabled(pause) != FALSE; }));
  SendMessageW(pause, BM_CLICK, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return TextOf(pause) == L"Resume"; })) << "held on the first file";
  // Scrolled away while not following: nothing to switch off.
  for (int i = 0; i < 4; ++i) SendMessageW(list, WM_VSCROLL, SB_PAGEDOWN, 0);
  ASSERT_GT(ListView_GetTopIndex(list), 0);
  EXPECT_EQ(Button_GetCheck(track), BST_UNCHECKED);
  // Pressed, it shows the file in progress (the first row) at once.
  SendMessageW(track, BM_CLICK, 0, 0);
  EXPECT_TRUE(Settings()->TrackQueueProgress());
  EXPECT_EQ(ListView_GetTopIndex(list), 0);
  // The user scrolling while the run goes on wants to look elsewhere: following stops.
  SendMessageW(list, WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_FALSE(Settings()->TrackQueueProgress());
  EXPECT_EQ(Button_GetCheck(track), BST_UNCHECKED);

  SendMessageW(calculate, BM_CLICK, 0, 0);  // Stop
  ASSERT_TRUE(PumpUntil([&] { return TextOf(calculate) == L"Calculate"; }));
  ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
  SendMessageW(selectAll, BM_CLICK, 0, 0);
  EXPECT_EQ(ListView_GetSelectedCount(list), 61u);
  Close(form);
}

TEST_F(MainForm, TheSearchBoxIsClearedByItsButtonAndOffersItsOptions) {
  TTempFiles files;
  const std::string a = files.Write("a.txt", PatternBytes(4));
  ASSERT_TRUE(ShowMainForm(SW_SHOWNORMAL, "Quorvex.exe \"" + a + "\""));
  const HWND form = FindWindowW(L"TQuorvexMainForm", nullptr), list = GetDlgItem(form, IdList);
  const HWND search = GetDlgItem(form, IdSearch), clear = GetDlgItem(search, IdSearchClear);
  const HWND options = GetDlgItem(form, IdSearchOptions);
  ASSERT_NE(clear, nullptr);
  EXPECT_FALSE(IsWindowVisible(clear)) << "nothing to clear";
  EXPECT_EQ(AccessibleNameOf(options), L"Search options");
  // The drawn card's row answers with its words: what screen readers read and typing finds.
  wchar_t row[512] = {};
  ListView_GetItemText(list, 0, 0, row, 512);
  EXPECT_EQ(std::wstring(row).rfind(L"a.txt, ", 0), 0u) << row;
  EXPECT_NE(std::wstring(row).find(L", 4 bytes"), std::wstring::npos) << row;
  EXPECT_EQ(HintOf(form, clear), L"Clear search");

  SetWindowTextW(search, L"no such name");
  EXPECT_EQ(ListView_GetItemCount(list), 0);
  EXPECT_TRUE(IsWindowVisible(clear));
  SendMessageW(clear, BM_CLICK, 0, 0);
  EXPECT_EQ(TextOf(search), L"");
  EXPECT_FALSE(IsWindowVisible(clear));
  EXPECT_EQ(ListView_GetItemCount(list), 1) << "the search is undone with its text";
  Close(form);

  TCommandSet commands;
  commands.Add(cmdUseRegExp).Add(cmdSearchDigests);
  const HMENU menu = BuildSearchOptionsMenu(commands);
  ASSERT_EQ(GetMenuItemCount(menu), 2);
  EXPECT_EQ(GetMenuItemID(menu, 0), static_cast<UINT>(MenuCommandId(cmdUseRegExp)));
  EXPECT_EQ(GetMenuItemID(menu, 1), static_cast<UINT>(MenuCommandId(cmdSearchDigests)));
  DestroyMenu(menu);
}

TEST_F(MainForm, AMoveToAMonitorOfAnotherScaleSizesEverythingAnew) {
  ASSERT_TRUE(ShowMainForm(SW_SHOWNORMAL, "Quorvex.exe"));
  const HWND form = FindWindowW(L"TQuorvexMainForm", nullptr), calculate = GetDlgItem(form, IdCalculate);
  RECT button = ClientRectIn(calculate, form);
  ASSERT_EQ(button.bottom - button.top, 28);
  RECT suggested{30, 40, 30 + 1140, 40 + 840};
  SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
  RECT window{};
  GetWindowRect(form, &window);
  EXPECT_TRUE(EqualRect(&window, &suggested)) << "the system's suggestion is taken";
  button = ClientRectIn(calculate, form);
  EXPECT_EQ(button.bottom - button.top, 42);
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(calculate, WM_GETFONT, 0, 0)), sizeof font, &font);
  EXPECT_EQ(font.lfHeight, -18) << "9 points at 144 dpi";
  Close(form);
}

// The background a card leaves in its corner, and whether its badges make room for signs.
COLORREF CardBackground(TQueueCardPainter& APainter) {
  const HDC screen = GetDC(nullptr);
  const HDC dc = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, 240, 44);
  const HGDIOBJ old = SelectObject(dc, bitmap);
  TQueueItemLook look;
  look.Folder = "C:\\data\\";
  look.Name = "a.txt";
  look.Badges.push_back({"MD5", QueueColors::Mismatch, 1, bvMismatch});
  TQueueCardPainter::TRowState odd;
  odd.Odd = true;
  bool fits = false;
  APainter.Paint(dc, RECT{0, 0, 240, 44}, look, odd, fits);
  const COLORREF corner = GetPixel(dc, 1, 1);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return corner;
}

TEST(QueueCardPainter, HighContrastTakesTheThemesColoursAndSignsEachVerdict) {
  TQueueCardPainter plain(96);
  const std::optional<bool> system = SetHighContrastForTests(true);
  TQueueCardPainter contrast(96);
  SetHighContrastForTests(system);
  EXPECT_EQ(CardBackground(plain), ColorRefOf(QueueColors::RowOdd));
  EXPECT_EQ(CardBackground(contrast), GetSysColor(COLOR_WINDOW)) << "the theme's window, not the card's tint";
  // A digest badge keeps room for its tick or cross (and the mouse finds it there).
  EXPECT_GT(contrast.BadgeWidths()[0], plain.BadgeWidths()[0]);
}

}  // namespace
