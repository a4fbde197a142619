/*
 * Builds the About dialog on TDialogBase: an icon and a title above a tab control whose two pages
 * are child windows holding the information controls and the licence memo. OnInit creates and
 * fills every control once, and OnLayout only moves them, so hidden controls keep their places.
 * WM_NOTIFY from the tabs switches pages, and from either link it opens a web address.
 * FindLicenseFile is called both when the memo is filled and again when Save is pressed, and the
 * Licence tab exists only when the memo received text.
 */
#include "wndAboutForm.h"

#include <commctrl.h>
#include <shellapi.h>
#include <shobjidl.h>
#include <uxtheme.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "uCommonUtils.h"
#include "uDialogBase.h"
#include "uDialogParts.h"
#include "uPortableMode.h"
#include "uProductInfo.h"
#include "uShellDialogs.h"
#include "uShellLaunch.h"
#include "uTranslation.h"
#include "uTextIds.h"
#include "uWin32Ui.h"
#include "uWinOwners.h"
#include "uWindowsVersion.h"

using namespace AboutFormIds;

namespace {

constexpr char LicenseFileName[] = "license.txt";

// The error_code overload reports failures as false instead of throwing.
bool FileExists(const std::string& AName) {
  std::error_code error;
  return std::filesystem::is_regular_file(std::filesystem::path(Utf8ToWide(AName)), error);
}

// The licence as the memo shows it: UTF-8 (a byte-order mark is skipped), lines ended
// by CR LF.
std::wstring LicenseText(const std::string& AFile) {
  // Binary mode stops the stream from translating line endings. A file that cannot be opened reads
  // as empty text.
  std::ifstream in(std::filesystem::path(Utf8ToWide(AFile)), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
  std::wstring text;
  // Every CR is dropped and every LF becomes CR LF. So "a\r\nb\nc" and "a\nb\nc" both become
  // "a\r\nb\r\nc", the ending a multiline edit shows as line breaks.
  for (wchar_t c : Utf8ToWide(bytes)) {
    if (c == L'\r') continue;
    if (c == L'\n') text += L'\r';
    text += c;
  }
  return text;
}

std::wstring Formatted(int AId, const TNlsArgs& AArgs) {
  return Utf8ToWide(NlsManager().GetFormattedString(AId, AArgs));
}

// PageCount sizes both FPages and the captions, and the enumerators index both.
enum TPage : int { pgInformation, pgLicense, PageCount };

class TQuorvexAboutForm final : public TDialogBase {
 public:
  TQuorvexAboutForm() : TDialogBase(0, 0, 0, {.Style = FixedDialogStyle, .ClientWidth = 445, .ClientHeight = 323}) {}
  ~TQuorvexAboutForm() override {
    // Only an icon loaded without LR_SHARED is destroyed.
    if (FIcon && FOwnIcon) DestroyIcon(FIcon);
  }

 protected:
  void OnInit() override;
  void OnLayout(int AWidth, int AHeight) override;
  void OnCommand(int AId, int ACode, HWND) override {
    if (AId == IdSaveLicense && ACode == BN_CLICKED) SaveLicense();
  }
  bool OnMessage(UINT AMsg, WPARAM AWParam, LPARAM ALParam, LRESULT& AResult) override;
  SIZE OnFirstSize(SIZE ASize) override;

 private:
  HWND Add(TPage APage, const wchar_t* AClass, int AId, DWORD AStyle, DWORD AExStyle = 0) {
    return CreateControl(FPages[APage], AClass, AId, WS_VISIBLE | AStyle, FFont.get(), AExStyle);
  }
  // Most controls live on the pages, so each page is searched first. The dialog itself is searched
  // last, for the icon, title and tabs. The result is null when nothing has the id.
  HWND Item(int AId) const {
    for (HWND page : FPages)
      if (const HWND control = page ? GetDlgItem(page, AId) : nullptr) return control;
    return GetDlgItem(FWindow, AId);
  }
  void ShowPage(int APage);
  void OnLink(const NMLINK& ALink);
  void SaveLicense();

  TGdiObject<HFONT> FTitleFont, FLicenseFont;
  HICON FIcon = nullptr;
  bool FOwnIcon = false;  // a shared system icon is not destroyed
  std::array<HWND, PageCount> FPages{};
  bool FHasLicensePage = false;
  bool FShowsTranslation = false;
  bool FShowsBuildDate = false;
};

bool TQuorvexAboutForm::OnMessage(UINT AMsg, WPARAM AWParam, LPARAM ALParam, LRESULT& AResult) {
  switch (AMsg) {
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(ALParam);
      // The tab control reports the new selection, and ShowPage brings the tab selection and the
      // visible page into line with it.
      if (header->idFrom == IdTabs && header->code == TCN_SELCHANGE)
        ShowPage(TabCtrl_GetCurSel(header->hwndFrom));
      else if ((header->code == NM_CLICK || header->code == NM_RETURN) &&
               (header->idFrom == IdWebsite || header->idFrom == IdReportBug))
        OnLink(*reinterpret_cast<const NMLINK*>(ALParam));
      return true;
    }
    // A white window, as an About window is.
    case WM_CTLCOLORDLG: AResult = reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH)); return true;
    // Static texts draw on white, like the dialog's background.
    case WM_CTLCOLORSTATIC:
      SetBkColor(reinterpret_cast<HDC>(AWParam), RGB(255, 255, 255));
      AResult = reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
      return true;
    case WM_QV_PAGECOLOR:
      // The licence reads as a document; the rest keeps its page's texture.
      if (reinterpret_cast<HWND>(ALParam) != Item(IdLicenseText)) return false;
      SetBkColor(reinterpret_cast<HDC>(AWParam), GetSysColor(COLOR_WINDOW));
      AResult = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
      return true;
    default: return false;
  }
}

