// The receiving side of single-window mode, in this process: the main window queues what
// another start hands it by WM_COPYDATA, leaves that start's own switches (HASH, LANG)
// alone, comes back from the taskbar, and refuses a malformed record; with the mode off a
// start hands nothing over.

#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <filesystem>
#include <string>
#include <vector>

#include "NxLib.CmdLineSwitches.h"
#include "TempFiles.h"
#include "WaitUntil.h"
#include "uHandOver.h"
#include "uInstanceHandOver.h"
#include "uSettings.h"
#include "uSettingsStore.h"
#include "uTranslation.h"
#include "win32/WindowText.h"
#include "wndMainForm.h"
#include "wndMainFormIds.h"

namespace {

// Wraps raw bytes in a COPYDATASTRUCT with dwData 0 and sends WM_COPYDATA synchronously, so the
// window's reply comes back as the result. TRUE means the record was accepted and FALSE means it
// was refused. The const_cast is needed because the structure's data pointer is not const.
LRESULT SendRecord(HWND AForm, const void* AData, DWORD ASize) {
  COPYDATASTRUCT record{0, ASize, const_cast<void*>(AData)};
  return SendMessageW(AForm, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record));
}

// Encodes a whole command line with EncodeHandOverData, as another start would, before sending it.
LRESULT SendLine(HWND AForm, const std::string& ALine) {
  const std::vector<std::uint8_t> data = EncodeHandOverData(ALine);
  return SendRecord(AForm, data.data(), static_cast<DWORD>(data.size()));
}

// Read-only settings: the window never writes the user's settings file.
class HandOverWindow : public testing::Test {
 protected:
  // Every test runs with a /READONLY argument list, and the destructor passes nullptr to restore
  // the normal source.
  HandOverWindow() {
    SetArgumentsSource([] { return std::vector<std::string>{"ui_window_tests", "/READONLY"}; });
  }
  ~HandOverWindow() override { SetArgumentsSource(nullptr); }

  // Closing posts WM_QUIT. The wait pumps messages until that WM_QUIT can be removed, so it does
  // not stay queued.
  static void Close(HWND AForm) {
    SendMessageW(AForm, WM_CLOSE, 0, 0);
    MSG msg;
    EXPECT_TRUE(WaitUntil([&] { return PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0; },
                          PumpMessagesStep));
  }
};

TEST_F(HandOverWindow, QueuesTheFilesRestoresTheWindowAndIgnoresTheStartSwitches) {
  TTempFiles files;
  const std::string a = files.Write("a.txt", PatternBytes(10));
  ASSERT_TRUE(ShowMainForm(SW_SHOWNORMAL, "Quorvex.exe"));
  const HWND form = FindWindowW(MainFormClassName, nullptr);
  ASSERT_NE(form, nullptr);
  const HWND list = GetDlgItem(form, MainFormIds::IdList);
  const TNxHashes hashes = Settings()->SelectedHashes();
  // If the current selection were already MD5 alone, the /HASH switch would leave the settings
  // unchanged whether or not it was obeyed, and the check below would prove nothing.
  ASSERT_NE(hashes, TNxHashes{hshMd5}) << "the switch below must ask for a change";
  // The window is minimised first so the test can see that a hand-over restores it.
  ShowWindow(form, SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(form));

  EXPECT_EQ(SendLine(form, "Quorvex.exe /HASH=MD5 \"" + a + "\""), TRUE);
  EXPECT_TRUE(WaitUntil([&] { return ListView_GetItemCount(list) == 1; }, PumpMessagesStep));
  EXPECT_FALSE(IsIconic(form)) << "a minimised window comes back";
  EXPECT_EQ(Settings()->SelectedHashes(), hashes) << "HASH belongs to the start that gave it";
  Close(form);
}

