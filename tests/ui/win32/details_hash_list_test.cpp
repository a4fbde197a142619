// The details dialog and the drop-down algorithm list, created for real in this process
// and driven by messages; the main window opens both.

#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <cstring>
#include <string>

#include "TempFiles.h"
#include "ToolDialogSupport.h"
#include "WindowShot.h"
#include "uFileHashList.h"
#include "uHash.h"
#include "uMainMenu.h"
#include "uSettingsStore.h"
#include "uTranslation.h"
#include "wndFileDetailsForm.h"
#include "wndHashListForm.h"
#include "wndMainForm.h"

namespace {

using namespace FileDetailsIds;

// Reads one list-view cell through a fixed 256-character buffer, so a longer cell would come back
// cut short. The texts compared here are far shorter, the longest being a 64-digit SHA-256 digest.
std::wstring CellText(HWND AList, int ARow, int AColumn) {
  wchar_t text[256] = {};
  ListView_GetItemText(AList, ARow, AColumn, text, 256);
  return text;
}

// Hashes the text without its terminating NUL, so "abc" gives three bytes. Each call asks
// CreateHashAlgorithm for a new algorithm object.
INxDigest DigestOf(TNxHash AHash, const char* AText) {
  return CreateHashAlgorithm(AHash)->HashFull(AText, std::strlen(AText));
}

// The size check runs first so that the offset passed to compare cannot wrap below zero when AEnd
// is longer than AText.
bool EndsWith(const std::wstring& AText, const std::wstring& AEnd) {
  return AText.size() >= AEnd.size() && AText.compare(AText.size() - AEnd.size(), AEnd.size(), AEnd) == 0;
}

TEST_F(ToolDialogs, FileDetailsShowsRowsStepsAndLetsGoOfRemovedRecords) {
  TNxFileHashList list;
  TNxFileHashInfo *big = nullptr, *loaded = nullptr, *beyond = nullptr;
  // The sixth argument is what the form later shows as the offset: 0 for the first two records and
  // 5000 for part.bin, whose size is only 1000.
  ASSERT_TRUE(list.Add("C:\\data\\big.iso", "C:\\data\\big.iso", 1234567, pthDos, big, 0, 0));
  ASSERT_TRUE(list.Add("C:\\data\\list.bin", "C:\\data\\list.bin", 3, pthDos, loaded, 0, 0));
  ASSERT_TRUE(list.Add("C:\\data\\part.bin", "C:\\data\\part.bin", 1000, pthDos, beyond, 5000, 0));
  // big gets comparison digests for MD5 and SHA-1 and computed digests for CRC-32, MD5 and SHA-1.
  // The computed SHA-1 comes from "abd", so the rows expected below are: CRC-32 with nothing to
  // compare, MD5 equal, and SHA-1 not equal. loaded gets only a comparison digest, as a record
  // read from a digest list would have.
  big->SetComparisonDigest(DigestOf(hshMd5, "abc"));
  big->SetComparisonDigest(DigestOf(hshSha1, "abc"));
  big->SetDigest(DigestOf(hshCrc32, "abc"));
  big->SetDigest(DigestOf(hshMd5, "abc"));
  big->SetDigest(DigestOf(hshSha1, "abd"));
  loaded->SetComparisonDigest(DigestOf(hshSha256, "abc"));

  TFileDetailsForm form;
  form.SetFileInfo(big);
  const HWND window = form.Create(Owner);
  ASSERT_NE(window, nullptr);
  RECT r;
  GetWindowRect(window, &r);
  // Only lower bounds are checked, so the dialog may grow with its fonts but never shrink below
  // 488 by 392.
  EXPECT_GE(r.right - r.left, 488);
  EXPECT_GE(r.bottom - r.top, 392);
  EXPECT_EQ(TextOf(window), L"big.iso");
  EXPECT_EQ(TextOf(GetDlgItem(window, IdPath)), L"C:\\data\\big.iso");
  // Only the end of the size text is fixed: the grouped byte count in parentheses. Whatever comes
  // before it is left open. With an offset of 0 the block field shows the same text as the size
  // field.
  EXPECT_TRUE(EndsWith(TextOf(GetDlgItem(window, IdSize)), L"(1,234,567 bytes)")) << TextOf(GetDlgItem(window, IdSize));
  EXPECT_EQ(TextOf(GetDlgItem(window, IdSize)), TextOf(GetDlgItem(window, IdBlock)));
  EXPECT_EQ(TextOf(GetDlgItem(window, IdOffset)), L"0");
  const HWND rows = GetDlgItem(window, IdDigests);
  // One row per algorithm that appears in either digest set, so there are three rows and CRC-32
  // comes first. CRC-32 has no comparison digest, so its comparison cell is empty.
  ASSERT_EQ(ListView_GetItemCount(rows), 3);
  EXPECT_EQ(CellText(rows, 0, ColAlgorithm), L"CRC-32");
  EXPECT_EQ(CellText(rows, 0, ColComparison), L"");
  EXPECT_EQ(CellText(rows, 1, ColAlgorithm), L"MD5");
  EXPECT_EQ(CellText(rows, 1, ColDigest), L"900150983CD24FB0D6963F7D28E17F72");
  EXPECT_EQ(CellText(rows, 1, ColComparison), L"900150983CD24FB0D6963F7D28E17F72");
  // Look() exposes the evaluated rows. Row 1 (MD5) compares equal, and row 2 (SHA-1) does not,
  // because its computed digest came from "abd".
  ASSERT_EQ(form.Look().Rows.size(), 3u);
  EXPECT_EQ(form.Look().Rows[1].Result, dcrEqual);
  EXPECT_EQ(form.Look().Rows[2].Result, dcrNotEqual);
  const HWND previous = GetDlgItem(window, IdPrevious), next = GetDlgItem(window, IdNext);
  // No stepper is set, so Previous and Next follow the list in the order the records were added.
  // Here big is first, then loaded, then part.bin.
  EXPECT_FALSE(IsWindowEnabled(previous)) << "the first record";
  EXPECT_TRUE(IsWindowEnabled(next));
  SaveWindowShot(window, "file-details");

  SendMessageW(next, BM_CLICK, 0, 0);
  EXPECT_EQ(form.FileInfo(), loaded);
  EXPECT_EQ(TextOf(window), L"list.bin");
  // loaded has a comparison digest but no computed one. It gets a single row whose digest cell is
  // empty, and its size and block fields still match at offset 0.
  ASSERT_EQ(ListView_GetItemCount(rows), 1) << "a loaded list: the comparison digest alone";
  EXPECT_EQ(CellText(rows, 0, ColDigest), L"");
  EXPECT_EQ(TextOf(GetDlgItem(window, IdSize)), TextOf(GetDlgItem(window, IdBlock)));
  EXPECT_TRUE(IsWindowEnabled(previous));

  SendMessageW(next, BM_CLICK, 0, 0);
  // part.bin starts at 5000 but holds only 1000 bytes. The block field shows "Unknown" instead of
  // 1000 − 5000, and Next is disabled because this is the last record.
  EXPECT_EQ(TextOf(GetDlgItem(window, IdOffset)), L"5000");
  EXPECT_EQ(TextOf(GetDlgItem(window, IdBlock)), L"Unknown") << "an offset beyond the size, never negative";
  EXPECT_FALSE(IsWindowEnabled(next)) << "the last record";
  SendMessageW(previous, BM_CLICK, 0, 0);
  EXPECT_EQ(form.FileInfo(), loaded);

  // Its record completed: shown again.
  loaded->SetDigest(DigestOf(hshSha256, "abc"));
  // ItemCompleted refreshes the rows only for the record being shown. Completing big leaves
  // loaded's empty digest cell alone. Completing loaded fills in its new SHA-256 digest, which
  // equals its comparison digest.
  form.ItemCompleted(*big);
  EXPECT_EQ(CellText(rows, 0, ColDigest), L"") << "another record's completion changes nothing";
  form.ItemCompleted(*loaded);
  EXPECT_EQ(CellText(rows, 0, ColDigest), CellText(rows, 0, ColComparison));

  // Other records leave: it stays; its own leaves: it closes and forgets it.
  form.ItemsRemoving({big}, false);
  // Removing a record that is not being shown keeps the window open.
  EXPECT_TRUE(IsWindow(window));
  // Once the shown record is in the removed set, the window is destroyed and FileInfo() returns
  // nullptr. This keeps the form from pointing at a record the list is about to delete.
  form.ItemsRemoving({beyond, loaded}, false);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(form.FileInfo(), nullptr);
  // An empty removal call after the window has closed must not fail.
  form.ItemsRemoving({}, true);
}

TEST_F(ToolDialogs, FileDetailsStepsThroughWhatTheStepperGives) {
  TNxFileHashList list;
  TNxFileHashInfo *a = nullptr, *b = nullptr, *c = nullptr;
  list.Add("C:\\a", "C:\\a", 1, pthDos, a, 0, 0);
  list.Add("C:\\b", "C:\\b", 1, pthDos, b, 0, 0);
  list.Add("C:\\c", "C:\\c", 1, pthDos, c, 0, 0);
  TFileDetailsForm form;
  // The main window's rows with b filtered out.
  form.SetStepper([&](const TNxFileHashInfo& AFrom, int ADirection) -> TNxFileHashInfo* {
    // The stepper stands in for the main window's order. From a it goes forward to c, from c it
    // goes back to a, and every other case returns nullptr. The form reads nullptr as "no record
    // that way" and disables the matching button.
    if (&AFrom == a) return ADirection > 0 ? c : nullptr;
    if (&AFrom == c) return ADirection < 0 ? a : nullptr;
    return nullptr;
  });
  form.SetFileInfo(a);
  const HWND window = form.Create(Owner);
  // Next goes from a straight to c, skipping b. Because the stepper returns nothing forward from
  // c, Next ends up disabled there.
  SendMessageW(GetDlgItem(window, IdNext), BM_CLICK, 0, 0);
  EXPECT_EQ(form.FileInfo(), c);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, IdNext)));
  // IDOK closes the dialog just as IDCANCEL does in the other tests.
  SendMessageW(window, WM_COMMAND, IDOK, 0);
  EXPECT_FALSE(IsWindow(window));
}