void TQuorvexAboutForm::OnInit() {
  FTitleFont.reset(CreateUiFont(L"Segoe UI", 13, true, FDpi));
  // Without Calibri, FLicenseFont stays empty and the memo keeps the font Add gave it.
  if (FontInstalled(L"Calibri")) FLicenseFont.reset(CreateUiFont(L"Calibri", 11, false, FDpi));
  TNlsManager& texts = NlsManager();
  SetWindowTextW(FWindow, Formatted(StrAboutCaption, {std::string(ProductName)}).c_str());

  const HWND icon = CreateControl(FWindow, L"STATIC", IdIcon, WS_VISIBLE | SS_ICON | SS_REALSIZEIMAGE, nullptr);
  FIcon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, S(48), S(48), 0));
  // An icon from LoadImageW without LR_SHARED belongs to the dialog, and FOwnIcon records that.
  FOwnIcon = FIcon != nullptr;
  // The fallback is loaded with LR_SHARED, and FOwnIcon stays false, so the destructor leaves it
  // alone.
  if (!FIcon) FIcon = static_cast<HICON>(LoadImageW(nullptr, MAKEINTRESOURCEW(32512), IMAGE_ICON, S(48), S(48), LR_SHARED));
  SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(FIcon), 0);
  CreateControl(FWindow, L"STATIC", IdAppName, WS_VISIBLE | SS_LEFT | SS_NOPREFIX, FTitleFont.get(), 0,
                Utf8ToWide(ApplicationTitle() + " " + std::string(ProductVersion)));

  const HWND tabs = Control(WC_TABCONTROLW, IdTabs, WS_TABSTOP | WS_CLIPSIBLINGS);
  // The pages are created after the tab control, as its siblings under the dialog.
  for (HWND& window : FPages) window = CreateTabPage(FWindow);

  // Information
  Add(pgInformation, WC_LINK, IdWebsite, WS_TABSTOP);
  // Both links carry the same href; OnLink tells them apart by control id.
  SetWindowTextW(Item(IdWebsite), (L"<a href=\"openLink\">" + UiText(StrVisitWebsite) + L"</a>").c_str());
  Add(pgInformation, WC_LINK, IdReportBug, WS_TABSTOP);
  SetWindowTextW(Item(IdReportBug), (L"<a href=\"openLink\">" + UiText(StrReportBug) + L"</a>").c_str());
  Add(pgInformation, L"STATIC", IdFileVersion, SS_LEFT | SS_NOPREFIX);
  SetWindowTextW(Item(IdFileVersion), Formatted(StrFileVersion, {std::string(ProductFileVersion)}).c_str());
  Add(pgInformation, L"STATIC", IdBuildDate, SS_LEFT | SS_NOPREFIX);
  const std::uint32_t built = ReadBuildTimestamp(ProgramPath());
  // A timestamp of zero means none was read, so the line is hidden rather than shown empty.
  FShowsBuildDate = built != 0;
  if (FShowsBuildDate) SetWindowTextW(Item(IdBuildDate), Formatted(StrBuildTime, {WideToUtf8(FormatUnixTime(built))}).c_str());
  ShowWindow(Item(IdBuildDate), FShowsBuildDate ? SW_SHOWNA : SW_HIDE);

  Add(pgInformation, L"BUTTON", IdTranslationGroup, BS_GROUPBOX);
  for (int id : {IdTranslationAuthor, IdLocale, IdLocaleId, IdLanguageName, IdNativeName})
    Add(pgInformation, L"STATIC", id, SS_LEFT | SS_NOPREFIX);
  const INlsLanguageInfo& language = texts.SelectedLanguage();
  // The built-in English is no translation: it has no author or file to tell about.
  FShowsTranslation = language != nullptr && language != texts.BuiltInLanguage();
  // The built-in language still fills these texts, but FShowsTranslation keeps them hidden.
  if (language) {
    wchar_t hex[16];
    // The locale id in at least four hex digits, shown beside its decimal form; for example, 1033
    // gives "0x0409".
    swprintf(hex, 16, L"0x%04X", static_cast<unsigned>(language->GetLocaleID()));
    SetWindowTextW(Item(IdTranslationGroup), UiText(StrTranslation).c_str());
    SetWindowTextW(Item(IdTranslationAuthor), Formatted(StrAuthor, {language->GetAuthor()}).c_str());
    SetWindowTextW(Item(IdLocale), Formatted(StrLocale, {language->GetLocaleName()}).c_str());
    SetWindowTextW(Item(IdLocaleId),
                   Formatted(StrLocaleId, {std::to_string(language->GetLocaleID()), WideToUtf8(hex)}).c_str());
    SetWindowTextW(Item(IdLanguageName), Formatted(StrName, {language->GetLangName()}).c_str());
    SetWindowTextW(Item(IdNativeName), Formatted(StrNativeName, {language->GetNativeName()}).c_str());
  }
  // The group box and its lines are shown or hidden together, so the box never appears without its
  // lines.
  for (int id : {IdTranslationGroup, IdTranslationAuthor, IdLocale, IdLocaleId, IdLanguageName, IdNativeName})
    ShowWindow(Item(id), FShowsTranslation ? SW_SHOWNA : SW_HIDE);

  // Licence
  const HWND license = Add(pgLicense, WC_EDITW, IdLicenseText, WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL);
  // FALSE skips the redraw, since the page has not been shown yet.
  if (FLicenseFont) SendMessageW(license, WM_SETFONT, reinterpret_cast<WPARAM>(FLicenseFont.get()), FALSE);
  Add(pgLicense, L"BUTTON", IdSaveLicense, BS_PUSHBUTTON | WS_TABSTOP);
  SetWindowTextW(Item(IdSaveLicense), UiText(StrSave).c_str());
  const std::string licenseFile = FindLicenseFile();
  if (!licenseFile.empty()) SetWindowTextW(license, LicenseText(licenseFile).c_str());
  EnableWindow(Item(IdSaveLicense), !licenseFile.empty());
  // The tab depends on the memo's text, not on the file. A licence file that exists but is empty
  // gives no Licence tab, while Save stays enabled.
  FHasLicensePage = GetWindowTextLengthW(license) > 0;

  const std::wstring captions[PageCount] = {UiText(StrInformation), UiText(StrLicense)};
  // Without a licence only the first caption is inserted, so any tab index passed to ShowPage is
  // still a valid TPage.
  for (int i = 0; i < (FHasLicensePage ? 2 : 1); ++i) {
    TCITEMW tab{};
    tab.mask = TCIF_TEXT;
    tab.pszText = const_cast<wchar_t*>(captions[i].c_str());
    TabCtrl_InsertItem(tabs, i, &tab);
  }
  // Placed at the bottom of the Z order so that its sibling pages draw over its client area;
  // WS_CLIPSIBLINGS keeps the tabs from painting over them.
  SetWindowPos(tabs, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

  ShowPage(pgInformation);
  SetFirstFocus(tabs);
}

