// The text hashing and compare dialogs, created for real in this process and driven by
// messages and through their drop targets; the main window's menu opens them.

#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "NxLib.CmdLineSwitches.h"
#include "TestDataObject.h"
#include "ToolDialogSupport.h"
#include "WindowShot.h"
#include "uMainMenu.h"
#include "uWideText.h"
#include "uSettingsStore.h"
#include "uTranslation.h"
#include "wndCompareDigestForm.h"
#include "wndHashStringForm.h"
#include "wndMainForm.h"

namespace {

// The upper-case hexadecimal MD5 and SHA-256 digests expected for the text "abc".
constexpr const char* Md5Abc = "900150983CD24FB0D6963F7D28E17F72";
constexpr const char* Sha256Abc = "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";

// CB_GETLBTEXT takes no buffer size, so every item read here must be shorter than 128 characters.
// The longest one read is "UTF-32 (Little Endian)".
std::wstring ComboText(HWND ACombo, int AIndex) {
  wchar_t text[128] = {};
  SendMessageW(ACombo, CB_GETLBTEXT, static_cast<WPARAM>(AIndex), reinterpret_cast<LPARAM>(text));
  return text;
}

// Writes each byte as two upper-case digits; the 4-byte buffer holds the two digits and the NUL.
// For example, 0x0A becomes "0A".
std::string Hex(const TNxBytes& ABytes) {
  std::string text;
  char byte[4];
  for (std::uint8_t b : ABytes) {
    std::snprintf(byte, sizeof byte, "%02X", b);
    text += byte;
  }
  return text;
}

// Windows' own converters for the two code pages it alone defines here.
TEST(HashStringEncodings, AsciiAndUtf7AreWindowsConversions) {
  EXPECT_EQ(Hex(StringEncodingBytes(u"Hi Mom -\u263A-!", seUTF7)), "4869204D6F6D202D2B4A6A6F2D2D2B4143452D");
  EXPECT_EQ(Hex(StringEncodingBytes(u"1+1", seUTF7)), "312B2D31");
  EXPECT_EQ(Hex(StringEncodingBytes(u"Gr\u00FC\u00DFe \u20AC", seASCII)), "4772753F65203F");  // "Gru?e ?": best fit where there is one
  EXPECT_EQ(Hex(StringEncodingBytes(u"abc", seASCII)), "616263");
}

TEST_F(ToolDialogs, HashStringHashesTheTextAndDropsStaleResults) {
  // The settings are read-only, so the text-hash selection changed below stays in memory only. It
  // is cleared at both ends of the test.
  ASSERT_TRUE(IsReadOnly());
  Settings()->SetSelectedTextHashes({});
  const TNxHashes queueHashes = Settings()->SelectedHashes();
  THashStringForm form;
  std::string comparedTitle;
  INxDigestList compared;
  // The compare handler captures nothing, so it reaches the test's locals through these static
  // pointers.
  static std::string* titleSink = nullptr;
  static INxDigestList* digestSink = nullptr;
  titleSink = &comparedTitle;
  digestSink = &compared;
  form.OnCompare = [](HWND, const std::string& ATitle, const INxDigestList& ADigests) {
    *titleSink = ATitle;
    *digestSink = ADigests;
  };
  const HWND window = form.Create(Owner);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(TextOf(window), L"Hash Text String");
  RECT r;
  GetWindowRect(window, &r);
  EXPECT_GE(r.right - r.left, 488);
  const HWND text = GetDlgItem(window, HashStringIds::IdText), encoding = GetDlgItem(window, HashStringIds::IdEncoding);
  const HWND hashes = GetDlgItem(window, HashStringIds::IdHashes), output = GetDlgItem(window, HashStringIds::IdOutput);
  const HWND compare = GetDlgItem(window, HashStringIds::IdCompare);
  // Seven encodings are listed, from ASCII at index 0 to UTF-32 little endian at index 6. The
  // dialog starts on UTF-8, at index 2.
  ASSERT_EQ(SendMessageW(encoding, CB_GETCOUNT, 0, 0), 7);
  EXPECT_EQ(ComboText(encoding, 0), L"ASCII");
  EXPECT_EQ(ComboText(encoding, 6), L"UTF-32 (Little Endian)");
  EXPECT_EQ(SendMessageW(encoding, CB_GETCURSEL, 0, 0), 2) << "UTF-8 at start";
  EXPECT_EQ(ListView_GetItemCount(hashes), 10);
  // Compare stays disabled until a result exists to compare.
  EXPECT_FALSE(IsWindowEnabled(compare));

  SetWindowTextW(text, L"abc");
  // Ticking writes SelectedTextHashes at once. The queue's SelectedHashes is a separate setting
  // and does not change.
  ListView_SetCheckState(hashes, 1, TRUE);  // MD5
  ListView_SetCheckState(hashes, 5, TRUE);  // SHA-256
  EXPECT_EQ(Settings()->SelectedTextHashes(), (TNxHashes{hshMd5, hshSha256}));
  EXPECT_EQ(Settings()->SelectedHashes(), queueHashes) << "the queue's choice is its own";
  SendMessageW(window, WM_COMMAND, HashStringIds::IdCalculate, 0);
  // One "Name: digest" line per ticked algorithm, each ended by CR LF, with MD5 before SHA-256.
  EXPECT_EQ(TextOf(output), L"MD5: " + Utf8ToWide(Md5Abc) + L"\r\nSHA-256: " + Utf8ToWide(Sha256Abc) + L"\r\n");
  EXPECT_TRUE(IsWindowEnabled(compare));
  SaveWindowShot(window, "hash-text-string");

  // Compare hands over the text as the title, together with the two digests just computed.
  SendMessageW(window, WM_COMMAND, HashStringIds::IdCompare, 0);
  EXPECT_EQ(comparedTitle, "abc");
  ASSERT_TRUE(compared);
  EXPECT_EQ(compared->Count(), 2);

  // Any change leaves nothing stale to compare.
  SendMessageW(encoding, CB_SETCURSEL, 4, 0);
  // CB_SETCURSEL does not send CBN_SELCHANGE, so the notification is sent by hand. The encoding
  // change clears the output and disables Compare.
  SendMessageW(window, WM_COMMAND, MAKEWPARAM(HashStringIds::IdEncoding, CBN_SELCHANGE), reinterpret_cast<LPARAM>(encoding));
  EXPECT_EQ(TextOf(output), L"");
  EXPECT_FALSE(IsWindowEnabled(compare));
  SendMessageW(window, WM_COMMAND, HashStringIds::IdCalculate, 0);
  // Index 4 is UTF-16 little endian, so this digest differs from the UTF-8 one above.
  EXPECT_NE(TextOf(output).find(L"CE1473CF80C6B3FDA8E3DFC006ADC315"), std::wstring::npos) << "UTF-16 (Little Endian)";
  // Editing the text and unticking an algorithm each clear the output and disable Compare.
  SetWindowTextW(text, L"abcd");
  EXPECT_EQ(TextOf(output), L"");
  EXPECT_FALSE(IsWindowEnabled(compare));
  SendMessageW(window, WM_COMMAND, HashStringIds::IdCalculate, 0);
  ListView_SetCheckState(hashes, 5, FALSE);
  EXPECT_EQ(TextOf(output), L"");
  EXPECT_FALSE(IsWindowEnabled(compare));

  // A long text is hashed whole.
  const std::wstring longText(40000, L'x');
  // The model holds all 40000 characters, not a truncated copy.
  SetWindowTextW(text, longText.c_str());
  EXPECT_EQ(form.Model().Text().size(), 40000u);

  // Dropped text replaces the content.
  ASSERT_NE(form.TextDropTarget(), nullptr);
  // A text drop replaces the field's content. A file-list drag is refused even before a drop.
  TTestDataObject* dropped = TTestDataObject::Text(L"dropped text");
  EXPECT_NE(DropOn(form.TextDropTarget(), dropped), static_cast<DWORD>(DROPEFFECT_NONE));
  dropped->Release();
  EXPECT_EQ(TextOf(text), L"dropped text");
  TTestDataObject* files = TTestDataObject::Files({L"C:\\a.txt"});
  EXPECT_EQ(DragEffect(form.TextDropTarget(), files), static_cast<DWORD>(DROPEFFECT_NONE));
  files->Release();

  // Cancel destroys the window and records IDCANCEL as the result.
  SendMessageW(window, WM_COMMAND, IDCANCEL, 0);  // Esc
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(form.Result(), IDCANCEL);
  Settings()->SetSelectedTextHashes({});
}

// The combo box lists the record's digests in the order they were added, followed by "Other". The
// computed field starts on the first digest, MD5, and is read-only.
TEST_F(ToolDialogs, CompareDigestsEvaluatesWhileTyping) {
  INxDigestList digests = CreateDigestList();
  digests->Add(hshMd5, Md5Abc, dotHexUpperCase);
  digests->Add(hshSha256, Sha256Abc, dotHexUpperCase);
  const TNxFileHashInfo info("C:\\data\\abc.txt", "C:\\data\\abc.txt", pthDos, 3, 0, 0, digests);
  TCompareDigestForm form;
  form.SetFileHashInfo(&info);
  const HWND window = form.Create(Owner);
  ASSERT_NE(window, nullptr);
  using namespace CompareDigestIds;
  const HWND combo = GetDlgItem(window, IdHash), computed = GetDlgItem(window, IdComputed);
  const HWND digest = GetDlgItem(window, IdDigest), status = GetDlgItem(window, IdStatus);
  EXPECT_EQ(TextOf(window), L"Compare Digests");
  EXPECT_EQ(TextOf(GetDlgItem(window, IdFile)), L"C:\\data\\abc.txt");
  ASSERT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(ComboText(combo, 0), L"MD5");
  EXPECT_EQ(ComboText(combo, 1), L"SHA-256");
  EXPECT_EQ(ComboText(combo, 2), L"Other");
  EXPECT_EQ(TextOf(computed), Utf8ToWide(Md5Abc));
  EXPECT_TRUE(GetWindowLongW(computed, GWL_STYLE) & ES_READONLY);
  EXPECT_EQ(TextOf(status), L"Type digest(s) for comparison");

  // Typed in lower case: upper-cased, the caret where the typing left it.
  SetWindowTextW(digest, L"900150983cd24fb0d6963f7d28e17f7");
  // The text has 31 digits and the caret is at 5. Inserting "a" gives 32 digits with the caret at
  // 6, and the whole field is upper-cased without moving the caret. The inserted digit makes the
  // value differ from the MD5.
  SendMessageW(digest, EM_SETSEL, 5, 5);
  SendMessageW(digest, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"a"));
  DWORD start = 0, end = 0;
  SendMessageW(digest, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 6u);
  EXPECT_EQ(end, 6u);
  EXPECT_EQ(TextOf(digest), L"90015A0983CD24FB0D6963F7D28E17F7");
  EXPECT_EQ(TextOf(status), L"Digests do not match.");
  EXPECT_EQ(form.ComparisonResult(), devNotEqual);
  SaveWindowShot(window, "compare-digests-mismatch");
  // A trailing blank is ignored when comparing, so this matches.
  SetWindowTextW(digest, L"900150983cd24fb0d6963f7d28e17f72 ");  // a blank copied along
  EXPECT_EQ(TextOf(status), L"Digests match.");
  EXPECT_EQ(form.ComparisonResult(), devEqual);
  SaveWindowShot(window, "compare-digests-match");

