/*
 * Runs the preferences dialog: a tab control with four pages, each page a child window lying over
 * the tabs. Controls are created on their page by Add and found again by Item, which searches the
 * pages first and the dialog last. TPreferencesModel holds the values. LoadOptions copies them
 * into the controls, check boxes and list choices write back at once, and the recent-list size and
 * API key are written when their edits lose focus or the dialog is cancelled. FInit is set while
 * code fills controls, so the handlers do not take the filled values for user changes. The
 * system-integration buttons follow TIntegrationFacts and the TIntegrationLook derived from them;
 * each integration action reads the facts again once it has gone ahead.
 */
#include "wndPreferencesForm.h"

#include <commctrl.h>
#include <uxtheme.h>
#include <windowsx.h>

#include <array>
#include <memory>
#include <vector>

#include "NxLib.BusyCursor.h"
#include "NxLib.Registry.h"
#include "NxLib.PathNames.h"
#include "uCommonUtils.h"
#include "uContextMenuRegistration.h"
#include "uDialogBase.h"
#include "uDialogParts.h"
#include "uFileTypes.h"
#include "uSettingsStore.h"
#include "uShellLaunch.h"
#include "uSystemIntegration.h"
#include "uTextIds.h"
#include "uTranslation.h"
#include "uWin32Ui.h"
#include "uWinOwners.h"
#include "uWindowsFacts.h"
#include "wndSystemIntegration.h"

using namespace PreferencesFormIds;

namespace {

// Opened by the "linkVT" link on the VirusTotal page; see OnMessage.
constexpr char VirusTotalHomePage[] = "https://www.virustotal.com/";
// Opened by the "linkHispasec" link on the VirusTotal page.
constexpr char VirusTotalOwnerPage[] = "https://about.google/";

// The order matches the tabs inserted in OnInit and the captions in ApplyTranslation; PageCount
// sizes FPageWindows.
enum TPage : int { pgBasics, pgLanguage, pgVirusTotal, pgAdvanced, PageCount };

// Ties a check box's control id to its preference in the model, its caption's text id and the page
// it lives on.
struct TCheckControl {
  int Id;
  TPreferenceCheck Check;
  int Text;
  TPage Page;
};
// One row per check box: OnInit creates them from this table, LoadOptions fills them,
// ApplyTranslation captions them and OnCommand routes their clicks. Layout still places each one
// by its id.
constexpr std::array<TCheckControl, PreferenceCheckCount> CheckControls = {{
    {IdStartCalc, pcAutoStartCalc, StrStartCalc, pgBasics},
    {IdFolderRecursion, pcUseFolderRecursion, StrFolderRecursion, pgBasics},
    {IdShowLanguageMenu, pcShowLanguageMenuItem, StrShowInMenuBar, pgLanguage},
    {IdVTUseHttps, pcVirusTotalUseHttps, StrUseHttps, pgVirusTotal},
    {IdVTConfirmUpload, pcVirusTotalConfirmUpload, StrAskBeforeUpload, pgVirusTotal},
    {IdSingleWindow, pcSingleWindow, StrSingleWindow, pgAdvanced},
    {IdUnresolvedPaths, pcIgnorePathNotExist, StrUnresolvedPaths, pgAdvanced},
    {IdTrackProgress, pcTrackQueueProgress, StrTrackProgress, pgAdvanced},
    {IdAutoSelect, pcAutoSelectFilesOnCompletion, StrAutoSelect, pgAdvanced},
}};

// A function-local static that stays empty until SetIntegrationFactsSource fills it; while it is
// empty, ReadIntegrationFacts reads the live system.
TIntegrationFactsFunc& FactsSource() {
  static TIntegrationFactsFunc source;
  return source;
}

// For example, a class registered for the current user maps to rscCurrentUser, and one that is not
// registered maps to rscNone whatever APerUser says.
TRegistrationScope ScopeOf(bool ARegistered, bool APerUser) {
  if (!ARegistered) return rscNone;
  return APerUser ? rscCurrentUser : rscAllUsers;
}

class TPreferencesForm final : public TDialogBase {
 public:
  // FOptions is declared before FModel, so it is already constructed when FModel reads
  // OverrideReadOnly from it.
  explicit TPreferencesForm(TPreferencesFormOptions AOptions)
      : TDialogBase(0, 497, 346, {.ClientWidth = 481, .ClientHeight = 307}),
        FOptions(std::move(AOptions)),
        FModel(FOptions.OverrideReadOnly) {}

