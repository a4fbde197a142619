#pragma once
// The main window's class, shared by the files that implement it by concern: creation,
// layout, language and the window procedure (wndMainForm.cpp); the queue's rows, filter,
// selection and drawing (wndMainFormQueue.cpp); what joins the queue, from dialogs, drops,
// lists, folder listings, the command line and a second instance (wndMainFormIntake.cpp);
// the commands and their dialogs (wndMainFormCommands.cpp). Private to those files.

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
#include "uThreadedListRead.h"
#include "uQueueProbe.h"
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
#include "uWinOwners.h"
#include "uWindowBase.h"
#include "uTaskbarButton.h"
#include "uDropTarget.h"
#include "uDialogParts.h"
#include "uShellDialogs.h"
#include "uFolderIntake.h"
#include "uEditBoxKeys.h"
#include "uWindowPlacement.h"
#include "NxVisualLib.Progress.h"
#include "uHelpFile.h"
#include "uHelpHelper.h"
#include "uProductInfo.h"
#include "uShellLaunch.h"
#include "uDropPagePicture.h"
#include "uGlyphs.h"
#include "uSearchBoxView.h"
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


constexpr UINT WM_QV_CALCULATENEXT = WM_APP + 10;
constexpr UINT WM_QV_FIRSTSHOW = WM_APP + 11;
constexpr UINT WM_QV_FOLDERSLISTED = WM_APP + 12;
constexpr UINT WM_QV_HANDEDOVER = WM_APP + 13;
constexpr UINT WM_QV_ADDLISTED = WM_APP + 14;
constexpr UINT WM_QV_REBUILDOUTPUT = WM_APP + 15;
constexpr UINT WM_QV_NOTICES = WM_APP + 16;
constexpr UINT WM_QV_LISTREAD = WM_APP + 17;
// Listed files join the queue this many at a time, so that the window keeps answering
// (5,000 records take about 20 ms).
constexpr std::size_t ListedSlice = 5000;
// A list's records, made on the reading task, join faster than named files.
constexpr std::size_t ListedRecordSlice = 20000;
constexpr ULONGLONG ListedRowsInterval = 500;  // ms between the rows shown anew while a list joins
constexpr UINT_PTR TaskbarTimerId = 1, BusyDelayTimerId = 2, BusyCountTimerId = 3;

inline std::wstring SelectedHashesCaption(TNxHashes AHashes) {
  std::string text;
  for (TNxHash h : AHashes) text += (text.empty() ? "" : ", ") + std::string(HashDisplayName(h));
  return text.empty() ? UiText(StrNoHashes) : Utf8ToWide(text);
}

inline bool IsExistingFolder(const std::string& APath) {
  std::error_code ec;
  return std::filesystem::is_directory(std::filesystem::path(Utf8ToWide(APath)), ec) || NtIsDirectory(APath);
}

class TQuorvexMainForm final : public TWindowBase, public ICalculationView, public ITaskbarProgress {
 public:
  bool TranslateShortcut(MSG& AMsg) {
    if (!FMenu.Accelerators || !IsWindowEnabled(FWindow)) return false;
    if (AMsg.hwnd != FWindow && !IsChild(FWindow, AMsg.hwnd)) return false;
    if (AMsg.hwnd == FSearch && AMsg.message == WM_KEYDOWN && SearchBoxKey(static_cast<unsigned>(AMsg.wParam)))
      return AMsg.wParam == VK_ESCAPE;  // taken by the search box itself
    return TranslateAcceleratorW(FWindow, FMenu.Accelerators, &AMsg) != 0;
  }
  bool Create(int AShowCommand, const std::string& ACmdLine);
  // Tab, Shift+Tab, Enter on the default button and Alt+letters, as in a dialog.
  bool DialogKey(MSG& AMsg);
  // A key the search box keeps from the shortcuts; Esc empties a search there.
  bool SearchBoxKey(unsigned AKey);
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
    if (const int row = RowOf(AInfo); row >= 0) ShowRowInMiddle(row);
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
  void RunEnded(bool AVerified) override {
    AnnounceLiveRegion(FStatus);
    // What a verification found is worth a look: the taskbar button flashes until the
    // window comes to the front (and not at all when it is there already).
    if (!AVerified || GetForegroundWindow() == FWindow) return;
    FLASHWINFO flash{sizeof flash, FWindow, FLASHW_TRAY | FLASHW_TIMERNOFG, 0, 0};
    FlashWindowEx(&flash);
  }