SIZE TQuorvexAboutForm::OnFirstSize(SIZE ASize) {
  // Narrower than the links want: widened where the screen allows.
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  // Uses the owner's monitor when there is an owner, otherwise the dialog's own.
  GetMonitorInfoW(MonitorFromWindow(FOwner ? FOwner : FWindow, MONITOR_DEFAULTTONEAREST), &monitor);
  // A dialog narrower than S(540) is widened to S(540) when the work area is at least that wide;
  // on a narrower work area it keeps its width.
  if (ASize.cx < S(540) && monitor.rcWork.right - monitor.rcWork.left >= S(540)) ASize.cx = S(540);
  return ASize;
}

void TQuorvexAboutForm::ShowPage(int APage) {
  TabCtrl_SetCurSel(Item(IdTabs), APage);
  // Hidden pages keep their controls and positions. SW_SHOWNA shows a page without activating it.
  for (int i = 0; i < PageCount; ++i) ShowWindow(FPages[static_cast<std::size_t>(i)], i == APage ? SW_SHOWNA : SW_HIDE);
}

void TQuorvexAboutForm::OnLayout(int AWidth, int AHeight) {
  MoveWindow(Item(IdIcon), S(12), S(12), S(48), S(48), TRUE);
  MoveWindow(Item(IdAppName), S(72), S(20), AWidth - S(84), S(32), TRUE);
  const HWND tabs = Item(IdTabs);
  MoveWindow(tabs, S(8), S(72), AWidth - S(16), AHeight - S(80), TRUE);
  RECT page{};
  // PlaceTabPages fills page with the pages' rectangle. The sizes below use its coordinates,
  // because the controls are children of the pages.
  PlaceTabPages(tabs, FPages.data(), FPages.size(), page);
  const int width = page.right - page.left, height = page.bottom - page.top;
  const int left = S(8), w = width - S(16), row = S(20);

  // "Report bug" keeps to the right with the margin "Visit website" has on the left.
  const int website = TextWidth(Item(IdWebsite), UiText(StrVisitWebsite)) + S(4);
  const int report = TextWidth(Item(IdReportBug), UiText(StrReportBug)) + S(4);
  MoveWindow(Item(IdWebsite), left, S(8), website, row, TRUE);
  MoveWindow(Item(IdReportBug), width - left - report, S(8), report, row, TRUE);
  int y = S(36);
  MoveWindow(Item(IdFileVersion), left, y, w, row, TRUE);
  MoveWindow(Item(IdBuildDate), left, y += row, w, row, TRUE);
  y += row + S(10);
  // The box holds the five lines laid out below it: S(20) above the first line, five rows, and
  // S(4) left at the bottom.
  MoveWindow(Item(IdTranslationGroup), left, y, w, S(24) + 5 * row, TRUE);
  y += S(20);
  for (int id : {IdTranslationAuthor, IdLocale, IdLocaleId, IdLanguageName, IdNativeName}) {
    MoveWindow(Item(id), left + S(12), y, w - S(24), row, TRUE);
    y += row;
  }

  // The memo runs from S(8) down to height - S(41), which leaves S(8) above the Save button; the
  // button ends S(8) from the bottom.
  MoveWindow(Item(IdLicenseText), left, S(8), w, height - S(49), TRUE);
  MoveWindow(Item(IdSaveLicense), width - left - S(80), height - S(33), S(80), S(25), TRUE);
}