TEST_F(HandOverWindow, TheStartsLanguageStaysWithThatStart) {
  TTempFiles files;
  const std::string a = files.Write("a.txt", PatternBytes(10));
  std::filesystem::create_directories(TTempFiles::FromUtf8(files.Path("de-DE")));
  files.Write("de-DE/language.info", "\xEF\xBB\xBFLanguageName=German\nNativeName=Deutsch\n");
  files.Write("de-DE/Quorvex.exe.lng", "\xEF\xBB\xBF" "101=&Datei\n");
  // The translation manager is built over a temporary folder that holds a German locale. TRestore
  // frees it when the scope ends, including after a failed ASSERT.
  TNlsManager& texts = CreateTranslationManager(files.Root() + "\\");
  struct TRestore {
    ~TRestore() { FreeTranslationManager(); }  // the next use makes it anew over the program's folder
  } restore;
  // The language the line asks for can be chosen: obeying it would change the window.
  ASSERT_TRUE(texts.SelectLocale("de-DE"));
  // Selecting de-DE first proves that the line's language could be chosen. Selecting en after it
  // makes English the active language that must survive the hand-over.
  ASSERT_TRUE(texts.SelectLocale("en"));
  texts.OpenLngFile(TranslatedProgramFile);
  ASSERT_TRUE(texts.SelectedLanguage());
  const std::string english = texts.SelectedLanguage()->GetLocaleName();
  ASSERT_NE(english, "de-DE");
  ASSERT_TRUE(ShowMainForm(SW_SHOWNORMAL, "Quorvex.exe"));
  const HWND form = FindWindowW(MainFormClassName, nullptr);
  ASSERT_NE(form, nullptr);
  const HWND list = GetDlgItem(form, MainFormIds::IdList);
  ASSERT_EQ(MenuText(GetMenu(form), 0), L"&File");

  EXPECT_EQ(SendLine(form, "Quorvex.exe /LANG:de-DE \"" + a + "\""), TRUE);
  EXPECT_TRUE(WaitUntil([&] { return ListView_GetItemCount(list) == 1; }, PumpMessagesStep));
  // Pending work is delivered before the checks, so a delayed language change would already have
  // happened.
  DeliverPending();
  ASSERT_TRUE(texts.SelectedLanguage());
  EXPECT_EQ(texts.SelectedLanguage()->GetLocaleName(), english) << "LANG belongs to the start that gave it";
  EXPECT_EQ(MenuText(GetMenu(form), 0), L"&File");
  Close(form);
}

TEST_F(HandOverWindow, AMalformedRecordIsRefusedAndChangesNothing) {
  TTempFiles files;
  const std::string a = files.Write("a.txt", PatternBytes(10));
  ASSERT_TRUE(ShowMainForm(SW_SHOWNORMAL, "Quorvex.exe"));
  const HWND form = FindWindowW(MainFormClassName, nullptr);
  ASSERT_NE(form, nullptr);
  const HWND list = GetDlgItem(form, MainFormIds::IdList);

  const std::wstring line = TTempFiles::FromUtf8(a).wstring();
  // Four records are refused, and none of them queues a file: text with no terminating NUL, an odd
  // byte count, no data at all, and an encoded empty line.
  EXPECT_EQ(SendRecord(form, line.data(), static_cast<DWORD>(line.size() * sizeof(wchar_t))), FALSE)
      << "no terminating NUL";
  EXPECT_EQ(SendRecord(form, line.c_str(), static_cast<DWORD>(line.size() * sizeof(wchar_t) + 1)), FALSE)
      << "an odd size";
  EXPECT_EQ(SendRecord(form, nullptr, 0), FALSE);
  EXPECT_EQ(SendLine(form, ""), FALSE) << "an empty line would run the window's own line again";
  DeliverPending();
  EXPECT_EQ(ListView_GetItemCount(list), 0);
  Close(form);
}

TEST_F(HandOverWindow, WithSingleWindowModeOffAStartHandsNothingOver) {
  ASSERT_TRUE(ShowMainForm(SW_SHOWNORMAL, "Quorvex.exe"));
  const HWND form = FindWindowW(MainFormClassName, nullptr);
  ASSERT_NE(form, nullptr);
  const bool wasOn = Settings()->SingleWindow();
  Settings()->SetSingleWindow(true);
  // With the mode on, the start finds this window and hands its line over. With the mode off, it
  // returns false so the start opens its own window. The earlier setting is restored afterwards.
  EXPECT_TRUE(HandOverToRunningInstance()) << "the running window takes the line";
  Settings()->SetSingleWindow(false);
  EXPECT_FALSE(HandOverToRunningInstance()) << "the start must open its own window";
  Settings()->SetSingleWindow(wasOn);
  DeliverPending();
  Close(form);
}

}  // namespace