  // ITaskbarProgress
  void SetState(TTaskbarState AState) override { FTaskbarButton.SetState(AState); }
  void SetValue(int ADone, int ATotal) override { FTaskbarButton.SetValue(ADone, ATotal); }
  void StartTimer() override { SetTimer(FWindow, TaskbarTimerId, 2000, nullptr); }
  void StopTimer() override { KillTimer(FWindow, TaskbarTimerId); }

 private:
  LRESULT HandleMessage(UINT AMsg, WPARAM AWParam, LPARAM ALParam) override;
  void OnCreate();
  HWND Child(const wchar_t* AClass, int AId, DWORD AStyle, DWORD AExStyle = 0);
  void BuildMenu();
  void ChooseLanguage(int AEntry);
  // The selected language's texts, shortcuts and direction, at creation and after a change.
  void ApplyLanguage();
  void ApplyTexts();
  void UpdateDefaultButton(bool ACalculateEnabled);
  LONG_PTR ButtonKindOf(HWND AButton) const;
  void SetHint(HWND AButton, const std::wstring& AText);
  int TextWidth(const std::wstring& AText) const;  // in the window's font
  void OptionChanged(TSettingsOption AOption);
  static TCommandSet AvailableCommands();
  TMainWindowState CurrentState() const;
  void ShowQueueContextMenu(POINT AScreen);
  // The Add and Remove buttons' menus, under the button.
  void ShowButtonDropDown(HWND AButton);
  void ShowMenuUnder(HWND AButton, HMENU AMenu);  // and destroys the menu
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
  // The records of AFiles that joined the queue (the rows are the caller's business).
  std::vector<TNxFileHashInfo*> QueueFiles(const std::vector<std::string>& AFiles, std::int64_t AOffset,
                                           std::int64_t ABlockSize, const std::vector<std::int64_t>* ASizes);
  // Lists are opened, folders listed in the background, files added; with AStart the run
  // starts once everything is in.
  void AddPaths(const std::vector<std::string>& APaths, bool AReplace, bool ARecursive, bool AStart);
  void AddFilesAndFolders(std::vector<std::string> AFiles, const std::vector<std::string>& AFolders, bool ARecursive,
                          bool AReplace, bool AStart, std::int64_t AOffset = 0, std::int64_t ABlockSize = 0);
  // The intake's current request is listed in the background.
  void StartListing();
  void FoldersListed();
  // A listing's end (or a request that had only files) reaches the queue.
  void ListingEnded(TListingEnd AEnd, std::vector<std::string> AFiles, std::vector<std::int64_t> ASizes);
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
  // The lists are read in the background in their turn, each into the queue once it
  // loaded; AParentFolder: where their relative names start (empty: each list's folder).
  // AReplaceOnce: shared with the rest of a drop, the first content replaces the queue.
  // AStart: the run starts once a list that loaded has joined the queue.
  void OpenLists(const std::vector<std::string>& ALists, const std::shared_ptr<bool>& AReplaceOnce,
                 const std::string& AParentFolder, TListFailure AFailure, bool AStart);
  void SubmitIntake(TFolderIntakeRequest ARequest);
  // The intake's current request is a list: read on its task.
  void StartListRead();
  void ListRead();
  // A recent list that did not load: said, and the entry dropped if the user wants.
  void SayListFailed(const std::string& AList, TChecksumFileResult AResult);
  void AddListedRecords();
  // Every queued record has its row but the AJustAdded last ones: no filter hides any.
  bool AllRowsShown(std::size_t AJustAdded) const;
  // Rows for a slice of a listing or a list that joined: after the others while every
  // record is shown (true), else the rows made anew now and then and after ALastSlice.
  bool ShowJoinedRows(const std::vector<TNxFileHashInfo*>& AAdded, bool ALastSlice);
  // The look-ups of the records that joined unprobed; made when first needed.
  TQueueProbe& Probe();
  void Probed(const std::vector<TNxFileHashInfo*>& AMissing);
  // The list's and the probe's tasks go (the window closes).
  void StopListTasks();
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
  // The row in the middle of the queue's view, as far as the rows allow: the tracking of
  // the item in progress.
  void ShowRowInMiddle(int ARow);
  // The tool bar's tracking button was pressed: following on shows the item in progress.
  void TrackWorkClicked();
  // The user scrolled the queue: while a run goes on he wants to look elsewhere.
  void QueueScrolledByUser();
  // The search options' menu, under the button.
  void ShowSearchOptionsMenu();
  // The program's own pictures (tool bar, search box, split buttons' arrows) in the
  // theme's text colour at the window's size.
  void ApplyPictures();
  // The window moved to a monitor of another scale: fonts, pictures, rows and measures anew.
  void DpiChanged(int ADpi, const RECT& ASuggested);
  TNxFileHashInfo* FocusedRecord() const;  // the focused visible record, or none
  void AutoStartIfEnabled() { StartIf(Settings()->AutoStartCalc()); }
  void StartIf(bool AStart);
  static int RowOf(const TNxFileHashInfo& AInfo) { return TQueueRows::RowOf(AInfo); }
  // The mouse over the queue: a digest badge under it shows its digest in the title.
  void TrackHotBadge(POINT AClient);
  void TrackHotBadgeAtCursor();
  static LRESULT CALLBACK ListProc(HWND AWindow, UINT AMsg, WPARAM AWParam, LPARAM ALParam, UINT_PTR, DWORD_PTR AData);

