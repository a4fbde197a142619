#include "wndMainForm.h"

#include <commctrl.h>
#include <shellapi.h>
#include <shlwapi.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <windowsx.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <unordered_set>

#include "NxLib.TaskWindowDispatcher.h"
#include "uCalculationRun.h"
#include "uChecksumFiles.h"
#include "uCommandLineFileSystem.h"
#include "uCommandLinePlan.h"
#include "uCommandLineNotices.h"
#include "uStartupSwitches.h"
#include "uThreadedEnumFolder.h"
#include "uThreadedEnumFolderWorker.h"
#include "uQueueCardPainter.h"
#include "uOutputPaneView.h"
#include "uQueueFilter.h"
#include "uQueueRows.h"
#include "uSaveListChoices.h"
#include "uCommonUtils.h"
#include "NxLib.NT.FileSystem.h"
#include "uPathNames.h"
#include "uInstanceHandOver.h"
#include "uMainMenu.h"
#include "uMru.h"
#include "uPortableMode.h"
#include "uSettingsStore.h"
#include "uText.h"
#include "uTextIds.h"
#include "uTranslation.h"
#include "uWin32Ui.h"
#include "uTaskbarButton.h"
#include "uDropTarget.h"
#include "uFileOpenDialog.h"
#include "uFolderIntake.h"
#include "uHelpFile.h"
#include "uHelpHelper.h"
#include "uProductInfo.h"
#include "uShellLaunch.h"
#include "uSplitButtonGlyph.h"
#include "uWebSearch.h"
#include "uSearchOnline.h"
#include "wndAddPathForm.h"
#include "wndCompareDigestForm.h"
#include "wndCustomBusyForm.h"
#include "wndFileDetailsForm.h"
#include "wndHashListForm.h"
#include "wndHashStringForm.h"
#include "wndProcessListForm.h"
#include "wndAboutForm.h"
#include "wndBrowseFolderForm.h"
#include "wndPreferencesForm.h"
#include "wndQueryVT.h"
#include "wndTroubleshootingForm.h"

using namespace MainFormIds;

namespace {


// Texts of the window, by number.
enum : int {
  StrFileMenu = 101, StrOpenList = 102, StrExit = 104, StrSaveList = 110, StrEditMenu = 141, StrSelectAll = 142,
  StrOpenTitle = 307, StrAllFiles = 311, StrOpenListTitle = 327, StrAllSupported = 328, StrSaveAs = 330,
  StrAddFiles = 503, StrRemove = 504, StrRemoveAll = 505, StrPause = 516, StrSelectFiles = 518, StrCalculate = 519,
  StrStop = 520, StrSelectFolder = 523, StrDragHere = 524, StrSkip = 526, StrResume = 527, StrVerify = 576,
  StrNoHashes = 592, StrNothingCalculated = 660, StrSaveDenied = 668, StrSaveFailed = 669, StrReopen = 112,
  StrEmptyRecent = 113, StrAskEmptyRecent = 622, StrAskRemoveMissing = 663, StrOpenFailed = 664,
  StrOpenDenied = 665, StrAskRemoveUnrecognized = 666, StrAskRemoveEmpty = 667, StrReplaceQueue = 610,
  StrSelectParentFolder = 611,
};

constexpr UINT WM_QV_CALCULATENEXT = WM_APP + 10;
constexpr UINT WM_QV_FIRSTSHOW = WM_APP + 11;
constexpr UINT WM_QV_FOLDERSLISTED = WM_APP + 12;
constexpr UINT WM_QV_HANDEDOVER = WM_APP + 13;
constexpr UINT WM_QV_ADDLISTED = WM_APP + 14;
constexpr UINT WM_QV_REBUILDOUTPUT = WM_APP + 15;
constexpr UINT WM_QV_NOTICES = WM_APP + 16;
// Listed files join the queue this many at a time, so that the window keeps answering
// (5,000 records take about 20 ms).
constexpr std::size_t ListedSlice = 5000;
constexpr int StrReadingFolder = 590, StrFilesToAdd = 579;
constexpr UINT_PTR TaskbarTimerId = 1, BusyDelayTimerId = 2, BusyCountTimerId = 3;

std::wstring SelectedHashesCaption(TNxHashes AHashes) {
  std::string text;
  for (TNxHash h : AHashes) text += (text.empty() ? "" : ", ") + std::string(HashDisplayName(h));
  return text.empty() ? UiText(StrNoHashes) : Utf8ToWide(text);
}

bool IsExistingFolder(const std::string& APath) {
  std::error_code ec;
  return std::filesystem::is_directory(std::filesystem::path(Utf8ToWide(APath)), ec) || NtIsDirectory(APath);
}

class TMainForm;
// The one main window of the process, for the message loop's shortcuts.
TMainForm* GMainForm = nullptr;

class TMainForm final : public ICalculationView, public ITaskbarProgress {
 public:
  bool TranslateShortcut(MSG& AMsg) {
    if (!FMenu.Accelerators || !IsWindowEnabled(FWindow)) return false;
    if (AMsg.hwnd != FWindow && !IsChild(FWindow, AMsg.hwnd)) return false;
    return TranslateAcceleratorW(FWindow, FMenu.Accelerators, &AMsg) != 0;
  }
  bool Create(int AShowCommand, const std::string& ACmdLine);
  IDropTarget* DropTarget() const { return FDropTarget; }

  // ICalculationView
  void RepaintItem(TNxFileHashInfo& AInfo) override {
    if (const int row = RowOf(AInfo); row >= 0) ListView_RedrawItems(FList, row, row);
  }
  void RepaintAll() override { InvalidateRect(FList, nullptr, FALSE); }
  void ItemStarted(TNxFileHashInfo& AInfo) override {
    // Following the run is the user's choice: scrolling for every small file would cost
    // more than hashing it.
    if (!Settings()->TrackQueueProgress()) return;
    if (const int row = RowOf(AInfo); row >= 0) ListView_EnsureVisible(FList, row, FALSE);
  }
  void ItemCompleted(TNxFileHashInfo& AInfo) override {
    RepaintItem(AInfo);
    FilterItemChanged(AInfo);
    if (FDetails) FDetails->ItemCompleted(AInfo);
  }
  void ItemsRemoving(const std::vector<TNxFileHashInfo*>& AItems, bool AAll) override {
    if (FDetails) FDetails->ItemsRemoving(AItems, AAll);
  }
  void ShowButtons(const TRunButtons& AButtons) override;
  // The status follows every item's end, errors included: so do the filter's counts.
  void ShowStatus(const std::string& AText) override {
    // Until a listing has joined the queue, the count would tell of files not yet added.
    SetTextIfChanged(FStatus, Listing() ? UiText(StrReadingFolder) : Utf8ToWide(AText));
    UpdateFilterCaptions();
  }
  void PostCalculateNext() override { PostMessageW(FWindow, WM_QV_CALCULATENEXT, 0, 0); }
  void SelectAllVisible() override {
    SetAllRowsState(LVIS_SELECTED, LVIS_SELECTED);
    // A single row selected so is also the one the row's commands act on.
    if (FRows.Count() == 1) ListView_SetItemState(FList, 0, LVIS_FOCUSED, LVIS_FOCUSED);
  }

  // ITaskbarProgress
  void SetState(TTaskbarState AState) override { FTaskbarButton.SetState(AState); }
  void SetValue(int ADone, int ATotal) override { FTaskbarButton.SetValue(ADone, ATotal); }
  void StartTimer() override { SetTimer(FWindow, TaskbarTimerId, 2000, nullptr); }
  void StopTimer() override { KillTimer(FWindow, TaskbarTimerId); }