  // Drops: hexadecimal digits only, blanks around them dropped; never on the read-only field.
  TTestDataObject* padded = TTestDataObject::Text(L"  " + Utf8ToWide(Sha256Abc) + L"\r\n");
  EXPECT_EQ(DragEffect(form.ComputedDropTarget(), padded), static_cast<DWORD>(DROPEFFECT_NONE));
  EXPECT_NE(DropOn(form.DigestDropTarget(), padded), static_cast<DWORD>(DROPEFFECT_NONE));
  padded->Release();
  EXPECT_EQ(TextOf(digest), Utf8ToWide(Sha256Abc));
  EXPECT_EQ(form.ComparisonResult(), devNotEqual) << "against the MD5";
  SendMessageW(combo, CB_SETCURSEL, 1, 0);
  SendMessageW(window, WM_COMMAND, MAKEWPARAM(IdHash, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
  EXPECT_EQ(form.ComparisonResult(), devEqual);
  // A hyphen is not a hexadecimal digit, so both the drag and the drop are refused and the field
  // keeps its text.
  TTestDataObject* hyphen = TTestDataObject::Text(L"9001-5098");
  EXPECT_EQ(DragEffect(form.DigestDropTarget(), hyphen), static_cast<DWORD>(DROPEFFECT_NONE));
  EXPECT_EQ(DropOn(form.DigestDropTarget(), hyphen), static_cast<DWORD>(DROPEFFECT_NONE));
  hyphen->Release();
  EXPECT_EQ(TextOf(digest), Utf8ToWide(Sha256Abc));

  // "Other": the computed field is the user's, and letter case does not count.
  SendMessageW(combo, CB_SETCURSEL, 2, 0);
  // "Other" clears the computed field and makes it editable, and the result is undefined while it
  // is empty. The lower-case drop then matches the upper-case digest typed earlier.
  SendMessageW(window, WM_COMMAND, MAKEWPARAM(IdHash, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
  EXPECT_EQ(TextOf(computed), L"");
  EXPECT_FALSE(GetWindowLongW(computed, GWL_STYLE) & ES_READONLY);
  EXPECT_EQ(form.ComparisonResult(), devUndefined);
  TTestDataObject* lower = TTestDataObject::Text(L"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_NE(DropOn(form.ComputedDropTarget(), lower), static_cast<DWORD>(DROPEFFECT_NONE));
  lower->Release();
  EXPECT_EQ(form.ComparisonResult(), devEqual);
  SendMessageW(window, WM_COMMAND, IDCANCEL, 0);
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(ToolDialogs, CompareDigestsWithNothingAndWithTextResults) {
  TCompareDigestForm empty;
  const HWND window = empty.Create(Owner);
  using namespace CompareDigestIds;
  const HWND combo = GetDlgItem(window, IdHash);
  // With no digests at all, only "Other" is listed and the combo box is disabled.
  EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 1);
  EXPECT_EQ(ComboText(combo, 0), L"Other");
  EXPECT_FALSE(IsWindowEnabled(combo));
  EXPECT_EQ(TextOf(GetDlgItem(window, IdStatus)), L"Type digest(s) for comparison");
  SaveWindowShot(window, "compare-digests-empty");
  SendMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(window));

  INxDigestList digests = CreateDigestList();
  digests->Add(hshMd5, Md5Abc, dotHexUpperCase);
  TCompareDigestForm text;
  // For text results, the title given with the digests appears in the file field. The leading
  // blank in the typed digest is ignored.
  text.SetDigestList("abc", digests);
  const HWND textWindow = text.Create(Owner);
  EXPECT_EQ(TextOf(GetDlgItem(textWindow, IdFile)), L"abc");
  EXPECT_EQ(TextOf(GetDlgItem(textWindow, IdComputed)), Utf8ToWide(Md5Abc));
  SetWindowTextW(GetDlgItem(textWindow, IdDigest), L" 900150983CD24FB0D6963F7D28E17F72");
  EXPECT_EQ(text.ComparisonResult(), devEqual);
  SendMessageW(textWindow, WM_COMMAND, IDCANCEL, 0);
}

TEST_F(ToolDialogs, MainWindowMenuOpensThem) {
  ASSERT_TRUE(ShowMainForm(SW_SHOWNORMAL, "Quorvex.exe"));
  const HWND form = FindWindowW(L"TQuorvexMainForm", nullptr);
  ASSERT_NE(form, nullptr);
  const HMENU bar = GetMenu(form);
  const int hashText = MenuCommandId(cmdHashText), compare = MenuCommandId(cmdCompareDigests);
  // GetMenuState returns −1 for a command that is not in the menu, so both commands must be
  // present.
  EXPECT_NE(GetMenuState(bar, static_cast<UINT>(hashText), MF_BYCOMMAND), static_cast<UINT>(-1));
  EXPECT_NE(GetMenuState(bar, static_cast<UINT>(compare), MF_BYCOMMAND), static_cast<UINT>(-1));
  {
    // The closer finds the dialog by its title and closes it, so the menu command's SendMessage
    // can return.
    TDialogCloser closer(L"Hash Text String");
    SendMessageW(form, WM_COMMAND, static_cast<WPARAM>(hashText), 0);  // returns when the dialog closed
    EXPECT_TRUE(closer.Found());
  }
  {
    TDialogCloser closer(L"Compare Digests");
    SendMessageW(form, WM_COMMAND, static_cast<WPARAM>(compare), 0);
    EXPECT_TRUE(closer.Found());
  }
  EXPECT_TRUE(IsWindowEnabled(form)) << "the owner has its input back";
  SendMessageW(form, WM_CLOSE, 0, 0);
  MSG msg;
  // Pumps the remaining messages after the close and stops at WM_QUIT, which this loop removes
  // from the queue.
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) break;
    DispatchMessageW(&msg);
  }
}

}  // namespace

namespace {

// A right-to-left language mirrors the dialogs.
TEST_F(ToolDialogs, MirrorInARightToLeftLanguage) {
  TNlsManager& manager = CreateTranslationManager(QV_TEST_DATA_DIR "/locale");
  ASSERT_TRUE(manager.SelectLocale("he-IL"));
  ASSERT_TRUE(manager.OpenLngFile(TranslatedProgramFile));
  // Two text algorithms are ticked so the text dialog has rows to show. The compare dialog is
  // built from the same model's digest list.
  Settings()->SetSelectedTextHashes({hshMd5, hshSha1});
  {
    THashStringForm hashString;
    hashString.SetTextString(L"abc");
    const HWND window = hashString.Create(Owner);
    EXPECT_TRUE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYOUTRTL);
    SaveWindowShot(window, "hash-text-string-rtl");
    ShowWindow(window, SW_HIDE);
    TCompareDigestForm compare;
    compare.SetDigestList("abc", hashString.Model().Digests());
    const HWND compareWindow = compare.Create(Owner);
    EXPECT_TRUE(GetWindowLongW(compareWindow, GWL_EXSTYLE) & WS_EX_LAYOUTRTL);
    SaveWindowShot(compareWindow, "compare-digests-rtl");
  }
  Settings()->SetSelectedTextHashes({});
  FreeTranslationManager();  // the next use takes the built-in texts again
}

}  // namespace