  HWND FList = nullptr, FStatus = nullptr, FPause = nullptr, FSkip = nullptr, FCalculate = nullptr;
  HWND FSelectFiles = nullptr, FSelectFolder = nullptr, FVerify = nullptr, FDropText = nullptr;
  HWND FAddFiles = nullptr, FRemove = nullptr, FHashes = nullptr;
  HWND FTrackWork = nullptr, FSelectAllButton = nullptr;  // the tool bar's picture buttons
  TOwnedIcon FTrackIcon, FSelectAllIcon;
  TGdiObject<HFONT> FFont, FDropFont, FEmptyFont;
  HWND FTips = nullptr;  // the buttons' hints
  HWND FDefaultButton = nullptr;  // Calculate, or Select files while nothing can be calculated
  int FDpi = 96;
  TNxFileHashList FFiles;
  std::unique_ptr<TNxWindowDispatcher> FDispatcher;
  std::unique_ptr<TNxHashCalculator> FCalculator;
  std::unique_ptr<TCalculationRun> FRun;
  std::unique_ptr<TQueueCardPainter> FPainter;
  std::unique_ptr<TThreadedEnumFolder> FFolderListing;
  std::unique_ptr<TThreadedListRead> FListRead;
  std::unique_ptr<TQueueProbe> FProbe;
  ULONGLONG FListedRowsShown = 0;  // when the rows last followed a joining list
  std::unique_ptr<TCustomBusyForm> FBusy;
  std::unique_ptr<TNxCircularProgressControl> FSpinner;
  TTaskbarButton FTaskbarButton;
  // A finished listing on its way into the queue.
  struct TListedFiles {
    std::vector<std::string> Files;
    std::vector<std::int64_t> Sizes;  // beside Files; -1 where unknown
    std::size_t Next = 0;
    TNxFileHashInfoList Records;  // lists' records, joining before Files
    std::size_t NextRecord = 0;
    bool Start = false;
    std::int64_t Offset = 0, BlockSize = 0;
  };
  std::optional<TListedFiles> FListed;
  TMRUList FRecentLists;
  TMainMenu FMenu;
  TQueueFilter FFilter;
  HWND FShowLabel = nullptr, FSearch = nullptr;  // FSearch: the search box's edit
  std::unique_ptr<TSearchBoxView> FSearchBox;
  HWND FFilterButtons[3] = {};  // in the order of TQueueFilterKind
  std::unique_ptr<TOutputPaneView> FOutput;
  std::unique_ptr<TSplitButtonGlyph> FSplitGlyph;
  TDropTarget* FDropTarget = nullptr;  // revoked on WM_DESTROY
  TFileDetailsForm* FDetails = nullptr;  // while the details dialog is open
  std::unique_ptr<THashListForm> FHashList;
  bool FOutputRebuildPosted = false;
  HMENU FRecentMenu = nullptr;
  std::vector<INlsLanguageInfo> FLanguages;  // the Language menu's folder languages, in its order
  int FLanguageSubscription = -1;
  int FOptionSubscription = 0;
  TFolderIntakeQueue FIntake;  // the folders to list, one listing at a time
  TQueueRows FRows;  // the rows shown, and the record under the mouse
  std::string FStartCommandLine;
  std::deque<std::string> FHandedOver;
  std::deque<std::string> FNotices;  // refusals of a command line, shown from a posted message
  bool FPlaced = false;  // geometry changes count only once the window has its saved place
  bool FKeepingAwake = false;  // the system is asked not to sleep while a run calculates
  bool FAutoScrolled = false;  // the queue scrolls to follow the run, not by the user's hand
  // The splitter between the queue and the output pane, and the pane's height as the user
  // left it (0 or less: none yet).
  RECT FSplitter{};
  int FPageBottom = 0, FOutputWanted = -1, FSplitGrab = 0;
  bool FSplitting = false;
};