 private:
  static LRESULT CALLBACK WindowProc(HWND AWindow, UINT AMsg, WPARAM AWParam, LPARAM ALParam);
  LRESULT Handle(UINT AMsg, WPARAM AWParam, LPARAM ALParam);
  void OnCreate();
  HWND Child(const wchar_t* AClass, int AId, DWORD AStyle, DWORD AExStyle = 0);
  void BuildMenu();
  void ChooseLanguage(int AEntry);
  // The selected language's texts, shortcuts and direction, at creation and after a change.
  void ApplyLanguage();
  void ApplyTexts();
  void OptionChanged(TSettingsOption AOption);
  static TCommandSet AvailableCommands();
  TMainWindowState CurrentState() const;
  void ShowQueueContextMenu(POINT AScreen);
  // The Add and Remove buttons' menus, under the button.
  void ShowButtonDropDown(HWND AButton);
  // Right click (or the menu key) on the queue: only over a row, which the click selects.
  void OnQueueContextMenu(LPARAM APoint);
  void ClearSelected(TNxFileHashInfoResets AResets);
  void ShowInExplorer();
  // A command of the command table, carried out only when the table enables it now.
  void RunCommand(TMainCommand ACommand);
  void BuildRecentMenu();
  // A Reopen entry was chosen: open it, or ask what to do with an entry that failed.
  void OpenRecentList(const std::string& AFile, int& AAction);
  void AddRecentList(const std::string& AFile) { FRecentLists.AddFile(AFile); }
  // Size and place from the settings: centred when no place was saved.
  void PlaceWindow();
  void StoreGeometry();
  void Layout();
  void OnCommand(int AId);
  LRESULT OnNotify(NMHDR* AHeader);
  LRESULT CustomDraw(NMLVCUSTOMDRAW* ADraw);
  // A row whose title had to be shortened shows its whole path as a hint.
  void ShowPathHint(NMLVGETINFOTIPW& ATip) const;
  // ASizes, when given, holds each file's size as a folder listing saw it (-1: unknown):
  // such a file is queued without asking the file system about it once more.
  void AddFiles(const std::vector<std::string>& AFiles, bool AReplace, std::int64_t AOffset = 0,
                std::int64_t ABlockSize = 0, const std::vector<std::int64_t>* ASizes = nullptr);
  // Lists are opened, folders listed in the background, files added; with AStart the run
  // starts once everything is in.
  void AddPaths(const std::vector<std::string>& APaths, bool AReplace, bool ARecursive, bool AStart);
  void AddFilesAndFolders(std::vector<std::string> AFiles, const std::vector<std::string>& AFolders, bool ARecursive,
                          bool AReplace, bool AStart, std::int64_t AOffset = 0, std::int64_t ABlockSize = 0);
  // The intake's current request is listed in the background.
  void StartListing();
  void FoldersListed();
  // A folder is being listed or its files are still joining the queue.
  bool Listing() const { return FIntake.Listing() || FListed.has_value(); }
  void AddListedSlice();
  // A listing that outlasts the delay gets the busy window; its end closes it.
  void ShowBusyWindow();
  void CloseBusyWindow();
  void CarryOutCommandLine(const std::string& ACmdLine);
  // A second instance's command line: taken at once, carried out from a posted message so
  // that the sender is not kept waiting and a third instance does not nest into it.
  LRESULT TakeHandOver(const COPYDATASTRUCT* AData);
  void CarryOutHandOver();
  // AParentFolder: where the list's relative names start (empty: the list's own folder).
  TChecksumFileResult OpenChecksumList(const std::string& AFile, bool AReplace, const std::string& AParentFolder = {});
  void ReplaceQueue();
  // The rows shown: the queue through the filter. Selection and focus stay with their
  // records, never with row numbers.
  void QueueChanged();
  // One record changed (completed, cleared): shown or hidden as the filter now says.
  void FilterItemChanged(TNxFileHashInfo& AInfo);
  void UpdateFilterCaptions();
  void SetFilterKind(TQueueFilterKind AKind);
  // The search box's text or a search option changed.
  void SearchChanged();
  // The output pane shows the selected visible records; a burst of selection changes
  // rebuilds it once, from a posted message.
  void RequestOutputRebuild();
  void RebuildOutput();
  void AddFilesDialog();
  void AddFolderDialog();
  void OpenListDialog();
  void SaveListDialog();
  void ShowHashesMenu();
  // The details dialog, modal, for a record; Previous and Next walk the rows shown.
  void ShowDetails(TNxFileHashInfo* AInfo);
  // The add-path dialog's path: a folder is listed, a file (or its block) queued.
  void AddPath();
  void AddFileBlock(const std::string& APath, bool AReplace, std::int64_t ALength, std::int64_t AOffset);
  // The compare dialog for a record (or none).
  void CompareDigestsOf(const TNxFileHashInfo* AInfo);
  // The options the preferences window may have changed take effect when it closes.
  void ShowPreferences();
  void SetSelectedHashes(TNxHashes AHashes);
  void OnDropFiles(HDROP ADrop);
  void DropPaths(const std::vector<std::string>& APaths, bool AShift, bool ACtrl, bool AAlt);
  std::vector<TNxFileHashInfo*> SelectedItems() const;
  // Every row at once, painted once: with drawing on, the list repaints row by row
  // (Wine: a tenth of a millisecond a row). Drawing is switched only for a shown list:
  // switching it on shows a hidden window.
  void SetAllRowsState(UINT AState, UINT AMask) {
    const bool shown = IsWindowVisible(FList) != FALSE;
    if (shown) SendMessageW(FList, WM_SETREDRAW, FALSE, 0);
    ListView_SetItemState(FList, -1, AState, AMask);
    if (!shown) return;
    SendMessageW(FList, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(FList, nullptr, FALSE);
  }
  // Scrolls the queue down until ARow is its first visible row (as far as it goes).
  void ScrollToRow(int ARow);
  TNxFileHashInfo* FocusedRecord() const;  // the focused visible record, or none
  void AutoStartIfEnabled() { StartIf(Settings()->AutoStartCalc()); }
  void StartIf(bool AStart);
  static int RowOf(const TNxFileHashInfo& AInfo) { return TQueueRows::RowOf(AInfo); }
  // The mouse over the queue: a digest badge under it shows its digest in the title.
  void TrackHotBadge(POINT AClient);
  void TrackHotBadgeAtCursor();
  static LRESULT CALLBACK ListProc(HWND AWindow, UINT AMsg, WPARAM AWParam, LPARAM ALParam, UINT_PTR, DWORD_PTR AData);

  HWND FWindow = nullptr;
  HWND FList = nullptr, FStatus = nullptr, FPause = nullptr, FSkip = nullptr, FCalculate = nullptr;
  HWND FSelectFiles = nullptr, FSelectFolder = nullptr, FVerify = nullptr, FDropText = nullptr;
  HWND FAddFiles = nullptr, FRemove = nullptr, FHashes = nullptr;
  HFONT FFont = nullptr, FDropFont = nullptr;
  int FDpi = 96;
  TNxFileHashList FFiles;
  std::unique_ptr<TNxWindowDispatcher> FDispatcher;
  std::unique_ptr<TNxHashCalculator> FCalculator;
  std::unique_ptr<TCalculationRun> FRun;
  std::unique_ptr<TQueueCardPainter> FPainter;
  std::unique_ptr<TThreadedEnumFolder> FFolderListing;
  std::unique_ptr<TCustomBusyForm> FBusy;
  TTaskbarButton FTaskbarButton;
  // A finished listing on its way into the queue.
  struct TListedFiles {
    std::vector<std::string> Files;
    std::vector<std::int64_t> Sizes;  // beside Files; -1 where unknown
    std::size_t Next = 0;
    bool Start = false;
    std::int64_t Offset = 0, BlockSize = 0;
  };
  std::optional<TListedFiles> FListed;
  TMRUList FRecentLists;
  TMainMenu FMenu;
  TQueueFilter FFilter;
  HWND FShowLabel = nullptr, FSearch = nullptr;
  HWND FFilterButtons[3] = {};  // in the order of TQueueFilterKind
  std::unique_ptr<TOutputPaneView> FOutput;
  std::unique_ptr<TSplitButtonGlyph> FSplitGlyph;
  TDropTarget* FDropTarget = nullptr;  // revoked on WM_DESTROY  // outlives the buttons: freed after WM_DESTROY
  TFileDetailsForm* FDetails = nullptr;  // while the details dialog is open
  std::unique_ptr<THashListForm> FHashList;
  bool FOutputRebuildPosted = false;
  HMENU FRecentMenu = nullptr;
  std::vector<INlsLanguageInfo> FLanguages;  // the Language menu's folder languages, in its order
  int FLanguageSubscription = -1;
  TFolderIntakeQueue FIntake;  // the folders to list, one listing at a time
  TQueueRows FRows;  // the rows shown, and the record under the mouse
  std::string FStartCommandLine;
  std::deque<std::string> FHandedOver;
  std::deque<std::string> FNotices;  // refusals of a command line, shown from a posted message
  bool FOwnedByWindow = false;
  bool FPlaced = false;  // geometry changes count only once the window has its saved place
  int FDispatchDepth = 0;         // this window's messages being handled, nested ones included
  bool FFreeWhenUnwound = false;  // destroyed inside a handler: freed when the last one returns
};

// --- creation ----------------------------------------------------------------------------

bool TMainForm::Create(int AShowCommand, const std::string& ACmdLine) {
  FStartCommandLine = ACmdLine;
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  // A program file without its icons (the tests) shows the system's.
  wc.hIcon = LoadIconW(instance, L"MAINICON");
  if (!wc.hIcon) wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  wc.hIconSm = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                             GetSystemMetrics(SM_CYSMICON), 0));
  wc.lpszClassName = MainFormClassName;
  RegisterClassExW(&wc);
  const std::wstring title = Utf8ToWide(ApplicationTitle());
  const INlsLanguageInfo& language = NlsManager().SelectedLanguage();
  const DWORD exStyle = language && language->GetBiDi() != 0 ? WS_EX_LAYOUTRTL : 0;
  if (!CreateWindowExW(exStyle, MainFormClassName, title.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                       CW_USEDEFAULT, 760, 560, nullptr, nullptr, instance, this))
    return false;
  FOwnedByWindow = true;
  PlaceWindow();
  ShowWindow(FWindow, Settings()->Maximized() ? SW_SHOWMAXIMIZED : AShowCommand);
  FPlaced = true;
  UpdateWindow(FWindow);
  PostMessageW(FWindow, WM_QV_FIRSTSHOW, 0, 0);
  return true;
}

HWND TMainForm::Child(const wchar_t* AClass, int AId, DWORD AStyle, DWORD AExStyle) {
  const HWND child = CreateWindowExW(AExStyle, AClass, L"", WS_CHILD | AStyle, 0, 0, 0, 0, FWindow,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(AId)), GetModuleHandleW(nullptr),
                                     nullptr);
  SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(FFont), FALSE);
  return child;
}

void TMainForm::OnCreate() {
  FDpi = WindowDpi(FWindow);
  FFont = CreateUiFont(L"Segoe UI", 9, false, FDpi);
  FDropFont = CreateUiFont(L"Segoe UI", 18, true, FDpi);
  FPainter = std::make_unique<TQueueCardPainter>(FDpi);

  // Each with its drop-down of the commands of its kind.
  FAddFiles = Child(L"BUTTON", IdAddFiles, WS_VISIBLE | BS_SPLITBUTTON);
  FRemove = Child(L"BUTTON", IdRemove, WS_VISIBLE | BS_SPLITBUTTON);
  FSplitGlyph = std::make_unique<TSplitButtonGlyph>(FDpi);
  FSplitGlyph->Attach(FAddFiles);
  FSplitGlyph->Attach(FRemove);
  FHashes = Child(L"BUTTON", IdHashes, WS_VISIBLE | BS_PUSHBUTTON | BS_LEFT);
  FDropText = Child(L"STATIC", IdDropText, SS_CENTER);
  SendMessageW(FDropText, WM_SETFONT, reinterpret_cast<WPARAM>(FDropFont), FALSE);
  FSelectFiles = Child(L"BUTTON", IdSelectFiles, BS_COMMANDLINK);
  FSelectFolder = Child(L"BUTTON", IdSelectFolder, BS_COMMANDLINK);
  FVerify = Child(L"BUTTON", IdVerify, BS_COMMANDLINK);
  FList = Child(WC_LISTVIEWW, IdList,
                LVS_REPORT | LVS_OWNERDATA | LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS | WS_TABSTOP, WS_EX_CLIENTEDGE);
  ListView_SetExtendedListViewStyle(FList, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_INFOTIP);
  if (const HWND tips = ListView_GetToolTips(FList)) SendMessageW(tips, TTM_SETDELAYTIME, TTDT_AUTOPOP, 5000);
  SetWindowSubclass(FList, ListProc, 1, reinterpret_cast<DWORD_PTR>(this));
  LVCOLUMNW column{};
  column.mask = LVCF_WIDTH;
  column.cx = 600;
  ListView_InsertColumn(FList, 0, &column);
  // The row height of a report view follows its small image list.
  const HIMAGELIST rows = ImageList_Create(1, FPainter->Metrics().RowHeight(), ILC_COLOR32, 1, 0);
  ListView_SetImageList(FList, rows, LVSIL_SMALL);
  FStatus = Child(L"STATIC", IdStatus, WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE | SS_ENDELLIPSIS);
  FPause = Child(L"BUTTON", IdPause, WS_VISIBLE | BS_PUSHBUTTON | WS_DISABLED);
  FSkip = Child(L"BUTTON", IdSkip, WS_VISIBLE | BS_PUSHBUTTON | WS_DISABLED);
  FCalculate = Child(L"BUTTON", IdCalculate, WS_VISIBLE | BS_PUSHBUTTON);
  // The filter bar over the queue: the three kinds and the search box.
  FShowLabel = Child(L"STATIC", IdShowLabel, SS_LEFT | SS_CENTERIMAGE | SS_NOPREFIX);
  for (int i = 0; i < 3; ++i)
    FFilterButtons[i] = Child(L"BUTTON", IdFilterAll + i, BS_AUTORADIOBUTTON | BS_PUSHLIKE | (i == 0 ? WS_GROUP : 0));
  Button_SetCheck(FFilterButtons[0], BST_CHECKED);
  FSearch = Child(WC_EDITW, IdSearch, WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 0);
  Edit_LimitText(FSearch, 0);
  TQueueFilterOptions filter;
  filter.SearchDigests = Settings()->SearchIncludeDigests();
  filter.RegularExpression = Settings()->SearchUseRegExp();
  FFilter.SetOptions(filter);
  FOutput = std::make_unique<TOutputPaneView>(FWindow, IdOutput, FDpi);

  ApplyTexts();
  SetHelpFileForLanguage();
  BuildMenu();
  // Files dropped anywhere on the window: linked while Shift is held (the queue is then
  // replaced), else copied. WM_DROPFILES stays for sources that do not speak OLE.
  DragAcceptFiles(FWindow, TRUE);
  FDropTarget = TDropTarget::Register(
      FWindow, [](IDataObject* AData) -> DWORD { return DataObjectFiles(AData).empty() ? DROPEFFECT_NONE : DROPEFFECT_COPY | DROPEFFECT_LINK; },
      [this](IDataObject* AData) {
        std::vector<std::string> paths;
        for (const std::wstring& file : DataObjectFiles(AData)) paths.push_back(WideToUtf8(file));
        const DWORD keys = FDropTarget->Keys();
        DropPaths(paths, (keys & MK_SHIFT) != 0, (keys & MK_CONTROL) != 0, (keys & MK_ALT) != 0);
      });
  FDropTarget->SetEffectChoice([](DWORD AKeys) -> DWORD { return AKeys & MK_SHIFT ? DROPEFFECT_LINK : DROPEFFECT_COPY; });

  FFiles.SetIgnorePathNotExist(Settings()->IgnorePathNotExist());
  FRecentLists.SetMRUSize(Settings()->MaxRecentFiles());
  LoadRecentLists(FRecentLists);
  FRecentLists.OnChanged([this](TMRUList&) {
    SaveRecentLists(FRecentLists);  // nothing is written in read-only mode
    BuildRecentMenu();
  });
  FRecentLists.OnOpenRecentFile([this](TMRUList&, const std::string& AFile, int& AAction) { OpenRecentList(AFile, AAction); });
  BuildRecentMenu();
  FDispatcher = std::make_unique<TNxWindowDispatcher>();
  FCalculator = std::make_unique<TNxHashCalculator>(*FDispatcher);
  FRun = std::make_unique<TCalculationRun>(FFiles, *FCalculator, *this, *this, NlsManager());
  FRun->SetAutoSelectOnCompletion(Settings()->AutoSelectFilesOnCompletion());
  ApplyHashSwitch();
  SetSelectedHashes(Settings()->SelectedHashes());
  FLanguageSubscription = NlsManager().SubscribeLanguageChanged([this] { ApplyLanguage(); });
  Settings()->OnOptionChange([this](TSettings&, TSettingsOption AOption) { OptionChanged(AOption); });
  CarryOutCommandLine(FStartCommandLine);
  QueueChanged();
}