// The list's rows by number: the title, then each family's group row and algorithms.
int RowOf(const THashListForm& AForm, TNxHash AHash) { return AForm.Model().RowOf(AHash); }

TEST_F(ToolDialogs, HashListTicksFamiliesReportsOnceAndRemembersItsSize) {
  // A width and height of 0 let the list open at its default size. The end of the test resets both
  // to 0 so later tests are not affected by the size it saves.
  Settings()->SetHashMenuWidth(0);
  Settings()->SetHashMenuHeight(0);
  THashListForm form(Owner);
  int calls = 0;
  TNxHashes reported;
  form.SetSelectionChangeCallback([&](THashListForm&, TNxHashes AHashes) {
    ++calls;
    reported = AHashes;
  });
  form.SetHashes({hshMd5});
  // Setting the ticks from code sends no report; only user-facing actions do.
  EXPECT_EQ(calls, 0);
  RECT button{120, 120, 260, 148};
  form.ShowBelow(button);
  ASSERT_TRUE(form.Visible());
  RECT r;
  GetWindowRect(form.Handle(), &r);
  // ShowBelow puts the list's top-left corner on the button's bottom-left corner: left 120 and top
  // 148 for the button rectangle {120, 120, 260, 148}.
  EXPECT_EQ(r.top, 148);
  EXPECT_EQ(r.left, 120);
  const HWND list = form.List();
  // 1 title + 5 family rows + 10 algorithm rows = 16. The title and family rows have no state
  // image, so they carry no check box.
  ASSERT_EQ(ListView_GetItemCount(list), 16) << "a title, five families, ten algorithms";
  EXPECT_EQ(CellText(list, 0, 0), L"Select hash algorithms");
  EXPECT_EQ(CellText(list, 1, 0), L"Checksum");
  EXPECT_EQ(ListView_GetItemState(list, 0, LVIS_STATEIMAGEMASK), 0u) << "the title has no check box";
  EXPECT_EQ(ListView_GetItemState(list, 1, LVIS_STATEIMAGEMASK), 0u) << "nor a group";
  EXPECT_TRUE(ListView_GetCheckState(list, RowOf(form, hshMd5)));
  EXPECT_FALSE(ListView_GetCheckState(list, RowOf(form, hshSha1)));
  SaveWindowShot(form.Handle(), "hash-list");

  // The title takes no selection.
  ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  // The form clears any selection placed on the title row.
  EXPECT_EQ(ListView_GetItemState(list, 0, LVIS_SELECTED), 0u);

  // Select all ticks ten rows but produces a single report with all ten algorithms.
  SendMessageW(form.Handle(), WM_COMMAND, HashListIds::IdSelectAll, 0);
  EXPECT_EQ(calls, 1) << "one report for Select all";
  EXPECT_EQ(reported.Count(), 10);
  EXPECT_TRUE(ListView_GetCheckState(list, RowOf(form, hshRipeMd160)));

  // A double click on the SHA-2 family unticks its six algorithms at once.
  const int sha2 = form.Model().Rows()[static_cast<std::size_t>(RowOf(form, hshSha256))].Group;
  RECT row{};
  ListView_GetItemRect(list, sha2, &row, LVIR_LABEL);
  SendMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM((row.left + row.right) / 2, (row.top + row.bottom) / 2));
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(reported.Count(), 4);
  EXPECT_FALSE(ListView_GetCheckState(list, RowOf(form, hshSha512)));

  // A tick in the list reports the new set.
  ListView_SetCheckState(list, RowOf(form, hshCrc32), FALSE);
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(reported.Contains(hshCrc32));
  SendMessageW(form.Handle(), WM_COMMAND, HashListIds::IdSelectNone, 0);
  EXPECT_EQ(calls, 4);
  EXPECT_TRUE(reported.Empty());

  // The digit keys count the algorithms: 2 is MD5.
  SendMessageW(list, WM_KEYDOWN, '2', 0);
  EXPECT_EQ(calls, 5);
  EXPECT_TRUE(reported == TNxHashes{hshMd5});
  // Esc only hides the list. When it is shown again below, the ticks are still there.
  SendMessageW(list, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_FALSE(form.Visible()) << "Esc";

  // Leaving the list closes it.
  form.ShowBelow(button);
  ASSERT_TRUE(form.Visible());
  EXPECT_TRUE(ListView_GetCheckState(list, RowOf(form, hshMd5))) << "the ticks as they were";
  // Activating the owner takes activation away from the list, and that hides it.
  SetForegroundWindow(Owner);
  SetActiveWindow(Owner);
  EXPECT_FALSE(form.Visible());

  // The size the user gives it is the size it opens with next time.
  SetWindowPos(form.Handle(), nullptr, 0, 0, 300, 420, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  SendMessageW(form.Handle(), WM_EXITSIZEMOVE, 0, 0);
  RECT client{};
  GetClientRect(form.Handle(), &client);
  EXPECT_EQ(Settings()->HashMenuWidth(), client.right);
  EXPECT_EQ(Settings()->HashMenuHeight(), client.bottom);
  THashListForm again(Owner);
  RECT reopened{};
  GetClientRect(again.Handle(), &reopened);
  EXPECT_EQ(reopened.right, client.right);
  EXPECT_EQ(reopened.bottom, client.bottom);
  Settings()->SetHashMenuWidth(0);
  Settings()->SetHashMenuHeight(0);
}

TEST_F(ToolDialogs, MainWindowOpensDetailsAndTheAlgorithmList) {
  TTempFiles files;
  const std::string a = files.Write("a.txt", PatternBytes(100));
  const std::string b = files.Write("b.txt", PatternBytes(2000));
  // The selected algorithms and the auto-start flag are saved here and restored at the end. Auto
  // start is turned off so the two queued files are not hashed while the test runs.
  const TNxHashes before = Settings()->SelectedHashes();
  const bool autoStart = Settings()->AutoStartCalc();
  Settings()->SetAutoStartCalc(false);
  // Two quoted paths on the command line give two queue rows.
  ASSERT_TRUE(ShowMainForm(SW_SHOWNORMAL, "Quorvex.exe \"" + a + "\" \"" + b + "\""));
  const HWND form = FindWindowW(L"TQuorvexMainForm", nullptr);
  ASSERT_NE(form, nullptr);
  const HWND queue = GetDlgItem(form, MainFormIds::IdList);
  ASSERT_EQ(ListView_GetItemCount(queue), 2);
  // Selecting and focusing row 0 makes View Details open on a.txt.
  ListView_SetItemState(queue, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  {
    std::wstring size, after;
    bool nextEnabled = true;
    // The callback runs inside the details dialog titled a.txt. It reads the size, steps once with
    // Next, records the new title and the state of Next, then posts cancel. Posting lets the
    // dialog close after the callback returns.
    TDialogCloser closer(L"a.txt", [&](HWND ADialog) {
      size = TextOf(GetDlgItem(ADialog, IdSize));
      SendMessageW(GetDlgItem(ADialog, IdNext), BM_CLICK, 0, 0);
      after = TextOf(ADialog);
      nextEnabled = IsWindowEnabled(GetDlgItem(ADialog, IdNext)) != FALSE;
      PostMessageW(ADialog, WM_COMMAND, IDCANCEL, 0);
    });
    SendMessageW(form, WM_COMMAND, static_cast<WPARAM>(MenuCommandId(cmdViewDetails)), 0);
    ASSERT_TRUE(closer.Found());
    // 100 bytes is shown plainly, with no grouped count in parentheses.
    EXPECT_EQ(size, L"100 bytes");
    EXPECT_EQ(after, L"b.txt");
    // In the details dialog opened from the main window, b.txt is the last row, so Next is off.
    EXPECT_FALSE(nextEnabled) << "the last row shown";
  }
  // The main window gets its input back once the dialog has closed.
  EXPECT_TRUE(IsWindowEnabled(form));
  {
    // A double click on a row shows that row.
    bool previousEnabled = false;
    TDialogCloser closer(L"b.txt", [&](HWND ADialog) {
      previousEnabled = IsWindowEnabled(GetDlgItem(ADialog, IdPrevious)) != FALSE;
      PostMessageW(ADialog, WM_COMMAND, IDCANCEL, 0);
    });
    RECT row{};
    ListView_GetItemRect(queue, 1, &row, LVIR_BOUNDS);
    const LPARAM at = MAKELPARAM(row.left + 40, (row.top + row.bottom) / 2);
    // A full down, up, double-click, up sequence, sent 40 pixels into row 1, as the list view
    // would receive it from a real double click.
    SendMessageW(queue, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(queue, WM_LBUTTONUP, 0, at);
    SendMessageW(queue, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    SendMessageW(queue, WM_LBUTTONUP, 0, at);
    ASSERT_TRUE(closer.Found());
    // b.txt is the second row, so Previous is enabled in its details.
    EXPECT_TRUE(previousEnabled);
  }

  // The algorithm button opens the list; ticking nothing leaves nothing to calculate.
  SendMessageW(form, WM_COMMAND, MAKEWPARAM(MainFormIds::IdHashes, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(form, MainFormIds::IdHashes)));
  const HWND dropDown = FindWindowW(L"TQuorvexHashList", nullptr);
  ASSERT_NE(dropDown, nullptr);
  EXPECT_TRUE(IsWindowVisible(dropDown));
  // Select none goes straight through to the main window: the button text changes, Calculate is
  // disabled, and the settings hold an empty selection.
  SendMessageW(dropDown, WM_COMMAND, HashListIds::IdSelectNone, 0);
  EXPECT_EQ(TextOf(GetDlgItem(form, MainFormIds::IdHashes)), L"No hash algorithms selected");
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(form, MainFormIds::IdCalculate)));
  EXPECT_TRUE(Settings()->SelectedHashes().Empty());
  SendMessageW(dropDown, WM_COMMAND, HashListIds::IdSelectAll, 0);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(form, MainFormIds::IdCalculate)));
  Settings()->SetSelectedHashes(before);
  Settings()->SetAutoStartCalc(autoStart);
  CloseMainForm(form);
  // The drop-down is owned by the main window, so closing the main window destroys it too.
  EXPECT_FALSE(IsWindow(dropDown)) << "it goes with its owner";
}

