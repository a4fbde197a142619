// The busy window over a real owner: it holds the owner's input while it shows, turns
// Cancel, Esc and closing into one cancel, and gives the input back when it goes.

#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include "win32/WindowText.h"
#include "wndCustomBusyForm.h"

namespace {

TEST(BusyForm, HoldsItsOwnerAndCancelsOnce) {
  const HWND owner = CreateWindowExW(0, WC_STATICW, L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 600, 400,
                                     nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(owner, nullptr);
  HWND window = nullptr;
  int cancels = 0;
  {
    TCustomBusyForm busy(owner, L"Quorvex");
    window = busy.Handle();
    ASSERT_NE(window, nullptr);
    busy.OnCancel = [&] { ++cancels; };
    busy.SetMessage(L"Reading folder content...", true, true);
    busy.SetStatus(L"12 files to add.");
    busy.Show();
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_FALSE(IsWindowEnabled(owner)) << "the owner takes no input meanwhile";
    EXPECT_EQ(TextOf(window), L"Quorvex");
    EXPECT_NE(FindWindowExW(window, nullptr, L"TNxCircularProgress", nullptr), nullptr);
    const HWND cancel = GetDlgItem(window, IDCANCEL);
    EXPECT_EQ(TextOf(cancel), L"&Cancel");

    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(IsWindow(window)) << "the work ends the window, not the close";
    EXPECT_FALSE(IsWindowEnabled(cancel));
    SendMessageW(cancel, WM_KEYDOWN, VK_ESCAPE, 0);
    SendMessageW(window, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(cancels, 1) << "one cancel until the work has ended";
  }
  EXPECT_FALSE(IsWindow(window));
  EXPECT_TRUE(IsWindowEnabled(owner));
  DestroyWindow(owner);
}

// Shown while a modal dialog of the owner is up (a timer fires inside the dialog's loop):
// the owner stays disabled when the busy window goes, or it would take input, even close
// itself, under the dialog.
TEST(BusyForm, AnOwnerDisabledBeforeStaysDisabled) {
  const HWND owner = CreateWindowExW(0, WC_STATICW, L"owner", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
  EnableWindow(owner, FALSE);
  {
    TCustomBusyForm busy(owner, L"Quorvex");
    busy.Show();
    EXPECT_FALSE(busy.HoldsOwner());
  }
  EXPECT_FALSE(IsWindowEnabled(owner));
  {
    EnableWindow(owner, TRUE);
    TCustomBusyForm busy(owner, L"Quorvex");
    busy.Show();
    busy.Show();
    EXPECT_TRUE(busy.HoldsOwner()) << "shown twice, still the one that disabled it";
  }
  EXPECT_TRUE(IsWindowEnabled(owner));
  DestroyWindow(owner);
}

TEST(BusyForm, EscapeOnCancelCancels) {
  const HWND owner = CreateWindowExW(0, WC_STATICW, L"owner", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
  int cancels = 0;
  {
    TCustomBusyForm busy(owner, L"Quorvex");
    busy.OnCancel = [&] { ++cancels; };
    busy.SetMessage(L"Working", false, true);
    busy.Show();
    SendMessageW(GetDlgItem(busy.Handle(), IDCANCEL), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(cancels, 1);
  }
  {
    // Without cancelling allowed the button does nothing.
    TCustomBusyForm busy(owner, L"Quorvex");
    busy.OnCancel = [&] { ++cancels; };
    busy.SetMessage(L"Working", true, false);
    busy.Show();
    SendMessageW(busy.Handle(), WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(cancels, 1);
  }
  DestroyWindow(owner);
}

}  // namespace