void TMainForm::ApplyTexts() {
  SetWindowTextW(FShowLabel, UiText(StrShowLabel).c_str());
  SendMessageW(FSearch, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(UiText(StrSearchPlaceholder).c_str()));
  SetWindowTextW(FAddFiles, UiText(StrAddFiles).c_str());
  SetWindowTextW(FRemove, UiText(StrRemove).c_str());
  SetWindowTextW(FDropText, UiText(StrDragHere).c_str());
  SetWindowTextW(FSelectFiles, UiText(StrSelectFiles).c_str());
  SetWindowTextW(FSelectFolder, UiText(StrSelectFolder).c_str());
  SetWindowTextW(FVerify, UiText(StrVerify).c_str());
  SetWindowTextW(FSkip, UiText(StrSkip).c_str());
}

void SetRightToLeft(HWND AWindow, bool ARightToLeft) {
  const LONG_PTR style = GetWindowLongPtrW(AWindow, GWL_EXSTYLE);
  const LONG_PTR wanted = ARightToLeft ? style | WS_EX_LAYOUTRTL : style & ~static_cast<LONG_PTR>(WS_EX_LAYOUTRTL);
  if (wanted != style) SetWindowLongPtrW(AWindow, GWL_EXSTYLE, wanted);
}

BOOL CALLBACK SetChildRightToLeft(HWND AChild, LPARAM ARightToLeft) {
  SetRightToLeft(AChild, ARightToLeft != 0);
  return TRUE;
}