 protected:
  void OnInit() override;
  void OnLayout(int, int) override { Layout(); }
  void OnCommand(int AId, int ACode, HWND) override;
  void ShowHttpsWarning();
  bool OnMessage(UINT AMsg, WPARAM AWParam, LPARAM ALParam, LRESULT& AResult) override;
  // "Close", Esc and the close box.
  void OnCancel() override;

 private:
  HWND Add(TPage APage, const wchar_t* AClass, int AId, DWORD AStyle, DWORD AExStyle = 0);
  // Page windows that do not exist yet are skipped; the tabs and Close sit on the dialog itself,
  // hence the last lookup. An id used on two pages would resolve to the first of them.
  HWND Item(int AId) const {
    for (HWND page : FPageWindows)
      if (const HWND control = page ? GetDlgItem(page, AId) : nullptr) return control;
    return GetDlgItem(FWindow, AId);
  }
  void Layout();
  void ShowPage(int APage);
  void LoadOptions();
  void FillLanguageList();
  void UpdateIntegrationButtons();
  void ApplyIntegrationLook();
  void ApplyTranslation();
  void UpdateDigestPreview();
  void OnCheckClicked(const TCheckControl& ACheck);
  void OnAssociate();
  void OnRemoveIntegration();
  void OnShellContextMenu();
  void OnLanguageListClick();
  void LanguageChanged();
  void CommitRecentSize();
  void CommitApiKey();

  TPreferencesFormOptions FOptions;
  TPreferencesModel FModel;
  bool FInit = false;
  bool FClosing = false;  // what the fields hold was taken; their last focus changes count no more
  TGdiObject<HFONT> FSampleFont;
  std::array<HWND, PageCount> FPageWindows{};
  TIntegrationFacts FFacts;
  TIntegrationLook FLook;
  TLanguageList FLanguages;
};

bool TPreferencesForm::OnMessage(UINT AMsg, WPARAM AWParam, LPARAM ALParam, LRESULT& AResult) {
  switch (AMsg) {
    // Every WM_NOTIFY is reported as handled. Tab changes switch the page, and link ids are
    // compared ordinally and without case.
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(ALParam);
      if (header->idFrom == IdTabs && header->code == TCN_SELCHANGE) {
        ShowPage(TabCtrl_GetCurSel(header->hwndFrom));
      } else if ((header->code == NM_CLICK || header->code == NM_RETURN) &&
                 (header->idFrom == IdVTDescription || header->idFrom == IdVTAbout)) {
        const std::wstring link = reinterpret_cast<const NMLINK*>(ALParam)->item.szUrl;
        if (CompareStringOrdinal(link.c_str(), -1, L"linkVT", -1, TRUE) == CSTR_EQUAL)
          OpenWithShell(FWindow, VirusTotalHomePage);
        else if (CompareStringOrdinal(link.c_str(), -1, L"linkHispasec", -1, TRUE) == CSTR_EQUAL)
          OpenWithShell(FWindow, VirusTotalOwnerPage);
      }
      return true;
    }
    // The grey auto-language note draws with a transparent background and a null brush; every
    // other control gets false and the default colours.
    case WM_QV_PAGECOLOR:
      // The grey note lets its page's texture show through.
      if (reinterpret_cast<HWND>(ALParam) == Item(IdAutoLanguageNote)) {
        const auto dc = reinterpret_cast<HDC>(AWParam);
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        SetBkMode(dc, TRANSPARENT);
        AResult = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        return true;
      }
      return false;
    default:
      return false;
  }
}

// WS_VISIBLE is always added: whether a control shows is decided by its page window, which
// ShowPage hides and shows.
HWND TPreferencesForm::Add(TPage APage, const wchar_t* AClass, int AId, DWORD AStyle, DWORD AExStyle) {
  return CreateControl(FPageWindows[APage], AClass, AId, AStyle | WS_VISIBLE, FFont.get(), AExStyle);
}