void TQuorvexAboutForm::OnLink(const NMLINK& ALink) {
  // The link's own name, letter case included.
  if (std::wstring(ALink.item.szUrl) != L"openLink") return;
  // The website link opens the product's web address and the other link opens the support address,
  // both through the shell.
  OpenWithShell(FWindow, ALink.hdr.idFrom == IdWebsite ? std::string(ProductWebAddress) : std::string(ProductSupportAddress));
}

void TQuorvexAboutForm::SaveLicense() {
  // The file is looked up again, because it may have gone since the memo was filled; if so,
  // nothing happens.
  const std::string license = FindLicenseFile();
  if (license.empty()) return;
  SHFILEINFOW info{};
  std::wstring typeName = L"*.txt";
  // With SHGFI_USEFILEATTRIBUTES only the name is consulted, not the file itself. An empty type
  // name keeps "*.txt" as the filter's label.
  if (SHGetFileInfoW(Utf8ToWide(license).c_str(), FILE_ATTRIBUTE_NORMAL, &info, sizeof(info),
                     SHGFI_TYPENAME | SHGFI_USEFILEATTRIBUTES) &&
      info.szTypeName[0] != 0)
    typeName = info.szTypeName;
  TFileSaveRequest request{.Title = UiText(StrSaveAs), .Types = {{typeName, L"*.txt"}}, .FileName = L"license.txt"};
  const std::optional<std::string> chosen = ShowFileSaveDialog(FWindow, request);
  // nullopt means the dialog could not be shown. An empty name, checked next, means the user
  // cancelled.
  if (!chosen) {
    ShowErrorBox(FWindow, UiText(StrSaveDialogNotOpened));
    return;
  }
  if (chosen->empty()) return;
  const std::wstring target = Utf8ToWide(*chosen);
  const std::wstring source = Utf8ToWide(license);
  // Saving onto the licence file itself, compared without regard to letter case, is skipped as
  // already done.
  if (CompareStringOrdinal(target.c_str(), -1, source.c_str(), -1, TRUE) == CSTR_EQUAL) return;
  // FALSE lets an existing target be overwritten.
  if (!CopyFileW(source.c_str(), target.c_str(), FALSE)) {
    const DWORD error = GetLastError();
    wchar_t* message = nullptr;
    // FormatMessageW allocates the message, which is freed with LocalFree below. When there is no
    // message, the program's own text is shown instead.
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   error, 0, reinterpret_cast<LPWSTR>(&message), 0, nullptr);
    ShowErrorBox(FWindow, target + L"\r\n\r\n" + (message ? std::wstring(message) : UiText(StrFileNotWritten)));
    if (message) LocalFree(message);
  }
}

}  // namespace

std::string FindLicenseFile() {
  std::string path;
  // The selected language's resource folder is tried first. A path it gives for a file that is not
  // there falls through to the program folder.
  if (NlsManager().GetResourcePath(LicenseFileName, path) && FileExists(path)) return path;
  path = ProgramFolder() + LicenseFileName;
  return FileExists(path) ? path : std::string();
}

void ShowAboutForm(HWND AOwner) {
  // Modal: the form lives on the stack until ShowModal returns.
  TQuorvexAboutForm form;
  form.ShowModal(AOwner);
}

// The form is handed to CreateOwned as a unique_ptr and lives on after this call.
HWND CreateAboutForm(HWND AOwner) { return TDialogBase::CreateOwned(std::make_unique<TQuorvexAboutForm>(), AOwner); }