// A right-to-left language mirrors both; digests and the path still read left to right.
TEST_F(ToolDialogs, DetailsAndAlgorithmListMirrorInARightToLeftLanguage) {
  // The Hebrew texts come from the test data folder. FreeTranslationManager at the end brings back
  // the built-in texts.
  TNlsManager& manager = CreateTranslationManager(QV_TEST_DATA_DIR "/locale");
  ASSERT_TRUE(manager.SelectLocale("he-IL"));
  ASSERT_TRUE(manager.OpenLngFile(TranslatedProgramFile));
  {
    TNxFileHashList list;
    TNxFileHashInfo* info = nullptr;
    list.Add("C:\\data\\abc.txt", "C:\\data\\abc.txt", 3, pthDos, info, 0, 0);
    info->SetComparisonDigest(DigestOf(hshMd5, "abc"));
    info->SetDigest(DigestOf(hshMd5, "abc"));
    info->SetDigest(DigestOf(hshSha256, "abc"));
    TFileDetailsForm details;
    details.SetFileInfo(info);
    const HWND window = details.Create(Owner);
    // The dialog is mirrored, but the path field is not, so the path reads left to right.
    EXPECT_TRUE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYOUTRTL);
    EXPECT_FALSE(GetWindowLongW(GetDlgItem(window, IdPath), GWL_EXSTYLE) & WS_EX_LAYOUTRTL);
    SaveWindowShot(window, "file-details-rtl");
    ShowWindow(window, SW_HIDE);
    THashListForm hashList(Owner);
    hashList.SetHashes({hshSha256});
    RECT button{500, 120, 640, 148};
    hashList.ShowBelow(button);
    EXPECT_TRUE(GetWindowLongW(hashList.Handle(), GWL_EXSTYLE) & WS_EX_LAYOUTRTL);
    RECT r;
    GetWindowRect(hashList.Handle(), &r);
    // In right-to-left layout the list lines up its right edge with the button's right edge, 640,
    // instead of its left edge.
    EXPECT_EQ(r.right, 640) << "under the button, on its reading side";
    SaveWindowShot(hashList.Handle(), "hash-list-rtl");
  }
  FreeTranslationManager();
}

}  // namespace