void TMainForm::ApplyLanguage() {
  // Children take the direction at creation only: each is turned round with the window.
  const INlsLanguageInfo& language = NlsManager().SelectedLanguage();
  const bool rightToLeft = language && language->GetBiDi() != 0;
  SetRightToLeft(FWindow, rightToLeft);
  EnumChildWindows(FWindow, SetChildRightToLeft, rightToLeft);
  ApplyTexts();
  SetHelpFileForLanguage();
  BuildMenu();
  FHashList.reset();  // made again in the new direction when next opened
  SetSelectedHashes(Settings()->SelectedHashes());
  ShowButtons(FRun->Buttons());
  ShowStatus(FRun->StatusText());
  UpdateFilterCaptions();
  Layout();
  SetWindowPos(FWindow, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  RedrawWindow(FWindow, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void TMainForm::ChooseLanguage(int AEntry) {
  TNlsManager& texts = NlsManager();
  TSettings& settings = *Settings();
  if (AEntry == 0)
    ChooseAutomaticLanguage(texts, settings);
  else if (AEntry == 1)
    ChooseBuiltInLanguage(texts, settings);
  else if (!ChooseFolderLanguage(texts, settings, FLanguages[static_cast<std::size_t>(AEntry - 2)]))
    return;
  if (!IsReadOnly()) SaveSettings();
}

// Options another window changes while this one is open.
void TMainForm::OptionChanged(TSettingsOption AOption) {
  switch (AOption) {
    case stgShowLanguageMenuItem: BuildMenu(); break;
    case stgIgnorePathNotExist: FFiles.SetIgnorePathNotExist(Settings()->IgnorePathNotExist()); break;
    case stgMaxRecentFiles:
      FRecentLists.SetMRUSize(Settings()->MaxRecentFiles());
      BuildRecentMenu();
      break;
    case stgDigestOutputType:
      RequestOutputRebuild();
      InvalidateRect(FList, nullptr, FALSE);
      break;
    default: break;
  }
}

TCommandSet TMainForm::AvailableCommands() {
  TCommandSet commands;
  for (TMainCommand command :
       {cmdAddFiles, cmdAddFolder, cmdRemove, cmdRemoveAll, cmdOpenList, cmdSaveList, cmdReopen, cmdEmptyRecent,
        cmdCalculate, cmdExit, cmdSelectAll, cmdClear, cmdClearEverything, cmdClearDigest, cmdClearComparison,
        cmdSelectHashes, cmdRefresh, cmdContextSkip, cmdContextShowInExplorer, cmdContextClear, cmdContextRemove,
        cmdShowAll, cmdShowInvalids, cmdShowErrors, cmdFind, cmdUseRegExp, cmdSearchDigests, cmdCopy, cmdHashText,
        cmdCompareDigests, cmdContextCompareDigests, cmdAddPath, cmdAddProcess, cmdPreferences, cmdTroubleshooting,
        cmdAbout, cmdReportBug, cmdViewDetails, cmdContextViewDetails, cmdQueryVirusTotal, cmdContextQueryVirusTotal})
    commands.Add(command);
  if (Settings()->ShowLanguageMenuItem()) commands.Add(cmdLanguageMenu);
  // An item that could open nothing is left out.
  if (HelpFileExists()) commands.Add(cmdHelp);
  commands.Add(cmdSearchOnline).Add(cmdSearchOnlineFileName);
  for (int i = 0; i < HashCount; ++i) commands.Add(SearchOnlineCommand(HashAt(i)));
  return commands;
}

void TMainForm::BuildMenu() {
  if (FMenu.Accelerators) DestroyAcceleratorTable(FMenu.Accelerators);
  FMenu = BuildMainMenu(AvailableCommands());
  const HMENU old = GetMenu(FWindow);
  SetMenu(FWindow, FMenu.Bar);
  if (old) DestroyMenu(old);
  FRecentMenu = FMenu.Recent;
  if (FRecentMenu) BuildRecentMenu();
  FLanguages = GetLanguagesByNativeName(NlsManager());
  if (FMenu.Language) FillLanguageMenu(FMenu.Language, FLanguages);
}

TMainWindowState TMainForm::CurrentState() const {
  TMainWindowState state;
  state.QueueCount = static_cast<int>(FFiles.Count());
  const std::vector<TNxFileHashInfo*> selected = SelectedItems();
  SetSelectedRecords(state, selected);
  SetFocusedRecord(state, FocusedRecord());
  const TRunButtons& buttons = FRun->Buttons();
  state.Running = buttons.Running;
  state.CalculateEnabled = buttons.CalculateEnabled;
  state.AlgorithmsEnabled = buttons.AlgorithmsEnabled;
  state.RecentCount = FRecentLists.Count();
  state.TrackWork = Settings()->TrackQueueProgress();
  state.ShowLanguageMenu = Settings()->ShowLanguageMenuItem();
  state.HelpAvailable = HelpFileExists();
  state.FilterKind = FFilter.Options().Kind;
  state.OutputHasSelection = FOutput && FOutput->HasSelection();
  state.SearchRegExp = Settings()->SearchUseRegExp();
  state.SearchDigests = Settings()->SearchIncludeDigests();
  state.Busy = Listing();
  return state;
}

void TMainForm::ShowQueueContextMenu(POINT AScreen) {
  const TMainCommandStates states = MainCommandStates(CurrentState());
  const HMENU menu = BuildQueueContextMenu(AvailableCommands());
  // Items that do not apply are not shown at all here.
  for (int i = GetMenuItemCount(menu) - 1; i >= 0; --i) {
    const std::optional<TMainCommand> command = MenuCommandOf(static_cast<int>(GetMenuItemID(menu, i)));
    if (command && !states[*command].Visible) DeleteMenu(menu, static_cast<UINT>(i), MF_BYPOSITION);
  }
  TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, AScreen.x, AScreen.y, 0, FWindow, nullptr);
  DestroyMenu(menu);
}

void TMainForm::ShowButtonDropDown(HWND AButton) {
  const HMENU menu = AButton == FAddFiles ? BuildAddDropDown(AvailableCommands()) : BuildRemoveDropDown(AvailableCommands());
  RECT r;
  GetWindowRect(AButton, &r);
  const bool rightToLeft = (GetWindowLongW(FWindow, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
  TrackPopupMenu(menu, (rightToLeft ? TPM_RIGHTALIGN : TPM_LEFTALIGN) | TPM_TOPALIGN, rightToLeft ? r.right : r.left,
                 r.bottom, 0, FWindow, nullptr);
  DestroyMenu(menu);
}

void TMainForm::OnQueueContextMenu(LPARAM APoint) {
  POINT screen{GET_X_LPARAM(APoint), GET_Y_LPARAM(APoint)};
  int row = -1;
  if (screen.x == -1 && screen.y == -1) {  // the keyboard: at the focused row
    row = ListView_GetNextItem(FList, -1, LVNI_FOCUSED);
    RECT r{};
    if (row < 0 || !ListView_GetItemRect(FList, row, &r, LVIR_BOUNDS)) return;
    screen = {r.left + 8, r.bottom};
    ClientToScreen(FList, &screen);
  } else {
    LVHITTESTINFO hit{};
    hit.pt = screen;
    ScreenToClient(FList, &hit.pt);
    row = ListView_HitTest(FList, &hit);
    if (row < 0) return;
    if (ListView_GetItemState(FList, row, LVIS_SELECTED) == 0) {
      ListView_SetItemState(FList, -1, 0, LVIS_SELECTED);
      ListView_SetItemState(FList, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
  }
  ShowQueueContextMenu(screen);
}

void TMainForm::ClearSelected(TNxFileHashInfoResets AResets) {
  const std::vector<TNxFileHashInfo*> items = SelectedItems();
  for (TNxFileHashInfo* item : items) item->Reset(AResets);
  if (AResets.Contains(fhirDigests)) FRun->ItemsCleared(items);
  FRun->QueueChanged();
  // A cleared record may no longer pass the filter ("Invalids", a digest search).
  if (FFilter.Active()) QueueChanged();
  RequestOutputRebuild();
  InvalidateRect(FList, nullptr, FALSE);
}

void TMainForm::ShowInExplorer() {
  const TNxFileHashInfo* focused = FocusedRecord();
  if (!focused) return;
  // The shell selects the file itself; Explorer knows no "\\?\" or NT names.
  const std::string name = ExplorerPathName(focused->FileName());
  const TNxWow64RedirectionGuard redirection;
  if (PIDLIST_ABSOLUTE item = ILCreateFromPathW(Utf8ToWide(name).c_str())) {
    SHOpenFolderAndSelectItems(item, 0, nullptr, 0);
    ILFree(item);
    return;
  }
  // A name the shell cannot parse goes to Explorer's own switch, as one quoted argument
  // that nothing in the name can break out of.
  if (const std::optional<std::string> parameters = ExplorerSelectParameters(name))
    ShellExecuteW(FWindow, nullptr, L"explorer.exe", Utf8ToWide(*parameters).c_str(), nullptr, SW_SHOWNORMAL);
}

void TMainForm::BuildRecentMenu() {
  while (GetMenuItemCount(FRecentMenu) > 0) DeleteMenu(FRecentMenu, 0, MF_BYPOSITION);
  for (int i = 0; i < FRecentLists.Count(); ++i)
    AppendMenuW(FRecentMenu, MF_STRING, CmdRecentFirst + i, Utf8ToWide(FRecentLists.Caption(i)).c_str());
  if (FRecentLists.Count() > 0) AppendMenuW(FRecentMenu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(FRecentMenu, MF_STRING | (FRecentLists.Count() > 0 ? 0 : MF_GRAYED), CmdEmptyRecent,
              UiText(StrEmptyRecent).c_str());
  const HMENU file = GetSubMenu(GetMenu(FWindow), 0);
  for (int i = 0; file && i < GetMenuItemCount(file); ++i)
    if (GetSubMenu(file, i) == FRecentMenu)
      EnableMenuItem(file, i, MF_BYPOSITION | (FRecentLists.Enabled() ? MF_ENABLED : MF_GRAYED));
  DrawMenuBar(FWindow);
}

void TMainForm::OpenRecentList(const std::string& AFile, int& AAction) {
  auto ask = [&](int AText) {
    return MessageBoxW(FWindow, UiText(AText).c_str(), L"Quorvex", MB_YESNO | MB_ICONERROR) == IDYES;
  };
  if (!FileExistsByName(AFile)) {
    AAction = ask(StrAskRemoveMissing) ? mraRemove : mraNone;
    return;
  }
  switch (OpenChecksumList(AFile, false)) {
    case csfrOK:
      AAction = mraMoveToTop;
      AutoStartIfEnabled();
      return;
    case csfrUnrecognizedFormat: AAction = ask(StrAskRemoveUnrecognized) ? mraRemove : mraNone; return;
    case csfrFileEmpty: AAction = ask(StrAskRemoveEmpty) ? mraRemove : mraNone; return;
    case csfrAccessDenied: ShowErrorBox(FWindow, UiText(StrOpenDenied)); break;
    default: ShowErrorBox(FWindow, UiText(StrOpenFailed)); break;
  }
  AAction = mraNone;
}

// --- layout ------------------------------------------------------------------------------

void TMainForm::PlaceWindow() {
  const std::shared_ptr<TSettings> settings = Settings();
  RECT window;
  GetWindowRect(FWindow, &window);
  int width = window.right - window.left, height = window.bottom - window.top;
  if (settings->Width() >= 0 && settings->Height() >= 0) {
    width = std::max(settings->Width(), Scale(480, FDpi));
    height = std::max(settings->Height(), Scale(360, FDpi));
  }
  int left = settings->Left(), top = settings->Top();
  if (left < 0 || top < 0) {
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    left = work.left + std::max(0, (static_cast<int>(work.right - work.left) - width) / 2);
    top = work.top + std::max(0, (static_cast<int>(work.bottom - work.top) - height) / 2);
  }
  SetWindowPos(FWindow, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TMainForm::StoreGeometry() {
  if (!FPlaced || IsZoomed(FWindow) || IsIconic(FWindow)) return;
  RECT window;
  GetWindowRect(FWindow, &window);
  const std::shared_ptr<TSettings> settings = Settings();
  settings->SetLeft(window.left);
  settings->SetTop(window.top);
  settings->SetWidth(window.right - window.left);
  settings->SetHeight(window.bottom - window.top);
}

void TMainForm::Layout() {
  RECT client;
  GetClientRect(FWindow, &client);
  const int w = client.right, h = client.bottom;
  const int gap = Scale(8, FDpi), buttonHeight = Scale(28, FDpi), buttonWidth = Scale(96, FDpi);
  const int barTop = gap, barHeight = buttonHeight;
  // Buttons as wide as their captions (a translation may be longer), at least the usual width.
  auto widthOf = [&](HWND AButton, int AExtra) {
    SIZE ideal{};
    Button_GetIdealSize(AButton, &ideal);
    return std::max(buttonWidth, static_cast<int>(ideal.cx) + Scale(AExtra, FDpi));
  };
  const int addWidth = widthOf(FAddFiles, 8), removeWidth = widthOf(FRemove, 8);
  MoveWindow(FAddFiles, gap, barTop, addWidth, barHeight, TRUE);
  MoveWindow(FRemove, gap * 2 + addWidth, barTop, removeWidth, barHeight, TRUE);
  const int hashesLeft = gap * 3 + addWidth + removeWidth;
  const int hashesWidth = std::min(widthOf(FHashes, 16), std::max(buttonWidth, w - hashesLeft - gap));
  MoveWindow(FHashes, hashesLeft, barTop, hashesWidth, barHeight, TRUE);

  const int commandTop = h - gap - buttonHeight;
  const int calcLeft = w - gap - buttonWidth, skipLeft = calcLeft - gap - buttonWidth, pauseLeft = skipLeft - gap - buttonWidth;
  MoveWindow(FCalculate, calcLeft, commandTop, buttonWidth, buttonHeight, TRUE);
  MoveWindow(FSkip, skipLeft, commandTop, buttonWidth, buttonHeight, TRUE);
  MoveWindow(FPause, pauseLeft, commandTop, buttonWidth, buttonHeight, TRUE);
  MoveWindow(FStatus, gap, commandTop, std::max(0, pauseLeft - 2 * gap), buttonHeight, TRUE);

  const int pageTop = barTop + barHeight + gap, pageBottom = commandTop - gap;
  // The filter bar takes a row above the queue while the queue page shows.
  const bool queuePage = FFiles.Count() > 0;
  const int filterHeight = Scale(24, FDpi), labelWidth = Scale(40, FDpi), filterWidth = Scale(104, FDpi);
  const int searchWidth = std::clamp(w / 3, Scale(120, FDpi), Scale(280, FDpi));
  int left = gap;
  MoveWindow(FShowLabel, left, pageTop, labelWidth, filterHeight, TRUE);
  left += labelWidth;
  for (HWND button : FFilterButtons) {
    MoveWindow(button, left, pageTop, filterWidth, filterHeight, TRUE);
    left += filterWidth + Scale(4, FDpi);
  }
  MoveWindow(FSearch, std::max(left, w - gap - searchWidth), pageTop, searchWidth, filterHeight, TRUE);
  const int listTop = queuePage ? pageTop + filterHeight + Scale(6, FDpi) : pageTop;
  // The output pane takes the lower third of the queue page.
  const int outputHeight = queuePage ? std::max(Scale(60, FDpi), (pageBottom - listTop) / 3) : 0;
  const int listBottom = queuePage ? pageBottom - outputHeight - Scale(6, FDpi) : pageBottom;
  MoveWindow(FList, gap, listTop, w - 2 * gap, std::max(0, listBottom - listTop), TRUE);
  MoveWindow(FOutput->Handle(), gap, pageBottom - outputHeight, w - 2 * gap, outputHeight, TRUE);
  ListView_SetColumnWidth(FList, 0, std::max(0, w - 2 * gap - GetSystemMetrics(SM_CXVSCROLL) - Scale(4, FDpi)));

  // The empty page: the invitation and three command links, centred as one block.
  const int linkWidth = Scale(300, FDpi), linkHeight = Scale(44, FDpi), textHeight = Scale(48, FDpi);
  const int block = textHeight + Scale(16, FDpi) + 3 * linkHeight + 2 * Scale(8, FDpi);
  int top = pageTop + std::max(0, (pageBottom - pageTop - block) / 2);
  MoveWindow(FDropText, gap, top, w - 2 * gap, textHeight, TRUE);
  top += textHeight + Scale(16, FDpi);
  for (HWND link : {FSelectFiles, FSelectFolder, FVerify}) {
    MoveWindow(link, (w - linkWidth) / 2, top, linkWidth, linkHeight, TRUE);
    top += linkHeight + Scale(8, FDpi);
  }
}

// --- the queue ---------------------------------------------------------------------------

void TMainForm::QueueChanged() {
  // The rows may name records that have just left the queue: their pointers are only
  // compared with the live records', never followed.
  const std::vector<TNxFileHashInfo*> selectedList = SelectedItems();
  const std::unordered_set<const TNxFileHashInfo*> selected(selectedList.begin(), selectedList.end());
  const TNxFileHashInfo* focused = FocusedRecord();
  const int topRow = ListView_GetTopIndex(FList);
  std::vector<TNxFileHashInfo*> rows;
  FFilter.Apply(FFiles, rows);
  FRows.Assign(FFiles, std::move(rows));
  const std::vector<TNxFileHashInfo*>& records = FRows.Records();
  // Emptied first, the list drops its selection and focus at once: clearing them row by
  // row costs Wine a tenth of a millisecond a row.
  ListView_SetItemCountEx(FList, 0, LVSICF_NOSCROLL);
  ListView_SetItemCountEx(FList, static_cast<int>(records.size()), LVSICF_NOSCROLL);
  std::size_t selectedRows = 0;
  for (const TNxFileHashInfo* info : records)
    if (selected.contains(info)) ++selectedRows;
  const bool allSelected = selectedRows > 0 && selectedRows == records.size();
  if (allSelected) SetAllRowsState(LVIS_SELECTED, LVIS_SELECTED);
  for (std::size_t row = 0; row < records.size(); ++row) {
    const TNxFileHashInfo* info = records[row];
    UINT state = !allSelected && selected.contains(info) ? LVIS_SELECTED : 0;
    if (info == focused) state |= LVIS_FOCUSED;
    if (state != 0) ListView_SetItemState(FList, static_cast<int>(row), state, state);
  }
  ScrollToRow(topRow);

  const bool empty = FFiles.Count() == 0;
  ShowWindow(FList, empty ? SW_HIDE : SW_SHOW);
  for (HWND page : {FDropText, FSelectFiles, FSelectFolder, FVerify}) ShowWindow(page, empty ? SW_SHOW : SW_HIDE);
  for (HWND bar : {FShowLabel, FSearch, FFilterButtons[0], FFilterButtons[1], FFilterButtons[2], FOutput->Handle()})
    ShowWindow(bar, empty ? SW_HIDE : SW_SHOW);
  EnableWindow(FRemove, !empty);
  UpdateFilterCaptions();
  RequestOutputRebuild();
  FRun->QueueChanged();
  Layout();
  InvalidateRect(FList, nullptr, FALSE);
}

void TMainForm::RequestOutputRebuild() {
  if (FOutputRebuildPosted) return;
  FOutputRebuildPosted = PostMessageW(FWindow, WM_QV_REBUILDOUTPUT, 0, 0) != FALSE;
}

void TMainForm::RebuildOutput() {
  FOutputRebuildPosted = false;
  FOutput->Show(SelectedItems(), Settings()->DigestOutputType());
}

void TMainForm::FilterItemChanged(TNxFileHashInfo& AInfo) {
  if (FFilter.Active() && FFilter.Passes(AInfo) != (RowOf(AInfo) >= 0)) QueueChanged();
}

void TMainForm::UpdateFilterCaptions() {
  const TQueueFilterCaptions captions = QueueFilterCaptions(static_cast<int>(FFiles.Count()), FFiles.Statistics(), NlsManager());
  const std::string* texts[] = {&captions.All, &captions.Invalids, &captions.Errors};
  for (int i = 0; i < 3; ++i) SetTextIfChanged(FFilterButtons[i], Utf8ToWide(*texts[i]));
}

void TMainForm::SetFilterKind(TQueueFilterKind AKind) {
  TQueueFilterOptions options = FFilter.Options();
  options.Kind = AKind;
  FFilter.SetOptions(options);
  for (int i = 0; i < 3; ++i)
    Button_SetCheck(FFilterButtons[i], i == static_cast<int>(AKind) ? BST_CHECKED : BST_UNCHECKED);
  QueueChanged();
}

void TMainForm::SearchChanged() {
  const int length = GetWindowTextLengthW(FSearch);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  GetWindowTextW(FSearch, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  TQueueFilterOptions options = FFilter.Options();
  options.Text = WideToUtf8(text);
  options.SearchDigests = Settings()->SearchIncludeDigests();
  options.RegularExpression = Settings()->SearchUseRegExp();
  // A text that is not (yet) a valid expression keeps the rows as they are.
  if (FFilter.SetOptions(options)) QueueChanged();
}

void TMainForm::AddFiles(const std::vector<std::string>& AFiles, bool AReplace, std::int64_t AOffset,
                         std::int64_t ABlockSize, const std::vector<std::int64_t>* ASizes) {
  if (AFiles.empty()) return;
  if (AReplace) ReplaceQueue();
  const bool keepMissing = Settings()->IgnorePathNotExist();
  for (std::size_t i = 0; i < AFiles.size(); ++i) {
    const std::string& file = AFiles[i];
    TNxFileHashInfo* info = nullptr;
    if (const std::int64_t size = ASizes && i < ASizes->size() ? (*ASizes)[i] : -1; size >= 0) {
      FFiles.Add(file, file, size, pthDos, info, AOffset, ABlockSize);
      continue;
    }
    if (!FFiles.Add(file, info, AOffset, ABlockSize) || !info) continue;
    // Vanished files stay only when missing ones are to be shown.
    if (!keepMissing && !info->FileExists()) FFiles.Delete(info);
  }
  QueueChanged();
}

void TMainForm::ReplaceQueue() {
  FListed.reset();  // what a listing still had to add is replaced as well
  FRun->StopAndWait();
  ItemsRemoving({}, true);
  FRows.Clear();
  FFiles.Clear();
  ListView_SetItemCountEx(FList, 0, 0);
}

TChecksumFileResult TMainForm::OpenChecksumList(const std::string& AFile, bool AReplace,
                                                const std::string& AParentFolder) {
  const IChecksumFilePtr reader = DetectChecksumFileType(AFile);
  if (!reader) return csfrUnrecognizedFormat;
  // Read whole before the queue is touched: a list that does not load never wipes the results.
  TNxFileHashInfoList records;
  const TChecksumFileResult result = ReadChecksumFileRecords(AFile, reader, AParentFolder, records);
  if (result != csfrOK) return result;
  if (AReplace) ReplaceQueue();
  if (!records.empty()) FFiles.Add(records, nullptr, nullptr);
  QueueChanged();
  return result;
}

void TMainForm::AddPaths(const std::vector<std::string>& APaths, bool AReplace, bool ARecursive, bool AStart) {
  std::vector<std::string> files, folders;
  bool replace = AReplace;
  for (const std::string& path : APaths) {
    if (IsExistingFolder(path)) {
      folders.push_back(path);
    } else if (const TChecksumFileResult result = OpenChecksumList(path, replace); result == csfrUnrecognizedFormat) {
      files.push_back(path);
    } else if (result == csfrOK) {
      AddRecentList(path);
      replace = false;  // replaced once, by the first list that loads
    }
  }
  AddFilesAndFolders(std::move(files), folders, ARecursive, replace, AStart);
}

void TMainForm::AddFilesAndFolders(std::vector<std::string> AFiles, const std::vector<std::string>& AFolders,
                                   bool ARecursive, bool AReplace, bool AStart, std::int64_t AOffset,
                                   std::int64_t ABlockSize) {
  if (AFolders.empty()) {
    AddFiles(AFiles, AReplace, AOffset, ABlockSize);
    StartIf(AStart);
    return;
  }
  // Full, normalised names: the listed paths are queued as they are.
  std::vector<std::string> folders;
  for (const std::string& folder : AFolders) folders.push_back(ExpandPath(folder));
  // One listing at a time; the window stays usable meanwhile, and what comes during a
  // listing is listed after it, in the order it came.
  if (FIntake.Submit({std::move(AFiles), std::move(folders), ARecursive, AReplace, AStart, AOffset, ABlockSize}))
    StartListing();
}

void TMainForm::StartListing() {
  const TFolderIntakeRequest& request = FIntake.Current();
  FFolderListing = std::make_unique<TThreadedEnumFolder>(*FDispatcher);
  FFolderListing->SetFolders(request.Folders, request.Recursive);
  FFolderListing->SetList(request.Files);
  // The callback runs inside the listing's own message delivery: the rest waits for a
  // posted message, where the listing may be freed.
  FFolderListing->SetEndOperationCallback([this](TThreadedEnumFolder&) { PostMessageW(FWindow, WM_QV_FOLDERSLISTED, 0, 0); });
  FFolderListing->OnCount = [this](TThreadedEnumFolder&, std::int64_t ACount) {
    if (FBusy) FBusy->SetStatus(Utf8ToWide(NlsManager().GetFormattedString(StrFilesToAdd, {ACount})));
  };
  FFolderListing->OnBusyEnd = [this](TThreadedEnumFolder&) { CloseBusyWindow(); };
  SetTextIfChanged(FStatus, UiText(StrReadingFolder));
  // Never waited for here: the window stays responsive, and a timer brings the busy
  // window if the listing is still running then.
  if (FFolderListing->StartOperation(0) == esShowBusyWindow) SetTimer(FWindow, BusyDelayTimerId, BusyWindowDelayMs, nullptr);
}

void TMainForm::ShowBusyWindow() {
  KillTimer(FWindow, BusyDelayTimerId);
  if (!FFolderListing || !FFolderListing->Running() || FBusy) return;
  FBusy = std::make_unique<TCustomBusyForm>(FWindow, Utf8ToWide(ApplicationTitle()));
  FBusy->SetMessage(UiText(StrReadingFolder), true, true);
  FBusy->OnCancel = [this] {
    if (FFolderListing) FFolderListing->Cancel();
  };
  FBusy->Show();
  SetTimer(FWindow, BusyCountTimerId, BusyWindowCountIntervalMs, nullptr);
}

void TMainForm::CloseBusyWindow() {
  KillTimer(FWindow, BusyDelayTimerId);
  KillTimer(FWindow, BusyCountTimerId);
  FBusy.reset();
}

TListingEnd ListingEndOf(const TThreadedEnumFolder& AListing) {
  switch (AListing.GetResult()) {
    case EnumFolderMsg::Finished: return lenFinished;
    case EnumFolderMsg::NothingFound: return lenNothingFound;
    case EnumFolderMsg::Canceled: return lenCanceled;
    default: return lenFailed;
  }
}

void TMainForm::FoldersListed() {
  if (!FFolderListing || FFolderListing->Running() || !FIntake.Listing()) return;
  std::vector<std::string> files = FFolderListing->TakeList();
  std::vector<std::int64_t> sizes = FFolderListing->TakeSizes();
  const TListingEnd end = ListingEndOf(*FFolderListing);
  FFolderListing.reset();
  const TFolderIntakeRequest& request = FIntake.Current();
  const TListingIntake intake = ListingIntake(request, end, files.size());
  if (intake.AddHandedFiles) {
    files = request.Files;
    sizes.clear();
  }
  // Files of an earlier listing that are still joining keep their own block.
  if (FListed && (FListed->Offset != request.Offset || FListed->BlockSize != request.BlockSize))
    while (FListed) AddListedSlice();
  if (intake.Replace) ReplaceQueue();
  if (!FListed) FListed.emplace();
  FListed->Offset = request.Offset;
  FListed->BlockSize = request.BlockSize;
  FListed->Files.insert(FListed->Files.end(), std::make_move_iterator(files.begin()),
                        std::make_move_iterator(files.end()));
  sizes.resize(files.size(), -1);
  FListed->Sizes.insert(FListed->Sizes.end(), sizes.begin(), sizes.end());
  FListed->Start = FListed->Start || request.Start;
  if (FIntake.ListingTaken()) StartListing();
  AddListedSlice();
}

void TMainForm::AddListedSlice() {
  if (!FListed) return;
  TListedFiles& listed = *FListed;
  const std::size_t end = std::min(listed.Next + ListedSlice, listed.Files.size());
  const auto first = static_cast<std::ptrdiff_t>(listed.Next), last = static_cast<std::ptrdiff_t>(end);
  const std::vector<std::string> files(std::make_move_iterator(listed.Files.begin() + first),
                                       std::make_move_iterator(listed.Files.begin() + last));
  const std::vector<std::int64_t> sizes(listed.Sizes.begin() + first, listed.Sizes.begin() + last);
  listed.Next = end;
  AddFiles(files, false, listed.Offset, listed.BlockSize, &sizes);
  if (listed.Next < listed.Files.size()) {
    PostMessageW(FWindow, WM_QV_ADDLISTED, 0, 0);
    return;
  }
  const bool start = listed.Start;
  FListed.reset();
  QueueChanged();
  StartIf(start);
}

// The program's own command line, or one a second instance handed over.
void TMainForm::CarryOutCommandLine(const std::string& ACmdLine) {
  TNxSystemCommandLineFileSystem fileSystem;
  const TCommandLineSettings settings{Settings()->UseFolderRecursion(), Settings()->IgnorePathNotExist()};
  const TCommandLinePlan plan = ProcessCommandLine(ACmdLine, settings, fileSystem);
  // The batch files go whatever happens below: their names are in memory by now.
  struct TDeleteBatchFiles {
    const TCommandLinePlan& Plan;
    INxCommandLineFileSystem& FileSystem;
    ~TDeleteBatchFiles() { DeleteBatchFiles(Plan, FileSystem); }
  } deleteBatchFiles{plan, fileSystem};
  // The images of the processes named lead the queue.
  std::vector<std::string> files;
  if (plan.AllProcesses || !plan.ProcessIds.empty())
    files = ProcessImagePaths(*CreateSystemProcessSource(), plan.AllProcesses, plan.ProcessIds);
  for (const std::string& candidate : plan.Candidates)
    switch (OpenChecksumList(candidate, false)) {
      case csfrUnrecognizedFormat: files.push_back(candidate); break;
      case csfrOK: AddRecentList(candidate); break;
      default: break;  // a list that does not load is dropped without a word
    }
  AddFilesAndFolders(std::move(files), plan.Folders, plan.Recursive, false,
                     !plan.Folders.empty() && Settings()->AutoStartCalc(), plan.Offset, plan.BlockSize);
  // Said once the window is up and the line carried out, never from inside its creation.
  if (!plan.Notices.empty()) {
    FNotices.push_back(CommandLineNoticesText(plan.Notices, NlsManager()));
    PostMessageW(FWindow, WM_QV_NOTICES, 0, 0);
  }
}

LRESULT TMainForm::TakeHandOver(const COPYDATASTRUCT* AData) {
  std::string cmdLine;
  if (!ReceiveHandOver(AData, cmdLine)) return FALSE;
  FHandedOver.push_back(std::move(cmdLine));
  PostMessageW(FWindow, WM_QV_HANDEDOVER, 0, 0);
  return TRUE;
}

void TMainForm::CarryOutHandOver() {
  if (FHandedOver.empty()) return;
  const std::string cmdLine = std::move(FHandedOver.front());
  FHandedOver.pop_front();
  if (IsIconic(FWindow)) ShowWindow(FWindow, SW_RESTORE);
  BringWindowToTop(FWindow);
  SetForegroundWindow(FWindow);
  CarryOutCommandLine(cmdLine);
  AutoStartIfEnabled();
}

TNxFileHashInfo* TMainForm::FocusedRecord() const {
  // A focused row that was deselected (Ctrl+Space, Ctrl+click) is no longer acted on.
  const int focused = ListView_GetNextItem(FList, -1, LVNI_FOCUSED);
  if (focused < 0 || ListView_GetItemState(FList, focused, LVIS_SELECTED) == 0) return nullptr;
  return FRows.At(focused);
}

void TMainForm::ScrollToRow(int ARow) {
  const int top = ListView_GetTopIndex(FList);
  const int row = std::min(ARow, static_cast<int>(FRows.Count()) - 1);
  RECT first{};
  if (row <= top || !ListView_GetItemRect(FList, top, &first, LVIR_BOUNDS)) return;
  ListView_Scroll(FList, 0, (row - top) * (first.bottom - first.top));
}

std::vector<TNxFileHashInfo*> TMainForm::SelectedItems() const {
  // Asking the list row by row is slow for long selections (Wine: 0.1 ms a row); the
  // count says when there is nothing to ask and when every row is selected.
  const std::size_t count = ListView_GetSelectedCount(FList);
  if (count == 0) return {};
  if (count >= FRows.Count() && ListView_GetItemCount(FList) == static_cast<int>(FRows.Count())) return FRows.Records();
  std::vector<TNxFileHashInfo*> items;
  items.reserve(count);
  for (int row = ListView_GetNextItem(FList, -1, LVNI_SELECTED); row >= 0 && items.size() < count;
       row = ListView_GetNextItem(FList, row, LVNI_SELECTED))
    if (TNxFileHashInfo* info = FRows.At(row)) items.push_back(info);
  return items;
}

void TMainForm::StartIf(bool AStart) {
  if (AStart && FRun->Buttons().CalculateEnabled && !FCalculator->IsRunning()) FRun->StartCalculation();
}

void TMainForm::SetSelectedHashes(TNxHashes AHashes) {
  Settings()->SetSelectedHashes(AHashes);
  FRun->SetSelectedHashes(AHashes);
  SetWindowTextW(FHashes, SelectedHashesCaption(AHashes).c_str());
  Layout();
}

void TMainForm::ShowButtons(const TRunButtons& AButtons) {
  SetTextIfChanged(FCalculate, UiText(AButtons.Running ? StrStop : StrCalculate));
  EnableWindow(FCalculate, AButtons.CalculateEnabled);
  SetTextIfChanged(FPause, UiText(AButtons.PauseShowsResume ? StrResume : StrPause));
  EnableWindow(FPause, AButtons.PauseEnabled);
  EnableWindow(FSkip, AButtons.SkipEnabled);
  EnableWindow(FHashes, AButtons.AlgorithmsEnabled);
  if (!AButtons.AlgorithmsEnabled && FHashList) FHashList->Hide();
}

// --- commands ----------------------------------------------------------------------------

void TMainForm::OnCommand(int AId) {
  if (AId >= CmdRecentFirst && AId < CmdRecentFirst + FRecentLists.Count()) {
    FRecentLists.Click(AId - CmdRecentFirst);
    return;
  }
  if (AId >= CmdLanguageFirst && AId < CmdLanguageFirst + 2 + static_cast<int>(FLanguages.size())) {
    ChooseLanguage(AId - CmdLanguageFirst);
    return;
  }
  switch (AId) {
    case IdSelectFiles: AddFilesDialog(); return;
    case IdVerify: OpenListDialog(); return;
    case IdHashes: ShowHashesMenu(); return;
    case IdPause: FRun->PauseClick(); return;
    case IdFilterAll: SetFilterKind(qfkAll); return;
    case IdFilterInvalids: SetFilterKind(qfkInvalids); return;
    case IdFilterErrors: SetFilterKind(qfkErrors); return;
    case IdSkip: FRun->SkipClick(); return;
    default: break;
  }
  if (const std::optional<TMainCommand> command = MenuCommandOf(AId)) RunCommand(*command);
}

void TMainForm::RunCommand(TMainCommand ACommand) {
  // A shortcut or a message may arrive while the item is disabled: the table decides.
  if (!MainCommandStates(CurrentState()).Enabled(ACommand)) return;
  switch (ACommand) {
    case cmdAddFiles: AddFilesDialog(); break;
    case cmdAddFolder: AddFolderDialog(); break;
    case cmdOpenList: OpenListDialog(); break;
    case cmdSaveList: SaveListDialog(); break;
    case cmdRemove:
    case cmdContextRemove:
      // The removed rows' selection goes with the rows QueueChanged gives the list anew.
      FRun->RemoveItems(SelectedItems());
      QueueChanged();
      break;
    case cmdRemoveAll:
      FRun->RemoveAll();
      QueueChanged();
      break;
    case cmdSelectAll:
      if (GetFocus() == FOutput->Handle())
        FOutput->SelectAll();
      else
        SelectAllVisible();
      break;
    case cmdCopy: FOutput->Copy(); break;
    case cmdEmptyRecent:
      if (MessageBoxW(FWindow, UiText(StrAskEmptyRecent).c_str(), L"Quorvex", MB_YESNO | MB_ICONQUESTION) == IDYES)
        FRecentLists.ResetFiles();
      break;
    case cmdSelectHashes: ShowHashesMenu(); break;
    case cmdPreferences: ShowPreferences(); break;
    case cmdTroubleshooting: ShowTroubleshootingForm(FWindow); break;
    case cmdAbout: ShowAboutForm(FWindow); break;
    case cmdHelp: HelpJump(FWindow, HelpIndexTopic); break;
    case cmdReportBug: OpenWithShell(FWindow, std::string(ProductSupportAddress)); break;
    case cmdCalculate: FRun->CalculateClick(); break;
    case cmdExit: PostMessageW(FWindow, WM_CLOSE, 0, 0); break;
    case cmdClearEverything: ClearSelected({fhirDigests, fhirComparisonDigests}); break;
    case cmdClearDigest: ClearSelected({fhirDigests}); break;
    case cmdClearComparison: ClearSelected({fhirComparisonDigests}); break;
    case cmdRefresh:
      QueueChanged();
      RebuildOutput();
      break;
    case cmdContextSkip: FRun->SkipItems(SelectedItems()); break;
    case cmdHashText: ShowHashStringDialog(FWindow); break;
    case cmdAddPath: AddPath(); break;
    case cmdAddProcess:
      AddFiles(ShowProcessListDialog(FWindow), false);
      AutoStartIfEnabled();
      break;
    case cmdCompareDigests: {
      const std::vector<TNxFileHashInfo*> selected = SelectedItems();
      CompareDigestsOf(selected.empty() ? nullptr : selected.front());
      break;
    }
    case cmdContextCompareDigests:
      if (const TNxFileHashInfo* focused = FocusedRecord()) CompareDigestsOf(focused);
      break;
    case cmdSearchOnlineFileName:
      if (const TNxFileHashInfo* focused = FocusedRecord()) SearchOnline(SearchOnlineFileNameText(*focused));
      break;
    case cmdContextShowInExplorer: ShowInExplorer(); break;
    case cmdViewDetails: {
      const std::vector<TNxFileHashInfo*> selected = SelectedItems();
      if (!selected.empty()) ShowDetails(selected.front());
      break;
    }
    case cmdQueryVirusTotal:
    case cmdContextQueryVirusTotal:
      if (const TNxFileHashInfo* focused = FocusedRecord()) {
        // Without a key of his own the user still gets the service's page for the digest.
        if (Settings()->VirusTotalApiKey().empty())
          ShowLatestReport(FWindow, focused);
        else
          ShowQueryVirusTotalDialog(FWindow, focused);
      }
      break;
    case cmdContextViewDetails: ShowDetails(FocusedRecord()); break;
    case cmdShowAll: SetFilterKind(qfkAll); break;
    case cmdShowInvalids: SetFilterKind(qfkInvalids); break;
    case cmdShowErrors: SetFilterKind(qfkErrors); break;
    case cmdFind: SetFocus(FSearch); break;
    case cmdUseRegExp:
      Settings()->SetSearchUseRegExp(!Settings()->SearchUseRegExp());
      if (!IsReadOnly()) SaveSettings();
      SearchChanged();
      break;
    case cmdSearchDigests:
      Settings()->SetSearchIncludeDigests(!Settings()->SearchIncludeDigests());
      if (!IsReadOnly()) SaveSettings();
      SearchChanged();
      break;
    default:
      if (ACommand >= cmdSearchOnlineHashFirst && ACommand <= cmdSearchOnlineHashLast) {
        const TNxHash hash = HashAt(static_cast<int>(ACommand) - static_cast<int>(cmdSearchOnlineHashFirst));
        if (const TNxFileHashInfo* focused = FocusedRecord())
          SearchOnline(SearchOnlineDigestText(*focused, hash, Settings()->DigestOutputType()));
      }
      break;
  }
}

void TMainForm::AddPath() {
  // Shift as the command was chosen, not as the dialog closes.
  const bool replace = GetKeyState(VK_SHIFT) < 0;
  std::string path;
  TAddPathBlock block;
  if (!ShowAddPathDialog(FWindow, path, block)) return;
  path = ExpandEnvironment(path);
  if (IsExistingFolder(path)) {
    AddFilesAndFolders({}, {Win32NameOfNtName(path)}, Settings()->UseFolderRecursion(), false,
                       Settings()->AutoStartCalc());
    return;
  }
  AddFileBlock(path, replace, block.Length, block.Offset);
  AutoStartIfEnabled();
}

void TMainForm::AddFileBlock(const std::string& APath, bool AReplace, std::int64_t ALength, std::int64_t AOffset) {
  AddFiles({APath}, AReplace, AOffset, ALength);
}

void TMainForm::CompareDigestsOf(const TNxFileHashInfo* AInfo) {
  if (!AInfo) {
    ShowCompareDigestsDialog(FWindow, nullptr);
    return;
  }
  // The dialog works on a copy: the queue may change under it while it shows.
  const std::unique_ptr<TNxFileHashInfo> copy = DetachedCopy(*AInfo);
  ShowCompareDigestsDialog(FWindow, copy.get());
}

void TMainForm::ShowPreferences() {
  ShowPreferencesForm(FWindow);
  FFiles.SetIgnorePathNotExist(Settings()->IgnorePathNotExist());
  FRecentLists.SetMRUSize(Settings()->MaxRecentFiles());
  FRun->SetAutoSelectOnCompletion(Settings()->AutoSelectFilesOnCompletion());
  BuildRecentMenu();
  RebuildOutput();
  RepaintAll();
}

void TMainForm::ShowHashesMenu() {
  if (!FHashList) {
    FHashList = std::make_unique<THashListForm>(FWindow);
    FHashList->SetSelectionChangeCallback([this](THashListForm&, TNxHashes AHashes) {
      SetSelectedHashes(AHashes);
      if (!IsReadOnly()) SaveSettings();
    });
  }
  // The click on the button that has just closed the list only closes it.
  if (FHashList->Visible() || FHashList->JustClosed()) return;
  FHashList->SetHashes(Settings()->SelectedHashes());
  RECT r;
  GetWindowRect(FHashes, &r);
  FHashList->ShowBelow(r);
}

void TMainForm::ShowDetails(TNxFileHashInfo* AInfo) {
  if (!AInfo || FDetails) return;
  TFileDetailsForm form;
  form.SetFileInfo(AInfo);
  form.SetStepper([this](const TNxFileHashInfo& AFrom, int ADirection) -> TNxFileHashInfo* {
    return FRows.Step(AFrom, ADirection);
  });
  FDetails = &form;
  form.ShowModal(FWindow);
  FDetails = nullptr;
}

// The check boxes the open dialogs add below the file name.
enum : DWORD { CheckSelectParentFolder = 601, CheckReplaceQueue = 602 };
constexpr DWORD CheckAddFilesReplace = 601;

bool Ticked(const TFileOpenRequest& ARequest, DWORD AId) {
  for (const TFileDialogCheckBox& box : ARequest.CheckBoxes)
    if (box.Id == AId) return box.Checked;
  return false;
}

void TMainForm::AddFilesDialog() {
  TFileOpenRequest request{UiText(StrOpenTitle), {{UiText(StrAllFiles), L"*.*"}},
                           {{CheckAddFilesReplace, UiText(StrReplaceQueue)}}};
  const std::vector<std::string> files = ShowFileOpenDialog(FWindow, request);
  if (files.empty()) return;
  AddFiles(files, Ticked(request, CheckAddFilesReplace));
  AutoStartIfEnabled();
}

void TMainForm::AddFolderDialog() {
  // The browser's "Include sub-folders" applies to this folder only; the setting stays.
  const std::optional<TBrowseFolderChoice> choice =
      ShowBrowseFolderForm(FWindow, true, Settings()->UseFolderRecursion());
  if (choice) AddPaths({choice->Folder}, false, choice->IncludeSubDirs, Settings()->AutoStartCalc());
}

void TMainForm::OpenListDialog() {
  TFileOpenRequest request{UiText(StrOpenListTitle),
                           {
                               {UiText(StrAllSupported), L"*.md5;*.qvd;*.sfv;*.sha1;*.sha256;*.sha384;*.sha512;*.xml"},
                               {L"Quorvex XML (*.qvd)", L"*.qvd"},
                               {L"Microsoft File Checksum Integrity Verifier (*.xml)", L"*.xml"},
                               {L"Simple File Verification (*.sfv)", L"*.sfv"},
                               {L"MD5Sum (*.md5)", L"*.md5"},
                               {L"SHA1Sum (*.sha1)", L"*.sha1"},
                               {L"SHA256Sum (*.sha256)", L"*.sha256"},
                               {L"SHA384Sum (*.sha384)", L"*.sha384"},
                               {L"SHA512Sum (*.sha512)", L"*.sha512"},
                           },
                           {{CheckSelectParentFolder, UiText(StrSelectParentFolder)},
                            {CheckReplaceQueue, UiText(StrReplaceQueue)}}};
  const std::vector<std::string> lists = ShowFileOpenDialog(FWindow, request);
  if (lists.empty()) return;
  std::string parentFolder;
  if (Ticked(request, CheckSelectParentFolder)) {
    const std::optional<TBrowseFolderChoice> choice = ShowBrowseFolderForm(FWindow, false, false);
    if (!choice) return;
    parentFolder = choice->Folder;
  }
  // Replacing empties the queue once: the lists chosen together all stay.
  bool replace = Ticked(request, CheckReplaceQueue);
  for (const std::string& list : lists)
    if (OpenChecksumList(list, replace, parentFolder) == csfrOK) {
      AddRecentList(list);
      replace = false;
    }
  AutoStartIfEnabled();
}

void TMainForm::SaveListDialog() {
  if (FFiles.Count() == 0) return;
  const TNxHashes present = HashesInQueue(FFiles);
  if (present.Empty()) {
    ShowErrorBox(FWindow, UiText(StrNothingCalculated));
    return;
  }
  const std::vector<TChecksumFileFormat> choices = SaveListChoices(present);
  std::vector<std::wstring> names, patterns;
  for (TChecksumFileFormat format : choices) {
    names.push_back(Utf8ToWide(ChecksumFileFormatInfo(format).DialogName));
    patterns.push_back(L"*" + Utf8ToWide(ChecksumFileFormatInfo(format).Extension));
  }
  std::vector<COMDLG_FILTERSPEC> types;
  for (std::size_t i = 0; i < choices.size(); ++i) types.push_back({names[i].c_str(), patterns[i].c_str()});

  IFileSaveDialog* dialog = nullptr;
  if (FAILED(CoCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&dialog)))) return;
  dialog->SetTitle(UiText(StrSaveAs).c_str());
  dialog->SetFileTypes(static_cast<UINT>(types.size()), types.data());
  const auto last = static_cast<TChecksumFileFormat>(Settings()->SaveChecksumFileFormat());
  for (std::size_t i = 0; i < choices.size(); ++i)
    if (choices[i] == last) dialog->SetFileTypeIndex(static_cast<UINT>(i + 1));
  FILEOPENDIALOGOPTIONS options = 0;
  dialog->GetOptions(&options);
  dialog->SetOptions(options | FOS_OVERWRITEPROMPT | FOS_FORCEFILESYSTEM);
  const std::string folder =
      SaveListInitialFolder(FFiles, [](const TNxFileHashInfo& AInfo) { return AInfo.FileExists(); });
  IShellItem* folderItem = nullptr;
  if (!folder.empty() &&
      SUCCEEDED(SHCreateItemFromParsingName(Utf8ToWide(folder).c_str(), nullptr, IID_PPV_ARGS(&folderItem)))) {
    dialog->SetFolder(folderItem);
    folderItem->Release();
  }
  IShellItem* item = nullptr;
  PWSTR path = nullptr;
  UINT typeIndex = 1;
  if (SUCCEEDED(dialog->Show(FWindow)) && SUCCEEDED(dialog->GetResult(&item)) &&
      SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
    dialog->GetFileTypeIndex(&typeIndex);
    const TChecksumFileFormat format = SaveListChosenFormat(choices, typeIndex);
    const std::string file = SaveListFileName(WideToUtf8(path), format);
    if (format != last && Settings()->SetSaveChecksumFileFormat(static_cast<int>(format)) && !IsReadOnly())
      SaveSettings();
    switch (CreateChecksumFile(format)->SaveToFile(file, &FFiles)) {
      case csfrOK: AddRecentList(file); break;
      case csfrAccessDenied: ShowErrorBox(FWindow, UiText(StrSaveDenied)); break;
      default: ShowErrorBox(FWindow, UiText(StrSaveFailed)); break;
    }
  }
  if (path) CoTaskMemFree(path);
  if (item) item->Release();
  dialog->Release();
}

void TMainForm::OnDropFiles(HDROP ADrop) {
  std::vector<std::string> paths;
  const UINT count = DragQueryFileW(ADrop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    // Asked for its length first: a path beyond 260 characters comes whole.
    std::wstring path(DragQueryFileW(ADrop, i, nullptr, 0), L'\0');
    if (path.empty()) continue;
    DragQueryFileW(ADrop, i, path.data(), static_cast<UINT>(path.size() + 1));
    paths.push_back(WideToUtf8(path));
  }
  DragFinish(ADrop);
  DropPaths(paths, GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_MENU) < 0);
}

void TMainForm::DropPaths(const std::vector<std::string>& APaths, bool AShift, bool ACtrl, bool AAlt) {
  // Shift replaces the queue; Ctrl turns automatic start round, Alt the folder recursion.
  AddPaths(APaths, AShift, Settings()->UseFolderRecursion() != AAlt, Settings()->AutoStartCalc() != ACtrl);
}

// --- drawing -----------------------------------------------------------------------------

void TMainForm::TrackHotBadge(POINT AClient) {
  LVHITTESTINFO hit{};
  hit.pt = AClient;
  const int row = ListView_HitTest(FList, &hit);
  TNxFileHashInfo* record = FRows.At(row);
  int zone = -1;
  if (record) {
    RECT r;
    ListView_GetItemRect(FList, row, &r, LVIR_BOUNDS);
    // Mouse and row coordinates are both logical, so a mirrored list needs no care here.
    zone = QueueBadgeHit(*record, FPainter->BadgeWidths(), FPainter->Metrics(), AClient.x - r.left, AClient.y - r.top);
  }
  int previousRow = -1;
  if (!FRows.SetHot(record, zone, previousRow)) return;
  if (previousRow >= 0) ListView_RedrawItems(FList, previousRow, previousRow);
  if (FRows.HotRecord()) {
    ListView_RedrawItems(FList, row, row);
    TRACKMOUSEEVENT leave{sizeof leave, TME_LEAVE, FList, 0};
    TrackMouseEvent(&leave);
  }
}

// The rows move under a mouse that stays where it is: the badge under it is looked for again.
void TMainForm::TrackHotBadgeAtCursor() {
  POINT at;
  if (!GetCursorPos(&at) || !ScreenToClient(FList, &at)) return;
  RECT client;
  GetClientRect(FList, &client);
  TrackHotBadge(PtInRect(&client, at) ? at : POINT{-1, -1});
}

LRESULT CALLBACK TMainForm::ListProc(HWND AWindow, UINT AMsg, WPARAM AWParam, LPARAM ALParam, UINT_PTR,
                                     DWORD_PTR AData) {
  auto* form = reinterpret_cast<TMainForm*>(AData);
  if (AMsg == WM_MOUSEMOVE || AMsg == WM_MOUSELEAVE) {
    Guarded(AWindow, [&] {
      const POINT at = AMsg == WM_MOUSEMOVE ? POINT{GET_X_LPARAM(ALParam), GET_Y_LPARAM(ALParam)} : POINT{-1, -1};
      form->TrackHotBadge(at);
      return LRESULT{0};
    });
  } else if (AMsg == WM_MOUSEWHEEL || AMsg == WM_VSCROLL || AMsg == WM_KEYDOWN) {
    const LRESULT result = DefSubclassProc(AWindow, AMsg, AWParam, ALParam);
    Guarded(AWindow, [&] {
      form->TrackHotBadgeAtCursor();
      return LRESULT{0};
    });
    return result;
  } else if (AMsg == WM_NCDESTROY) {
    RemoveWindowSubclass(AWindow, ListProc, 1);
  }
  return DefSubclassProc(AWindow, AMsg, AWParam, ALParam);
}

LRESULT TMainForm::CustomDraw(NMLVCUSTOMDRAW* ADraw) {
  switch (ADraw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
      const auto row = static_cast<int>(ADraw->nmcd.dwItemSpec);
      TNxFileHashInfo* record = FRows.At(row);
      if (!record) return CDRF_DODEFAULT;
      TNxFileHashInfo& info = *record;
      RECT r;
      ListView_GetItemRect(FList, row, &r, LVIR_BOUNDS);
      TQueueCardPainter::TRowState state;
      state.Selected = ListView_GetItemState(FList, row, LVIS_SELECTED) != 0;
      state.SelectedBelow = state.Selected && FRows.At(row + 1) &&
                            ListView_GetItemState(FList, row + 1, LVIS_SELECTED) != 0;
      state.Odd = row % 2 == 1;
      state.RightToLeft = (GetWindowLongW(FList, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
      state.Progress = &info == FRun->CurrentFile() ? FRun->CurrentFileProgress() : 0;
      if (&info == FRows.HotRecord())
        if (const INxDigest digest = info.GetDigest(HashAt(FRows.HotZone())))
          state.HoverDigest = Utf8ToWide(digest->AsString(Settings()->DigestOutputType()));
      const TQueueItemLook look = DescribeQueueItem(info, state.Progress, NlsManager(), ByteSizeText);
      bool fits = true;
      FPainter->Paint(ADraw->nmcd.hdc, r, look, state, fits);
      FRows.SetShortened(row, !fits);
      return CDRF_SKIPDEFAULT;
    }
    default: return CDRF_DODEFAULT;
  }
}

void TMainForm::ShowPathHint(NMLVGETINFOTIPW& ATip) const {
  if (!ATip.pszText || ATip.cchTextMax <= 0) return;
  ATip.pszText[0] = L'\0';
  const TNxFileHashInfo* record = FRows.At(ATip.iItem);
  if (!record || !FRows.Shortened(ATip.iItem)) return;
  const TNxFileHashInfo& info = *record;
  const std::wstring path = Utf8ToWide(info.FileName().empty() ? info.FileCaption() : info.FileName());
  lstrcpynW(ATip.pszText, path.c_str(), ATip.cchTextMax);
}

LRESULT TMainForm::OnNotify(NMHDR* AHeader) {
  if (AHeader->code == BCN_DROPDOWN && (AHeader->idFrom == IdAddFiles || AHeader->idFrom == IdRemove)) {
    ShowButtonDropDown(AHeader->hwndFrom);
    return 0;
  }
  if (AHeader->idFrom != IdList) return 0;
  switch (AHeader->code) {
    case NM_CUSTOMDRAW: return CustomDraw(reinterpret_cast<NMLVCUSTOMDRAW*>(AHeader));
    case LVN_ITEMCHANGED:
      InvalidateRect(FList, nullptr, FALSE);
      if (reinterpret_cast<NMLISTVIEW*>(AHeader)->uChanged & LVIF_STATE) RequestOutputRebuild();
      return 0;
    case LVN_KEYDOWN:
      if (reinterpret_cast<NMLVKEYDOWN*>(AHeader)->wVKey == VK_DELETE) OnCommand(IdRemove);
      return 0;
    case NM_DBLCLK:
      if (reinterpret_cast<NMITEMACTIVATE*>(AHeader)->iItem >= 0) RunCommand(cmdContextViewDetails);
      return 0;
    case LVN_GETINFOTIPW: ShowPathHint(*reinterpret_cast<NMLVGETINFOTIPW*>(AHeader)); return 0;
    default: return 0;
  }
}

// --- the window procedure ----------------------------------------------------------------

LRESULT TMainForm::Handle(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  switch (AMsg) {
    case WM_CREATE:
      GMainForm = this;
      OnCreate();
      return 0;
    case WM_SIZE: Layout(); return 0;
    case WM_COMMAND:
      if (LOWORD(AWParam) == IdSearch) {
        if (HIWORD(AWParam) == EN_CHANGE) SearchChanged();
        return 0;
      }
      OnCommand(LOWORD(AWParam));
      return 0;
    case WM_INITMENUPOPUP:
      ApplyCommandStates(reinterpret_cast<HMENU>(AWParam), MainCommandStates(CurrentState()));
      return 0;
    case WM_CONTEXTMENU:
      if (reinterpret_cast<HWND>(AWParam) == FList) OnQueueContextMenu(ALParam);
      if (FOutput && reinterpret_cast<HWND>(AWParam) == FOutput->Handle()) {
        const HMENU menu = BuildOutputContextMenu(AvailableCommands());
        POINT at{GET_X_LPARAM(ALParam), GET_Y_LPARAM(ALParam)};
        if (at.x == -1 && at.y == -1) GetCursorPos(&at);
        TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, FWindow, nullptr);
        DestroyMenu(menu);
      }
      return 0;
    case WM_NOTIFY: return OnNotify(reinterpret_cast<NMHDR*>(ALParam));
    case WM_DROPFILES: OnDropFiles(reinterpret_cast<HDROP>(AWParam)); return 0;
    case WM_QV_CALCULATENEXT: FRun->CalculateNextPosted(); return 0;
    case WM_QV_FIRSTSHOW: AutoStartIfEnabled(); return 0;
    case WM_QV_FOLDERSLISTED: FoldersListed(); return 0;
    case WM_COPYDATA: return TakeHandOver(reinterpret_cast<const COPYDATASTRUCT*>(ALParam));
    case WM_QV_HANDEDOVER: CarryOutHandOver(); return 0;
    case WM_QV_ADDLISTED: AddListedSlice(); return 0;
    case WM_QV_REBUILDOUTPUT: RebuildOutput(); return 0;
    case WM_QV_NOTICES:
      while (!FNotices.empty()) {
        const std::string text = std::move(FNotices.front());
        FNotices.pop_front();
        ShowErrorBox(FWindow, Utf8ToWide(text));
      }
      return 0;
    case WM_TIMER:
      if (AWParam == TaskbarTimerId) FRun->TaskbarTimerFired();
      if (AWParam == BusyDelayTimerId) ShowBusyWindow();
      if (AWParam == BusyCountTimerId && !(FFolderListing && FFolderListing->RequestCount()))
        KillTimer(FWindow, BusyCountTimerId);
      return 0;
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(ALParam);
      info->ptMinTrackSize = {Scale(480, FDpi), Scale(360, FDpi)};
      return 0;
    }
    case WM_EXITSIZEMOVE: StoreGeometry(); return 0;
    case WM_CLOSE:
      // A modal loop (a dialog, a message box, a menu) of one of this window's handlers is
      // on the stack below: the window may not go before it returns (a close from the
      // taskbar or a second instance waits). The busy window disables it too, but runs no
      // loop, and over a modal dialog it leaves the owner's state to the dialog.
      if (FDispatchDepth > 1 || (!IsWindowEnabled(FWindow) && !(FBusy && FBusy->HoldsOwner()))) return 0;
      CloseBusyWindow();
      FFolderListing.reset();
      FIntake.Clear();
      FRun->StopAndWait();
      Settings()->SetMaximized(IsZoomed(FWindow) != FALSE);
      if (!IsReadOnly()) SaveSettings();
      DestroyWindow(FWindow);
      return 0;
    case WM_DESTROY:
      // HTML Help's windows go with the main window, not while the process ends.
      CloseHelp();
      // Whatever still watches the dispatcher goes before it.
      CloseBusyWindow();
      FFolderListing.reset();
      FRun.reset();
      FCalculator.reset();
      FDispatcher.reset();
      if (GMainForm == this) GMainForm = nullptr;
      NlsManager().UnsubscribeLanguageChanged(FLanguageSubscription);
      if (FDropTarget) FDropTarget->Revoke();
      FDropTarget = nullptr;
      Settings()->OnOptionChange(nullptr);
      if (FMenu.Accelerators) DestroyAcceleratorTable(FMenu.Accelerators);
      FMenu.Accelerators = nullptr;
      if (FFont) DeleteObject(FFont);
      if (FDropFont) DeleteObject(FDropFont);
      PostQuitMessage(0);
      return 0;
    default:
      if (AMsg == FTaskbarButton.CreatedMessage()) {
        FTaskbarButton.ButtonCreated(FWindow);
        return 0;
      }
      return DefWindowProcW(FWindow, AMsg, AWParam, ALParam);
  }
}

LRESULT CALLBACK TMainForm::WindowProc(HWND AWindow, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  auto* form = reinterpret_cast<TMainForm*>(GetWindowLongPtrW(AWindow, GWLP_USERDATA));
  if (AMsg == WM_NCCREATE) {
    form = static_cast<TMainForm*>(reinterpret_cast<CREATESTRUCTW*>(ALParam)->lpCreateParams);
    form->FWindow = AWindow;
    SetWindowLongPtrW(AWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
  }
  if (!form) return DefWindowProcW(AWindow, AMsg, AWParam, ALParam);
  if (AMsg == WM_NCDESTROY) {
    SetWindowLongPtrW(AWindow, GWLP_USERDATA, 0);
    // Freed once no handler of it is on the stack any more (the close that destroys it).
    if (form->FOwnedByWindow) {
      if (form->FDispatchDepth > 0)
        form->FFreeWhenUnwound = true;
      else
        delete form;
    }
    return DefWindowProcW(AWindow, AMsg, AWParam, ALParam);
  }
  ++form->FDispatchDepth;
  const LRESULT result = Guarded(AWindow, [&] { return form->Handle(AMsg, AWParam, ALParam); });
  if (--form->FDispatchDepth == 0 && form->FFreeWhenUnwound) delete form;
  return result;
}

}  // namespace

bool ShowMainForm(int AShowCommand, const std::string& ACmdLine) {
  auto form = std::make_unique<TMainForm>();
  if (!form->Create(AShowCommand, ACmdLine)) return false;
  form.release();  // the window frees it with itself
  return true;
}

bool TranslateMainFormShortcut(MSG& AMsg) { return GMainForm && GMainForm->TranslateShortcut(AMsg); }

IDropTarget* MainFormDropTarget() { return GMainForm ? GMainForm->DropTarget() : nullptr; }
