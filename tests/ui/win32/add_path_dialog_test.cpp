// The add-path dialog driven by messages and its drop target, and the main window's
// Add path: a folder is listed, a file queued, Shift at the command replaces the queue.

#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <filesystem>

#include "TempFiles.h"
#include "TestDataObject.h"
#include "ToolDialogSupport.h"
#include "WindowShot.h"
#include "uMainMenu.h"
#include "uSettingsStore.h"
#include "wndAddPathForm.h"
#include "wndMainForm.h"

using namespace AddPathIds;

namespace {

TEST_F(ToolDialogs, AddPathAnswersWithThePathAndTheBlock) {
  TAddPathForm form;
  const HWND window = form.Create(Owner);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(TextOf(window), L"Add path");
  const HWND path = GetDlgItem(window, IdPath), offset = GetDlgItem(window, IdOffset);
  const HWND length = GetDlgItem(window, IdLength), block = GetDlgItem(window, IdBlock);
  // The entire file is chosen at first, so the block fields start disabled, with offset 0.
  EXPECT_EQ(SendMessageW(GetDlgItem(window, IdEntireFile), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_FALSE(IsWindowEnabled(offset));
  EXPECT_EQ(TextOf(offset), L"0");
  // Choosing the block enables both the offset and length fields.
  SendMessageW(block, BM_CLICK, 0, 0);
  EXPECT_TRUE(IsWindowEnabled(offset));
  EXPECT_TRUE(IsWindowEnabled(length));

  // Bad numbers are refused in place: the dialog stays, the field has the focus.
  SetWindowTextW(path, L" C:\\data\\big.iso");
  SetWindowTextW(offset, L"");
  SendMessageW(window, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(IsWindow(window));
  EXPECT_EQ(GetFocus(), offset);
  EXPECT_EQ(TextOf(GetDlgItem(window, IdError)), L"'' is not a valid number.");
  // 5000000000 exceeds 32 bits and is accepted later as the offset. Changing the text alone clears
  // the error.
  SetWindowTextW(offset, L"5000000000");
  EXPECT_EQ(TextOf(GetDlgItem(window, IdError)), L"") << "typing clears the reason";
  // 2^63 is one past the largest signed 64-bit value, so it is refused.
  SetWindowTextW(length, L"9223372036854775808");
  SendMessageW(window, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(IsWindow(window));
  EXPECT_EQ(GetFocus(), length);
  EXPECT_EQ(TextOf(GetDlgItem(window, IdError)), L"'9223372036854775808' is not a valid number.");
  SaveWindowShot(window, "add-path-bad-number");

  // The arrows step past 32 bits.
  SetWindowTextW(length, L"4294967295");
  NMUPDOWN step{};
  // An up-down step of +1 from 4294967295 (2^32 − 1) gives 4294967296, which needs more than 32
  // bits.
  step.hdr = {GetDlgItem(window, IdLengthUpDown), static_cast<UINT_PTR>(IdLengthUpDown), UDN_DELTAPOS};
  step.iDelta = 1;
  SendMessageW(window, WM_NOTIFY, IdLengthUpDown, reinterpret_cast<LPARAM>(&step));
  EXPECT_EQ(TextOf(length), L"4294967296");

  // The same OK now succeeds, because every field holds a valid number.
  SendMessageW(window, WM_COMMAND, IDOK, 0);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(form.Result(), IDOK);
  EXPECT_EQ(form.GetPath(), " C:\\data\\big.iso") << "as typed";
  EXPECT_EQ(form.GetOffset(), 5000000000LL);
  EXPECT_EQ(form.GetLength(), 4294967296LL);
}

TEST_F(ToolDialogs, AddPathRefusesABlankPathAndTakesACopiedOneWithoutItsQuotes) {
  TAddPathForm form;
  const HWND window = form.Create(Owner);
  ASSERT_NE(window, nullptr);
  const HWND path = GetDlgItem(window, IdPath);
  SetWindowTextW(path, L"   ");
  SendMessageW(window, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(IsWindow(window)) << "a blank path is refused in place";
  EXPECT_EQ(GetFocus(), path);
  EXPECT_EQ(TextOf(GetDlgItem(window, IdError)), L"Enter the path of a file or folder.");
  // The surrounding quotes are stripped, but the inner space stays part of the path.
  SetWindowTextW(path, L"\"C:\\My Files\\big.iso\"");  // as "Copy as path" gives it
  SendMessageW(window, WM_COMMAND, IDOK, 0);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(form.GetPath(), "C:\\My Files\\big.iso");
}

TEST_F(ToolDialogs, AddPathTakesOneDroppedFileAndTheEntireFile) {
  TAddPathForm form;
  const HWND window = form.Create(Owner);
  ASSERT_NE(form.PathDropTarget(), nullptr);
  // Two files are refused during the drag, so the effect is DROPEFFECT_NONE. Release drops the
  // factory's reference.
  TTestDataObject* two = TTestDataObject::Files({L"C:\\a.txt", L"C:\\b.txt"});
  EXPECT_EQ(DragEffect(form.PathDropTarget(), two), static_cast<DWORD>(DROPEFFECT_NONE));
  two->Release();
  TTestDataObject* one = TTestDataObject::Files({L"C:\\data\\one.txt"});
  // A single file is accepted as a link, and its name fills the path field.
  EXPECT_EQ(DropOn(form.PathDropTarget(), one), static_cast<DWORD>(DROPEFFECT_LINK));
  one->Release();
  EXPECT_EQ(TextOf(GetDlgItem(window, IdPath)), L"C:\\data\\one.txt");
  SaveWindowShot(window, "add-path");
  // Block values typed but the entire file chosen: they are not used.
  SendMessageW(GetDlgItem(window, IdBlock), BM_CLICK, 0, 0);
  SetWindowTextW(GetDlgItem(window, IdOffset), L"junk");
  SendMessageW(GetDlgItem(window, IdEntireFile), BM_CLICK, 0, 0);
  SendMessageW(window, WM_COMMAND, IDOK, 0);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(form.GetPath(), "C:\\data\\one.txt");
  EXPECT_EQ(form.GetOffset(), 0);
  EXPECT_EQ(form.GetLength(), 0);
}

// Fills the dialog from the watcher's thread and presses Add.
std::function<void(HWND)> Answer(std::wstring APath, bool ABlock = false, std::wstring AOffset = L"0",
                                 std::wstring ALength = L"0") {
  // Runs on the watcher's thread. Each SendMessageW there waits until the modal dialog's loop
  // handles it. OK is posted rather than sent, so the watcher does not wait for the dialog to
  // close.
  return [=](HWND ADialog) {
    SendMessageW(GetDlgItem(ADialog, IdPath), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(APath.c_str()));
    if (ABlock) {
      SendMessageW(GetDlgItem(ADialog, IdBlock), BM_CLICK, 0, 0);
      SendMessageW(GetDlgItem(ADialog, IdOffset), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(AOffset.c_str()));
      SendMessageW(GetDlgItem(ADialog, IdLength), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(ALength.c_str()));
    }
    PostMessageW(ADialog, WM_COMMAND, IDOK, 0);
  };
}

// SetKeyboardState changes the calling thread's key state, and the high bit 0x80 marks a key as
// down. The other 255 entries stay as they were.
void SetShift(bool ADown) {
  BYTE keys[256];
  GetKeyboardState(keys);
  keys[VK_SHIFT] = ADown ? 0x80 : 0;
  SetKeyboardState(keys);
}

TEST_F(ToolDialogs, MainWindowAddsThePath) {
  TTempFiles files;
  const std::string a = files.Write("a.txt", PatternBytes(100));
  std::filesystem::create_directories(TTempFiles::FromUtf8(files.Path("sub")));
  const std::string b = files.Write("sub/b.txt", PatternBytes(200));
  files.Write("sub/c.txt", PatternBytes(300));
  ASSERT_TRUE(ShowMainForm(SW_SHOWNORMAL, "Quorvex.exe"));
  const HWND form = FindWindowW(L"TQuorvexMainForm", nullptr);
  ASSERT_NE(form, nullptr);
  const HWND list = GetDlgItem(form, MainFormIds::IdList);
  const WPARAM addPath = static_cast<WPARAM>(MenuCommandId(cmdAddPath));
  {
    // File a is added with a block at offset 10, length 20, giving one entry.
    TDialogCloser closer(L"Add path", Answer(TTempFiles::FromUtf8(a).wstring(), true, L"10", L"20"));
    SendMessageW(form, WM_COMMAND, addPath, 0);
    EXPECT_TRUE(closer.Found());
  }
  EXPECT_EQ(ListView_GetItemCount(list), 1);
  {
    // A folder is listed, with or without a block chosen.
    TDialogCloser closer(L"Add path", Answer(TTempFiles::FromUtf8(files.Path("sub")).wstring(), true, L"1", L"1"));
    SendMessageW(form, WM_COMMAND, addPath, 0);
    EXPECT_TRUE(closer.Found());
  }
  // The count is polled while messages are pumped, since it may reach 3 only after further
  // messages are handled.
  EXPECT_TRUE(WaitUntil([&] { return ListView_GetItemCount(list) == 3; }, PumpMessagesStep))
      << ListView_GetItemCount(list) << " queued";
  {
    // Shift held as the command is chosen: the file replaces the queue.
    TDialogCloser closer(L"Add path", Answer(TTempFiles::FromUtf8(b).wstring()));
    // Shift is down only around the synchronous SendMessageW, and is released before the next
    // command.
    SetShift(true);
    SendMessageW(form, WM_COMMAND, addPath, 0);
    SetShift(false);
    EXPECT_TRUE(closer.Found());
  }
  EXPECT_EQ(ListView_GetItemCount(list), 1);
  {
    // With no action, the watcher posts Cancel, and the list keeps its single entry.
    TDialogCloser closer(L"Add path");  // cancelled: nothing changes
    SendMessageW(form, WM_COMMAND, addPath, 0);
    EXPECT_TRUE(closer.Found());
  }
  EXPECT_EQ(ListView_GetItemCount(list), 1);
  CloseMainForm(form);
}

}  // namespace