void TPreferencesForm::OnInit() {
  // The digest sample gets Consolas only when that font is installed; otherwise it keeps the
  // dialog's font (see the WM_SETFONT below).
  if (FontInstalled(L"Consolas")) FSampleFont.reset(CreateUiFont(L"Consolas", 9, false, FDpi));

  const HWND tabs = Control(WC_TABCONTROLW, IdTabs, WS_TABSTOP | WS_CLIPSIBLINGS);
  for (HWND& window : FPageWindows) window = CreateTabPage(FWindow);
  TCITEMW tab{};
  tab.mask = TCIF_TEXT;
  tab.pszText = const_cast<wchar_t*>(L"");
  // The tabs start without captions; ApplyTranslation writes them.
  for (int i = 0; i < PageCount; ++i) TabCtrl_InsertItem(tabs, i, &tab);

  for (const TCheckControl& check : CheckControls) Add(check.Page, L"BUTTON", check.Id, BS_AUTOCHECKBOX | WS_TABSTOP);
  Add(pgBasics, L"BUTTON", IdIntegrationGroup, BS_GROUPBOX);
  Add(pgBasics, L"BUTTON", IdAssociate, BS_PUSHBUTTON | WS_TABSTOP);
  Add(pgBasics, L"BUTTON", IdRemoveIntegration, BS_PUSHBUTTON | WS_TABSTOP);
  // Created disabled; ApplyIntegrationLook sets its real state.
  Add(pgBasics, L"BUTTON", IdShellContextMenu, BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED);
  Add(pgBasics, L"BUTTON", IdUserOnly, BS_AUTOCHECKBOX | WS_TABSTOP);

  Add(pgLanguage, L"BUTTON", IdAutoLanguage, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP);
  Add(pgLanguage, L"STATIC", IdAutoLanguageNote, SS_LEFT | SS_NOPREFIX);
  Add(pgLanguage, L"BUTTON", IdSelectLanguage, BS_AUTORADIOBUTTON);
  Add(pgLanguage, WC_LISTBOXW, IdLanguages, LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP | WS_DISABLED | WS_GROUP,
      WS_EX_CLIENTEDGE);
  // A starting state only; FillLanguageList sets both radio buttons from the saved language.
  Button_SetCheck(Item(IdAutoLanguage), BST_CHECKED);

  Add(pgVirusTotal, WC_LINK, IdVTDescription, WS_TABSTOP);
  Add(pgVirusTotal, L"STATIC", IdVTKeyLabel, SS_LEFT | SS_CENTERIMAGE);
  Add(pgVirusTotal, WC_EDITW, IdVTKey, ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE);
  Add(pgVirusTotal, L"STATIC", IdVTHttpsWarning, SS_LEFT | SS_NOPREFIX);
  Add(pgVirusTotal, WC_LINK, IdVTAbout, WS_TABSTOP);

  Add(pgAdvanced, L"STATIC", IdRecentLabel, SS_LEFT | SS_CENTERIMAGE);
  Add(pgAdvanced, WC_EDITW, IdRecentSize, ES_NUMBER | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE);
  Add(pgAdvanced, L"STATIC", IdDigestLabel, SS_LEFT | SS_CENTERIMAGE);
  const HWND digests = Add(pgAdvanced, WC_COMBOBOXW, IdDigestOutput, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP);
  // The two empty entries hold the positions of the hexadecimal choices, whose translated captions
  // ApplyTranslation puts in. The list order is the digest output index.
  for (const wchar_t* text : {L"", L"", L"Base32", L"Base64"})
    SendMessageW(digests, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  const HWND sample = Add(pgAdvanced, L"STATIC", IdDigestSample, SS_LEFT | SS_NOPREFIX);
  if (FSampleFont) SendMessageW(sample, WM_SETFONT, reinterpret_cast<WPARAM>(FSampleFont.get()), FALSE);

  Control(L"BUTTON", IdClose, BS_PUSHBUTTON | WS_TABSTOP);
  // The pages lie over the tab control, which draws below them.
  SetWindowPos(tabs, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // In portable mode the integration group and its buttons stay hidden.
  const bool integration = !IsPortable();
  for (int id : {IdIntegrationGroup, IdAssociate, IdRemoveIntegration})
    ShowWindow(Item(id), integration ? SW_SHOWNA : SW_HIDE);

  // UpdateIntegrationButtons runs before ApplyTranslation, which captions the context-menu button
  // from FLook. ApplyTranslation ends with Layout, because several widths are measured from the
  // captions.
  LoadOptions();
  FillLanguageList();
  UpdateIntegrationButtons();
  ApplyTranslation();
  ShowPage(pgBasics);
  SetFirstFocus(tabs);
}

// Also selects the tab, so OnInit can open a page without a tab notification.
void TPreferencesForm::ShowPage(int APage) {
  TabCtrl_SetCurSel(Item(IdTabs), APage);
  for (int page = 0; page < PageCount; ++page)
    ShowWindow(FPageWindows[static_cast<std::size_t>(page)], page == APage ? SW_SHOWNA : SW_HIDE);
}

void TPreferencesForm::Layout() {
  const HWND tabs = Item(IdTabs);
  // Returns while the tab control does not exist yet.
  if (!tabs) return;
  RECT client{};
  GetClientRect(FWindow, &client);
  const auto s = [this](int AValue) { return S(AValue); };
  const int width = client.right, height = client.bottom;
  const int buttonHeight = s(25);
  // Close sits in the bottom right corner with 8-unit margins; at a scale of 1, a 481-wide client
  // puts it at x = 481 - 8 - 80 = 393.
  MoveWindow(Item(IdClose), width - s(8) - s(80), height - s(8) - buttonHeight, s(80), buttonHeight, TRUE);
  MoveWindow(tabs, s(8), s(8), width - s(16), height - s(24) - buttonHeight, TRUE);
  RECT page{};
  PlaceTabPages(tabs, FPageWindows.data(), FPageWindows.size(), page);
  // Coordinates are relative to the page window: right and bottom are the page's width and height
  // less an 8-unit margin.
  const int left = s(8), top = s(8), right = page.right - page.left - s(8), bottom = page.bottom - page.top - s(8);
  const int w = right - left, line = s(22), row = s(20);
  const auto place = [&](int AId, int AX, int AY, int AWidth, int AHeight) {
    MoveWindow(Item(AId), AX, AY, AWidth, AHeight, TRUE);
  };

  // Basics
  int y = top;
  place(IdStartCalc, left, y, w, row);
  place(IdFolderRecursion, left, y += line, w, row);
  y += line + s(10);
  // The group box grows from 66 to 126 when the context-menu button is shown, to take that button
  // at y+60 and the user-only box at y+94.
  place(IdIntegrationGroup, left, y, w, FLook.ContextMenu.Visible ? s(126) : s(66));
  // The two buttons share the inner width less an 8-unit gap; with innerWidth 400, half is 196,
  // and the second button gets 400 - 196 - 8 = 196.
  const int inner = left + s(12), innerWidth = w - s(24), half = (innerWidth - s(8)) / 2;
  place(IdAssociate, inner, y + s(24), half, s(28));
  place(IdRemoveIntegration, inner + half + s(8), y + s(24), innerWidth - half - s(8), s(28));
  place(IdShellContextMenu, inner, y + s(60), innerWidth, s(28));
  place(IdUserOnly, inner + s(16), y + s(94), innerWidth - s(16), row);

  // Language
  y = top;
  place(IdAutoLanguage, left, y, w, row);
  place(IdAutoLanguageNote, left + s(17), y += row, w - s(17), row);
  place(IdSelectLanguage, left, y += line + s(4), w, row);
  // The show-in-menu box is pinned to the bottom, and the language list fills the space between
  // the radio buttons and it.
  place(IdShowLanguageMenu, left, bottom - row, w, row);
  place(IdLanguages, left + s(17), y + line, w - s(17), bottom - row - s(8) - (y + line));

  // VirusTotal
  y = top;
  place(IdVTDescription, left, y, w, s(64));
  y += s(72);
  // The label is as wide as its current text plus 4, and the edit takes the rest of the line, so
  // Layout must run again after the caption changes.
  const int keyLabel = TextWidth(Item(IdVTKeyLabel), WindowText(Item(IdVTKeyLabel))) + s(4);
  place(IdVTKeyLabel, left, y, keyLabel, s(23));
  place(IdVTKey, left + keyLabel + s(8), y, w - keyLabel - s(8), s(23));
  place(IdVTUseHttps, left, y += s(32), w, row);
  place(IdVTHttpsWarning, left + s(17), y += row, w - s(17), row);
  place(IdVTConfirmUpload, left, y += line, w, row);
  place(IdVTAbout, left, bottom - row, w, row);

  // Advanced: the number and the list follow their labels' lengths.
  y = top;
  for (int id : {IdSingleWindow, IdUnresolvedPaths, IdTrackProgress, IdAutoSelect}) {
    place(id, left, y, w, row);
    y += line;
  }
  y += s(8);
  const int recentLabel = TextWidth(Item(IdRecentLabel), WindowText(Item(IdRecentLabel))) + s(4);
  place(IdRecentLabel, left, y, recentLabel, s(23));
  place(IdRecentSize, left + recentLabel + s(8), y, s(39), s(23));
  y += s(32);
  const int digestLabel = TextWidth(Item(IdDigestLabel), WindowText(Item(IdDigestLabel))) + s(4);
  place(IdDigestLabel, left, y, digestLabel, s(23));
  // For a drop-down combo box the height includes its open list, hence 200.
  place(IdDigestOutput, left + digestLabel + s(8), y, w - digestLabel - s(8), s(200));
  place(IdDigestSample, left, y + s(32), w, row);
}

void TPreferencesForm::LoadOptions() {
  // FInit keeps OnCheckClicked and the other handlers from taking these filled values for user
  // changes.
  FInit = true;
  for (const TCheckControl& check : CheckControls)
    Button_SetCheck(Item(check.Id), FModel.Checked(check.Check) ? BST_CHECKED : BST_UNCHECKED);
  SetWindowTextW(Item(IdVTKey), Utf8ToWide(FModel.VirusTotalApiKey()).c_str());
  SetWindowTextW(Item(IdRecentSize), Utf8ToWide(FModel.RecentListsSizeText()).c_str());
  ComboBox_SetCurSel(Item(IdDigestOutput), FModel.DigestOutputIndex());
  ShowHttpsWarning();
  FInit = false;
}

void TPreferencesForm::FillLanguageList() {
  FInit = true;
  const HWND list = Item(IdLanguages);
  ListBox_ResetContent(list);
  // An empty language setting means the automatic choice, so "Select language" is ticked and the
  // list enabled only when a language is saved.
  FLanguages = BuildLanguageList(NlsManager(), Settings()->Language());
  for (const TLanguageEntry& entry : FLanguages.Entries)
    ListBox_AddString(list, Utf8ToWide(entry.Text).c_str());
  ListBox_SetCurSel(list, FLanguages.Selected);
  const bool chosen = !Settings()->Language().empty();
  Button_SetCheck(Item(IdAutoLanguage), chosen ? BST_UNCHECKED : BST_CHECKED);
  Button_SetCheck(Item(IdSelectLanguage), chosen ? BST_CHECKED : BST_UNCHECKED);
  EnableWindow(list, chosen);
  FInit = false;
}

void TPreferencesForm::UpdateIntegrationButtons() {
  FFacts = ReadIntegrationFacts();
  // The user-only tick goes in as it stands; Layout follows because the group box's height depends
  // on whether the context-menu button is shown.
  FLook = IntegrationLook(FFacts, Button_GetCheck(Item(IdUserOnly)) == BST_CHECKED);
  ApplyIntegrationLook();
  Layout();
}

void TPreferencesForm::ApplyIntegrationLook() {
  const auto apply = [this](int AId, const TButtonLook& ALook) {
    const HWND button = Item(AId);
    EnableWindow(button, ALook.Enabled);
    // Marked buttons show the elevation shield.
    Button_SetElevationRequiredState(button, ALook.Marked);
  };
  apply(IdAssociate, FLook.Associate);
  apply(IdRemoveIntegration, FLook.Remove);
  apply(IdShellContextMenu, FLook.ContextMenu);
  EnableWindow(Item(IdUserOnly), FLook.UserOnly.Enabled);
  Button_SetCheck(Item(IdUserOnly), FLook.UserOnlyTicked ? BST_CHECKED : BST_UNCHECKED);
  SetWindowTextW(Item(IdShellContextMenu), UiText(FLook.ContextMenuCaption).c_str());
  // The context-menu button and the user-only box are shown only outside portable mode and when
  // the look makes the context menu visible.
  const bool shown = !IsPortable() && FLook.ContextMenu.Visible;
  ShowWindow(Item(IdShellContextMenu), shown ? SW_SHOWNA : SW_HIDE);
  ShowWindow(Item(IdUserOnly), shown ? SW_SHOWNA : SW_HIDE);
}

void TPreferencesForm::ApplyTranslation() {
  TNlsManager& texts = NlsManager();
  const LONG_PTR exStyle = GetWindowLongPtrW(FWindow, GWL_EXSTYLE);
  // Only the right-to-left layout bit is swapped for what the language wants; the window is
  // repainted just when the style actually changes.
  const LONG_PTR wanted = (exStyle & ~static_cast<LONG_PTR>(WS_EX_LAYOUTRTL)) | LanguageLayoutStyle();
  if (wanted != exStyle) {
    SetWindowLongPtrW(FWindow, GWL_EXSTYLE, wanted);
    InvalidateRect(FWindow, nullptr, TRUE);
  }
  SetWindowTextW(FWindow, UiText(StrPreferencesCaption).c_str());
  // The VirusTotal page keeps its name in every language.
  const std::wstring pages[PageCount] = {UiText(StrBasics), Utf8ToWide(LanguagePageCaption(texts)), L"VirusTotal",
                                         UiText(StrAdvanced)};
  for (int i = 0; i < PageCount; ++i) {
    TCITEMW tab{};
    tab.mask = TCIF_TEXT;
    tab.pszText = const_cast<wchar_t*>(pages[i].c_str());
    TabCtrl_SetItem(Item(IdTabs), i, &tab);
  }
  for (const TCheckControl& check : CheckControls) SetWindowTextW(Item(check.Id), UiText(check.Text).c_str());
  SetWindowTextW(Item(IdIntegrationGroup), UiText(StrSystemIntegration).c_str());
  SetWindowTextW(Item(IdAssociate), UiText(StrAssociateFileTypes).c_str());
  SetWindowTextW(Item(IdRemoveIntegration), UiText(StrRemoveAssociations).c_str());
  SetWindowTextW(Item(IdShellContextMenu), UiText(FLook.ContextMenuCaption).c_str());
  SetWindowTextW(Item(IdUserOnly), UiText(StrUserOnly).c_str());
  SetWindowTextW(Item(IdAutoLanguage), L"Automatically select language");
  SetWindowTextW(Item(IdAutoLanguageNote), L"Selects the language used by Windows, if available.");
  SetWindowTextW(Item(IdSelectLanguage), L"Select language");
  // The link's id "linkVT" is what OnMessage matches to open the home page.
  SetWindowTextW(Item(IdVTDescription),
                 Utf8ToWide(texts.GetFormattedString(StrVTDescription, {"<a href=\"linkVT\">VirusTotal</a>"})).c_str());
  SetWindowTextW(Item(IdVTKeyLabel), UiText(StrApiKey).c_str());
  SetWindowTextW(Item(IdVTHttpsWarning), UiText(StrKeyInClear).c_str());
  SetWindowTextW(Item(IdVTAbout), Utf8ToWide(texts.GetFormattedString(StrSubsidiary, {"VirusTotal", "Google"})).c_str());
  SetWindowTextW(Item(IdRecentLabel), UiText(StrRecentSize).c_str());
  SetWindowTextW(Item(IdDigestLabel), UiText(StrDigestAs).c_str());
  SetWindowTextW(Item(IdClose), UiText(StrClose).c_str());
  // The two hexadecimal entries are translated; the selection stays.
  const HWND digests = Item(IdDigestOutput);
  // Deleting and reinserting at the same index keeps both entries at positions 0 and 1, so the
  // saved selection still points at the same choice.
  const int selected = ComboBox_GetCurSel(digests);
  for (int i = 0; i < 2; ++i) {
    ComboBox_DeleteString(digests, i);
    ComboBox_InsertString(digests, i, UiText(i == 0 ? StrHexLower : StrHexUpper).c_str());
  }
  ComboBox_SetCurSel(digests, selected);
  Layout();
  UpdateDigestPreview();
}

void TPreferencesForm::UpdateDigestPreview() {
  // The combo box index is cast straight to TNxDigestOutputType, so the entries must keep the
  // enum's order; an empty sample leaves the line blank.
  const std::string digest = DigestSample(static_cast<TNxDigestOutputType>(FModel.DigestOutputIndex()));
  SetWindowTextW(Item(IdDigestSample),
                 digest.empty() ? L"" : Utf8ToWide(NlsManager().GetFormattedString(StrSample, {digest})).c_str());
}

void TPreferencesForm::OnCommand(int AId, int ACode, HWND) {
  // Check boxes are looked up in the table first; only their clicks count.
  for (const TCheckControl& check : CheckControls)
    if (check.Id == AId && ACode == BN_CLICKED) {
      OnCheckClicked(check);
      return;
    }
  switch (AId) {
    case IdAssociate:
      if (ACode == BN_CLICKED) OnAssociate();
      return;
    case IdRemoveIntegration:
      if (ACode == BN_CLICKED) OnRemoveIntegration();
      return;
    case IdShellContextMenu:
      if (ACode == BN_CLICKED) OnShellContextMenu();
      return;
    case IdUserOnly:
      if (ACode == BN_CLICKED) {
        // The look is recomputed from the facts already read, without reading the system again.
        UserOnlyChanged(FLook, FFacts, Button_GetCheck(Item(IdUserOnly)) == BST_CHECKED);
        ApplyIntegrationLook();
      }
      return;
    case IdAutoLanguage:
      // Acts only when the button ends up checked and no filling is going on.
      if (ACode == BN_CLICKED && !FInit && Button_GetCheck(Item(IdAutoLanguage)) == BST_CHECKED) {
        EnableWindow(Item(IdLanguages), FALSE);
        FModel.ChooseAutomaticLanguage(NlsManager());
        LanguageChanged();
      }
      return;
    case IdSelectLanguage:
      if (ACode == BN_CLICKED && !FInit && Button_GetCheck(Item(IdSelectLanguage)) == BST_CHECKED) {
        EnableWindow(Item(IdLanguages), TRUE);
        // Switching to a chosen language applies the list's current entry at once, if it has one.
        if (ListBox_GetCurSel(Item(IdLanguages)) >= 0) OnLanguageListClick();
      }
      return;
    case IdLanguages:
      if (ACode == LBN_SELCHANGE) OnLanguageListClick();
      return;
    case IdDigestOutput:
      if (ACode == CBN_SELCHANGE) {
        const int index = ComboBox_GetCurSel(Item(IdDigestOutput));
        // With no entry selected, the model and the preview stay as they are.
        if (index < 0) return;
        FModel.SetDigestOutputIndex(index);
        UpdateDigestPreview();
      }
      return;
    case IdRecentSize:
      if (ACode == EN_KILLFOCUS) CommitRecentSize();
      return;
    case IdVTKey:
      if (ACode == EN_KILLFOCUS) CommitApiKey();
      return;
    default:
      return;
  }
}

void TPreferencesForm::OnCheckClicked(const TCheckControl& ACheck) {
  if (FInit) return;
  FModel.SetChecked(ACheck.Check, Button_GetCheck(Item(ACheck.Id)) == BST_CHECKED);
  // The HTTPS box is the only check box with a control that depends on it.
  if (ACheck.Id == IdVTUseHttps) ShowHttpsWarning();
}

void TPreferencesForm::ShowHttpsWarning() {
  // Without HTTPS the API key goes over the network as it stands.
  ShowWindow(Item(IdVTHttpsWarning), FModel.Checked(pcVirusTotalUseHttps) ? SW_HIDE : SW_SHOW);
}

void TPreferencesForm::CommitRecentSize() {
  // After OnCancel has committed, the edits' last kill-focus notifications are ignored.
  if (FClosing) return;
  std::string shown;
  // The model hands back the text to show in shown; the edit is rewritten only when this text
  // differs from it, with FInit set during the change.
  FModel.CommitRecentListsSize(WideToUtf8(WindowText(Item(IdRecentSize))), shown);
  const std::wstring text = Utf8ToWide(shown);
  if (text != WindowText(Item(IdRecentSize))) {
    FInit = true;
    SetWindowTextW(Item(IdRecentSize), text.c_str());
    FInit = false;
  }
}

void TPreferencesForm::CommitApiKey() {
  if (!FClosing) FModel.CommitVirusTotalApiKey(WideToUtf8(WindowText(Item(IdVTKey))));
}

void TPreferencesForm::OnLanguageListClick() {
  if (FInit) return;
  const int index = ListBox_GetCurSel(Item(IdLanguages));
  // The list and FLanguages.Entries are filled together, so a list index selects the matching
  // entry; an out-of-range index is ignored.
  if (index < 0 || index >= static_cast<int>(FLanguages.Entries.size())) return;
  FModel.ChooseLanguage(NlsManager(), FLanguages.Entries[static_cast<std::size_t>(index)]);
  LanguageChanged();
}

void TPreferencesForm::LanguageChanged() {
  ApplyTranslation();
  // The owner hears of the change only when it supplied OnLanguageChange.
  if (FOptions.OnLanguageChange) FOptions.OnLanguageChange();
}

void TPreferencesForm::OnAssociate() {
  // AssociateRoute picks one of three paths. An elevated copy of the program is run, then the
  // association UI opens; if the run fails, nothing is refreshed. Otherwise the integration window
  // opens, or the file types are registered here.
  const TAssociateRoute route = AssociateRoute(FFacts, FLook.Associate.Marked);
  if (route == arElevatedSelf) {
    if (!RunSelf(FWindow, RegisterFileTypesParams, "", true, true)) return;
    UpdateIntegrationButtons();
    ShowAssociationUI(RegisteredApplicationName);
    return;
  }
  if (route == arIntegrationWindow) {
    ShowSystemIntegrationForm(FWindow);
    UpdateIntegrationButtons();
    return;
  }
  // Registers in this process only when the registered ProgIds differ from AllProgIds; the buttons
  // are refreshed before any error is shown.
  if (GetRegisteredProgIds() != AllProgIds) {
    const bool registered = RegisterFileTypes();
    NotifyAssociationsChanged();
    UpdateIntegrationButtons();
    if (!registered) {
      ShowErrorBox(FWindow, UiText(StrFileTypesNotRegistered));
      return;
    }
  }
  ShowAssociationUI(RegisteredApplicationName);
}

void TPreferencesForm::OnRemoveIntegration() {
  try {
    // A marked button removes machine-wide entries through an elevated run of this program;
    // otherwise they are removed here. The current user's entries are removed in both cases. An
    // exception skips the remaining steps, but the notice and the refresh still run.
    if (FLook.Remove.Marked)
      RunSelf(FWindow, UninstallParams, "", true, true);
    else
      UnregisterFileTypes(HKEY_LOCAL_MACHINE);
    UnregisterFileTypes(HKEY_CURRENT_USER);
  } catch (const std::exception& e) {
    ShowErrorBox(FWindow, Utf8ToWide(e.what()));
  }
  NotifyAssociationsChanged();
  UpdateIntegrationButtons();
}

void TPreferencesForm::OnShellContextMenu() {
  // Acts only while the button is both visible and enabled.
  if (!IsWindowVisible(Item(IdShellContextMenu)) || !IsWindowEnabled(Item(IdShellContextMenu))) return;
  const TContextMenuAction action =
      ContextMenuAction(FFacts, FLook.Tag, FLook.UserOnlyTicked, FLook.ContextMenu.Marked);
  {
    // The busy cursor lasts only for this block, so it is gone before the buttons are refreshed.
    TBusyCursor busy;
    try {
      std::uint32_t exitCode = 0;
      switch (action.Route) {
        case cmrHelper:
          if (action.Register)
            RegisterShellContextMenu64(exitCode, action.PerUser, FWindow, action.Elevate);
          else
            UnregisterShellContextMenu64(exitCode, action.PerUser, FWindow, action.Elevate);
          break;
        case cmrElevatedSelf:
          // Runs this program again with the "runas" verb, from its own folder, and waits for it
          // to end.
          ShellExecuteAndWait(FWindow, "runas", ProgramPath(), exitCode, SW_SHOW,
                              ExtractFileDir(ProgramPath()), action.Params);
          break;
        case cmrInProcess: {
          bool perUser = false;
          if (action.Register) {
            // Only the parts not already registered are added; removal takes off the handlers
            // before the class.
            if (!IsContextMenuClassRegistered(perUser)) RegisterContextMenuClass(action.PerUser);
            if (!AreContextMenuHandlersRegistered(perUser)) RegisterContextMenuHandlers(action.PerUser);
          } else {
            UnregisterContextMenuHandlers(action.PerUser);
            UnregisterContextMenuClass(action.PerUser);
          }
          NotifyAssociationsChanged();
          break;
        }
      }
    } catch (const std::exception& e) {
      ShowErrorBox(FWindow, Utf8ToWide(e.what()));
    }
  }
  UpdateIntegrationButtons();
}

// Commits before FClosing is set, so the values still being typed in the two edits count as
// entered.
void TPreferencesForm::OnCancel() {
  // A number or key still being typed counts as entered.
  CommitRecentSize();
  CommitApiKey();
  FClosing = true;
  Close(IDCANCEL);
}


}  // namespace

TIntegrationFactsFunc SetIntegrationFactsSource(TIntegrationFactsFunc AFunc) {
  // Returns the source it replaces, so a caller can put it back later.
  TIntegrationFactsFunc previous = std::move(FactsSource());
  FactsSource() = std::move(AFunc);
  return previous;
}

TIntegrationFacts ReadIntegrationFacts() {
  // A source that is set replaces the whole reading of the system.
  if (FactsSource()) return FactsSource()();
  TIntegrationFacts facts;
  facts.RegisteredProgIds = GetRegisteredProgIds();
  facts.MachineClassesWritable = MachineClassesWritable();
  facts.VistaOrLater = WindowsIsVistaOrLater();
  facts.Windows64 = ProcessIsWow64();
  // Under WOW64 the 64-bit extension's file is checked instead of the 32-bit one.
  facts.ExtensionPresent = facts.Windows64 ? ContextMenu64DllExists() : ContextMenuDllExists();
  if (facts.ExtensionPresent) {
    bool perUser = false;
    const bool classRegistered = IsContextMenuClassRegistered(perUser);
    facts.ClassScope = ScopeOf(classRegistered, perUser);
    // perUser is reused, so the handlers' scope takes the value from this second call.
    const bool handlersRegistered = AreContextMenuHandlersRegistered(perUser);
    facts.HandlersScope = ScopeOf(handlersRegistered, perUser);
  }
  return facts;
}

// Modal: the form lives on this stack frame until the window closes.
void ShowPreferencesForm(HWND AOwner, const TPreferencesFormOptions& AOptions) {
  TPreferencesForm form(AOptions);
  form.ShowModal(AOwner);
}

HWND CreatePreferencesForm(HWND AOwner, const TPreferencesFormOptions& AOptions) {
  // Ownership of the form passes to TDialogBase::CreateOwned, with AOwner as the owner window.
  return TDialogBase::CreateOwned(std::make_unique<TPreferencesForm>(AOptions), AOwner);
}
