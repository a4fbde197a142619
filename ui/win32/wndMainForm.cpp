// The main window: creation, layout, language and texts, and the window procedure.

#include "wndMainFormClass.h"

namespace {

void SetRightToLeft(HWND AWindow, bool ARightToLeft) {
  const LONG_PTR style = GetWindowLongPtrW(AWindow, GWL_EXSTYLE);
  const LONG_PTR wanted = ARightToLeft ? style | WS_EX_LAYOUTRTL : style & ~static_cast<LONG_PTR>(WS_EX_LAYOUTRTL);
  if (wanted != style) SetWindowLongPtrW(AWindow, GWL_EXSTYLE, wanted);
}

BOOL CALLBACK SetChildRightToLeft(HWND AChild, LPARAM ARightToLeft) {
  // The output pane's paths and digests read left to right in every language.
  if (GetDlgCtrlID(AChild) != IdOutput) SetRightToLeft(AChild, ARightToLeft != 0);
  return TRUE;
}

}  // namespace

namespace {

// The one main window of the process, for the message loop's shortcuts.
TQuorvexMainForm* GMainForm = nullptr;

}  // namespace

bool TQuorvexMainForm::Create(int AShowCommand, const std::string& ACmdLine) {
  FStartCommandLine = ACmdLine;
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  TWindowClass windowClass{MainFormClassName, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)};
  // A program file without its icons (the tests) shows the system's.
  windowClass.Icon = LoadIconW(instance, L"MAINICON");
  if (!windowClass.Icon) windowClass.Icon = LoadIconW(nullptr, IDI_APPLICATION);
  windowClass.SmallIcon = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                        GetSystemMetrics(SM_CYSMICON), 0));
  const std::wstring title = Utf8ToWide(ApplicationTitle());
  if (!CreateBound(windowClass, LanguageLayoutStyle(), title.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                   CW_USEDEFAULT, 760, 560, nullptr))
    return false;
  FreeWithWindow();
  PlaceWindow();
  ShowWindow(FWindow, Settings()->Maximized() ? SW_SHOWMAXIMIZED : AShowCommand);
  FPlaced = true;
  UpdateWindow(FWindow);
  PostMessageW(FWindow, WM_QV_FIRSTSHOW, 0, 0);
  return true;
}

HWND TQuorvexMainForm::Child(const wchar_t* AClass, int AId, DWORD AStyle, DWORD AExStyle) {
  return CreateControl(FWindow, AClass, AId, AStyle, FFont.get(), AExStyle);
}

void TQuorvexMainForm::OnCreate() {
  FDpi = WindowDpi(FWindow);
  FOutputWanted = Settings()->ResultBoxHeight();
  FFont.reset(CreateUiFont(L"Segoe UI", 9, false, FDpi));
  FDropFont.reset(CreateUiFont(L"Segoe UI", 18, true, FDpi));
  FEmptyFont.reset(CreateUiFont(L"Segoe UI", 11, true, FDpi));
  FPainter = std::make_unique<TQueueCardPainter>(FDpi);

  // Each with its drop-down of the commands of its kind.
  FAddFiles = Child(L"BUTTON", IdAddFiles, WS_VISIBLE | WS_TABSTOP | BS_SPLITBUTTON);
  FRemove = Child(L"BUTTON", IdRemove, WS_VISIBLE | WS_TABSTOP | BS_SPLITBUTTON);
  // Pictures only; their window texts are the names screen readers say.
  FTrackWork = Child(L"BUTTON", IdTrackWork, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX | BS_PUSHLIKE | BS_ICON);
  Button_SetCheck(FTrackWork, Settings()->TrackQueueProgress() ? BST_CHECKED : BST_UNCHECKED);
  // Never disabled: the system greys a disabled icon into a block, and Select all of an
  // empty queue is simply nothing (the command table decides).
  FSelectAllButton = Child(L"BUTTON", IdSelectAllButton, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_ICON);
  FHashes = Child(L"BUTTON", IdHashes, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_LEFT);
  FDropText = Child(L"STATIC", IdDropText, SS_OWNERDRAW);  // the invitation's picture
  SendMessageW(FDropText, WM_SETFONT, reinterpret_cast<WPARAM>(FDropFont.get()), FALSE);
  FSelectFiles = Child(L"BUTTON", IdSelectFiles, WS_TABSTOP | BS_COMMANDLINK);
  FSelectFolder = Child(L"BUTTON", IdSelectFolder, WS_TABSTOP | BS_COMMANDLINK);
  FVerify = Child(L"BUTTON", IdVerify, WS_TABSTOP | BS_COMMANDLINK);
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
  MarkAsLiveRegion(FStatus);  // the end of a run is said, not only shown
  // The spinner beside the status while a run is active.
  FSpinner = std::make_unique<TNxCircularProgressControl>(FWindow, 0, 0, Scale(20, FDpi));
  FSpinner->Change([](TNxCircularProgress& ARing) { ARing.SetState(cpsMarquee); });
  ShowWindow(FSpinner->Handle(), SW_HIDE);
  FPause = Child(L"BUTTON", IdPause, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | WS_DISABLED);
  FSkip = Child(L"BUTTON", IdSkip, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | WS_DISABLED);
  FCalculate = Child(L"BUTTON", IdCalculate, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON);
  // Hints for the buttons whose captions say less than what they do.
  FTips = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, FWindow, nullptr, GetModuleHandleW(nullptr),
                          nullptr);
  SendMessageW(FTips, TTM_SETMAXTIPWIDTH, 0, Scale(400, FDpi));  // the algorithm list breaks into lines
  SendMessageW(FTips, TTM_SETDELAYTIME, TTDT_AUTOPOP, 5000);
  FSearchBox = std::make_unique<TSearchBoxView>(FWindow, IdSearch, IdSearchOptions, IdSearchClear, FFont.get(), FDpi);
  FSearch = FSearchBox->Edit();
  ApplyPictures();
  for (HWND button : {FAddFiles, FRemove, FTrackWork, FSelectAllButton, FHashes, FPause, FSkip,
                      FSearchBox->OptionsButton(), FSearchBox->ClearButton()}) {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = GetParent(button);
    tool.uId = reinterpret_cast<UINT_PTR>(button);
    tool.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(FTips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
  // The filter bar over the queue: the three kinds and the search box.
  FShowLabel = Child(L"STATIC", IdShowLabel, SS_LEFT | SS_CENTERIMAGE | SS_NOPREFIX);
  for (int i = 0; i < 3; ++i)
    FFilterButtons[i] = Child(L"BUTTON", IdFilterAll + i, BS_AUTORADIOBUTTON | BS_PUSHLIKE | (i == 0 ? WS_GROUP | WS_TABSTOP : 0));
  Button_SetCheck(FFilterButtons[0], BST_CHECKED);
  TQueueFilterOptions filter;
  filter.SearchDigests = Settings()->SearchIncludeDigests();
  filter.RegularExpression = Settings()->SearchUseRegExp();
  FFilter.SetOptions(filter);
  FOutput = std::make_unique<TOutputPaneView>(FWindow, IdOutput);
  SetWindowLongPtrW(FOutput->Handle(), GWL_STYLE, GetWindowLongPtrW(FOutput->Handle(), GWL_STYLE) | WS_TABSTOP);
  // Tab walks the window top to bottom: the tool bar, the drop page's links or the queue
  // with its output pane, the search box and the filter, then the command bar. The next
  // group after the filter buttons starts a group of its own, so arrows stay inside it.
  HWND previous = nullptr;
  for (HWND control : {FAddFiles, FRemove, FTrackWork, FSelectAllButton, FHashes, FSelectFiles, FSelectFolder, FVerify,
                       FList, FOutput->Handle(), FSearchBox->OptionsButton(), FSearch, FFilterButtons[0],
                       FFilterButtons[1], FFilterButtons[2], FPause, FSkip, FCalculate}) {
    SetWindowPos(control, previous ? previous : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    previous = control;
  }
  SetWindowLongPtrW(FPause, GWL_STYLE, GetWindowLongPtrW(FPause, GWL_STYLE) | WS_GROUP);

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
  FOptionSubscription =
      Settings()->SubscribeOptionChange([this](TSettings&, TSettingsOption AOption) { OptionChanged(AOption); });
  CarryOutCommandLine(FStartCommandLine);
  QueueChanged();
}

void TQuorvexMainForm::ApplyTexts() {
  SetWindowTextW(FShowLabel, UiText(StrShowLabel).c_str());
  SendMessageW(FSearch, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(UiText(StrSearchPlaceholder).c_str()));
  SetWindowTextW(FAddFiles, UiText(StrAddFiles).c_str());
  SetWindowTextW(FRemove, UiText(StrRemove).c_str());
  SetWindowTextW(FDropText, UiText(StrDragHere).c_str());
  SetWindowTextW(FSelectFiles, UiText(StrSelectFiles).c_str());
  SetWindowTextW(FSelectFolder, UiText(StrSelectFolder).c_str());
  SetWindowTextW(FVerify, UiText(StrVerify).c_str());
  SetWindowTextW(FSkip, UiText(StrSkip).c_str());
  SetHint(FAddFiles, UiText(StrAddFiles));
  SetHint(FRemove, UiText(StrRemove));
  SetHint(FSkip, UiText(StrSkip));
  SetWindowTextW(FTrackWork, UiText(StrTrackProgress).c_str());
  SetHint(FTrackWork, UiText(StrTrackProgress));
  SetWindowTextW(FSelectAllButton, UiText(StrSelectAll).c_str());
  SetHint(FSelectAllButton, UiText(StrSelectAll));
  FSearchBox->ApplyTexts(UiText(StrSearchOptions).c_str(), UiText(StrClearSearch).c_str());
  SetHint(FSearchBox->OptionsButton(), UiText(StrSearchOptions));
  SetHint(FSearchBox->ClearButton(), UiText(StrClearSearch));
  SetAccessibleName(FSearch, UiText(StrSearchPlaceholder));
  SetAccessibleName(FList, UiText(StrFileQueue));
}

void TQuorvexMainForm::ApplyPictures() {
  const int size = Scale(16, FDpi);
  const COLORREF text = GetSysColor(COLOR_BTNTEXT);
  FTrackIcon.reset(CreateGlyphIcon(size, text, Glyphs::Target));
  SendMessageW(FTrackWork, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(FTrackIcon.get()));
  FSelectAllIcon.reset(CreateGlyphIcon(size, text, Glyphs::SelectAll));
  SendMessageW(FSelectAllButton, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(FSelectAllIcon.get()));
  FSearchBox->ApplyLook(FDpi);
  FSplitGlyph = std::make_unique<TSplitButtonGlyph>(FDpi);
  FSplitGlyph->Attach(FAddFiles);
  FSplitGlyph->Attach(FRemove);
}

void TQuorvexMainForm::DpiChanged(int ADpi, const RECT& ASuggested) {
  FDpi = ADpi;
  // Every control in the window's font again (the pane keeps its own, measured in points);
  // the old fonts go only once no control holds them.
  TGdiObject<HFONT> font(CreateUiFont(L"Segoe UI", 9, false, FDpi)), dropFont(CreateUiFont(L"Segoe UI", 18, true, FDpi));
  for (HWND child = GetWindow(FWindow, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (child != FOutput->Handle())
      SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(child == FDropText ? dropFont.get() : font.get()), FALSE);
  FFont = std::move(font);
  FDropFont = std::move(dropFont);
  FEmptyFont.reset(CreateUiFont(L"Segoe UI", 11, true, FDpi));
  FPainter = std::make_unique<TQueueCardPainter>(FDpi);
  const HIMAGELIST rows = ImageList_Create(1, FPainter->Metrics().RowHeight(), ILC_COLOR32, 1, 0);
  if (const HIMAGELIST old = ListView_SetImageList(FList, rows, LVSIL_SMALL)) ImageList_Destroy(old);
  SendMessageW(FTips, TTM_SETMAXTIPWIDTH, 0, Scale(400, FDpi));
  ApplyPictures();
  // The system's suggestion keeps the window where the user dragged it, at the new size.
  SetWindowPos(FWindow, nullptr, ASuggested.left, ASuggested.top, ASuggested.right - ASuggested.left,
               ASuggested.bottom - ASuggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  Layout();
  RedrawWindow(FWindow, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void TQuorvexMainForm::UpdateDefaultButton(bool ACalculateEnabled) {
  // Enter starts the work there is: Calculate when it can, else choosing files.
  const HWND wanted = ACalculateEnabled ? FCalculate : FSelectFiles;
  if (wanted == FDefaultButton) return;
  if (FDefaultButton) SendMessageW(FDefaultButton, BM_SETSTYLE, ButtonKindOf(FDefaultButton), TRUE);
  FDefaultButton = wanted;
  SendMessageW(wanted, BM_SETSTYLE, wanted == FCalculate ? BS_DEFPUSHBUTTON : BS_DEFCOMMANDLINK, TRUE);
  // The new default takes the focus when the user can see it and is not typing elsewhere.
  const HWND focus = GetFocus();
  if (IsWindowVisible(FWindow) && IsWindowVisible(wanted) && focus != FSearch && focus != FOutput->Handle())
    SetFocus(wanted);
}

LONG_PTR TQuorvexMainForm::ButtonKindOf(HWND AButton) const {
  return AButton == FCalculate ? BS_PUSHBUTTON : BS_COMMANDLINK;
}

bool TQuorvexMainForm::DialogKey(MSG& AMsg) {
  if (AMsg.hwnd != FWindow && !IsChild(FWindow, AMsg.hwnd)) return false;
  return IsDialogMessageW(FWindow, &AMsg) != FALSE;
}

void TQuorvexMainForm::SetHint(HWND AButton, const std::wstring& AText) {
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = GetParent(AButton);
  tool.uId = reinterpret_cast<UINT_PTR>(AButton);
  tool.lpszText = const_cast<wchar_t*>(AText.c_str());  // copied by the control
  SendMessageW(FTips, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

int TQuorvexMainForm::TextWidth(const std::wstring& AText) const {
  const HDC dc = GetDC(FWindow);
  const HGDIOBJ old = SelectObject(dc, FFont.get());
  SIZE size{};
  GetTextExtentPoint32W(dc, AText.c_str(), static_cast<int>(AText.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(FWindow, dc);
  return static_cast<int>(size.cx);
}

void TQuorvexMainForm::ApplyLanguage() {
  // Children take the direction at creation only: each is turned round with the window.
  const bool rightToLeft = LanguageLayoutStyle() != 0;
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

void TQuorvexMainForm::ChooseLanguage(int AEntry) {
  TNlsManager& texts = NlsManager();
  TSettings& settings = *Settings();
  if (AEntry == 0)
    ChooseAutomaticLanguage(texts, settings);
  else if (AEntry == 1)
    ChooseBuiltInLanguage(texts, settings);
  else if (!ChooseFolderLanguage(texts, settings, FLanguages[static_cast<std::size_t>(AEntry - 2)]))
    return;
  SaveSettings();
}

// Options another window changes while this one is open: the one way each reaches it.
void TQuorvexMainForm::OptionChanged(TSettingsOption AOption) {
  switch (AOption) {
    case stgShowLanguageMenuItem: BuildMenu(); break;
    case stgIgnorePathNotExist: FFiles.SetIgnorePathNotExist(Settings()->IgnorePathNotExist()); break;
    case stgMaxRecentFiles:
      FRecentLists.SetMRUSize(Settings()->MaxRecentFiles());
      BuildRecentMenu();
      break;
    case stgTrackQueueProgress:
      Button_SetCheck(FTrackWork, Settings()->TrackQueueProgress() ? BST_CHECKED : BST_UNCHECKED);
      break;
    case stgAutoSelectFilesOnCompletion: FRun->SetAutoSelectOnCompletion(Settings()->AutoSelectFilesOnCompletion()); break;
    case stgDigestOutputType:
      RequestOutputRebuild();
      RepaintAll();
      break;
    default: break;
  }
}

TCommandSet TQuorvexMainForm::AvailableCommands() {
  TCommandSet commands;
  for (TMainCommand command :
       {cmdAddFiles, cmdAddFolder, cmdRemove, cmdRemoveAll, cmdOpenList, cmdSaveList, cmdReopen, cmdEmptyRecent,
        cmdCalculate, cmdExit, cmdSelectAll, cmdClear, cmdClearEverything, cmdClearDigest, cmdClearComparison,
        cmdSelectHashes, cmdRefresh, cmdContextSkip, cmdContextShowInExplorer, cmdContextClear, cmdContextRemove,
        cmdShowAll, cmdShowInvalids, cmdShowErrors, cmdFind, cmdUseRegExp, cmdSearchDigests, cmdCopy, cmdHashText,
        cmdCompareDigests, cmdContextCompareDigests, cmdContextCopyDigest, cmdAddPath, cmdAddProcess, cmdPreferences, cmdTroubleshooting,
        cmdAbout, cmdReportBug, cmdViewDetails, cmdContextViewDetails, cmdQueryVirusTotal, cmdContextQueryVirusTotal})
    commands.Add(command);
  if (Settings()->ShowLanguageMenuItem()) commands.Add(cmdLanguageMenu);
  // An item that could open nothing is left out.
  if (HelpFileExists()) commands.Add(cmdHelp);
  commands.Add(cmdSearchOnline).Add(cmdSearchOnlineFileName);
  for (int i = 0; i < HashCount; ++i) commands.Add(SearchOnlineCommand(HashAt(i)));
  return commands;
}

void TQuorvexMainForm::BuildMenu() {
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

TMainWindowState TQuorvexMainForm::CurrentState() const {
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

void TQuorvexMainForm::ShowButtonDropDown(HWND AButton) {
  ShowMenuUnder(AButton, AButton == FAddFiles ? BuildAddDropDown(AvailableCommands()) : BuildRemoveDropDown(AvailableCommands()));
}

void TQuorvexMainForm::ShowSearchOptionsMenu() {
  ShowMenuUnder(FSearchBox->OptionsButton(), BuildSearchOptionsMenu(AvailableCommands()));
}

void TQuorvexMainForm::ShowMenuUnder(HWND AButton, HMENU AMenu) {
  RECT r;
  GetWindowRect(AButton, &r);
  // From the button's leading edge, a pixel under it.
  const bool rightToLeft = (GetWindowLongW(FWindow, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
  TrackPopupMenu(AMenu, (rightToLeft ? TPM_RIGHTALIGN : TPM_LEFTALIGN) | TPM_TOPALIGN, rightToLeft ? r.right : r.left,
                 r.bottom + 1, 0, FWindow, nullptr);
  DestroyMenu(AMenu);
}

void TQuorvexMainForm::PlaceWindow() {
  const std::shared_ptr<TSettings> settings = Settings();
  // Without a saved size, the designed one at the window's scale.
  int width = Scale(760, FDpi), height = Scale(560, FDpi);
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
  // A place whose title bar is on no monitor (one was removed since) comes back onto the
  // nearest one, where the user can reach it.
  const POINT titleBar{left + std::min(width / 2, Scale(40, FDpi)), top + Scale(8, FDpi)};
  if (!MonitorFromPoint(titleBar, MONITOR_DEFAULTTONULL)) {
    const RECT saved{left, top, left + width, top + height};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromRect(&saved, MONITOR_DEFAULTTONEAREST), &monitor)) {
      const RECT& work = monitor.rcWork;
      const TScreenRect placed =
          OntoWorkArea({left, top, left + width, top + height}, {work.left, work.top, work.right, work.bottom});
      left = placed.Left;
      top = placed.Top;
      width = placed.Width();
      height = placed.Height();
    }
  }
  SetWindowPos(FWindow, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TQuorvexMainForm::StoreGeometry() {
  if (!FPlaced || IsZoomed(FWindow) || IsIconic(FWindow)) return;
  RECT window;
  GetWindowRect(FWindow, &window);
  const std::shared_ptr<TSettings> settings = Settings();
  settings->SetLeft(window.left);
  settings->SetTop(window.top);
  settings->SetWidth(window.right - window.left);
  settings->SetHeight(window.bottom - window.top);
}

void TQuorvexMainForm::Layout() {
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
  // The picture buttons are square, a group of their own between two wider gaps.
  const int trackLeft = gap * 4 + addWidth + removeWidth;
  MoveWindow(FTrackWork, trackLeft, barTop, barHeight, barHeight, TRUE);
  MoveWindow(FSelectAllButton, trackLeft + barHeight + Scale(2, FDpi), barTop, barHeight, barHeight, TRUE);
  const int hashesLeft = trackLeft + 2 * barHeight + Scale(2, FDpi) + gap * 2;
  const int hashesRoom = std::max(buttonWidth, w - hashesLeft - gap);
  // The algorithms by name when they fit, else by their number (the hint names them all).
  const TNxHashes hashes = Settings()->SelectedHashes();
  SetTextIfChanged(FHashes, SelectedHashesCaption(hashes));
  if (widthOf(FHashes, 16) > hashesRoom)
    SetTextIfChanged(FHashes, Utf8ToWide(NlsManager().GetFormattedString(StrAlgorithmCount, {hashes.Count()})));
  const int hashesWidth = std::min(widthOf(FHashes, 16), hashesRoom);
  MoveWindow(FHashes, hashesLeft, barTop, hashesWidth, barHeight, TRUE);

  const int commandTop = h - gap - buttonHeight;
  const int calcLeft = w - gap - buttonWidth, skipLeft = calcLeft - gap - buttonWidth, pauseLeft = skipLeft - gap - buttonWidth;
  MoveWindow(FCalculate, calcLeft, commandTop, buttonWidth, buttonHeight, TRUE);
  MoveWindow(FSkip, skipLeft, commandTop, buttonWidth, buttonHeight, TRUE);
  MoveWindow(FPause, pauseLeft, commandTop, buttonWidth, buttonHeight, TRUE);
  const int spinnerSize = Scale(20, FDpi);
  MoveWindow(FSpinner->Handle(), gap, commandTop + (buttonHeight - spinnerSize) / 2, spinnerSize, spinnerSize, TRUE);
  // The status starts after the spinner's place, shown or not, so that it never jumps.
  const int statusLeft = gap * 2 + spinnerSize;
  MoveWindow(FStatus, statusLeft, commandTop, std::max(0, pauseLeft - gap - statusLeft), buttonHeight, TRUE);

  const int pageTop = barTop + barHeight + gap, pageBottom = commandTop - gap;
  // The filter bar takes a row above the queue while the queue page shows.
  const bool queuePage = FFiles.Count() > 0;
  // The label and the filter buttons as wide as their captions (a translation may be
  // longer; a count grows with the queue): the caption and 30 pixels of room.
  auto captionWidth = [&](HWND AControl) {
    const int length = GetWindowTextLengthW(AControl);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(AControl, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return TextWidth(text);
  };
  const int filterHeight = Scale(24, FDpi), labelWidth = captionWidth(FShowLabel) + Scale(8, FDpi);
  const int searchWidth = std::clamp(w / 3, Scale(120, FDpi), Scale(280, FDpi));
  int left = gap;
  MoveWindow(FShowLabel, left, pageTop, labelWidth, filterHeight, TRUE);
  left += labelWidth;
  for (HWND button : FFilterButtons) {
    const int filterWidth = captionWidth(button) + Scale(30, FDpi);
    MoveWindow(button, left, pageTop, filterWidth, filterHeight, TRUE);
    left += filterWidth + Scale(4, FDpi);
  }
  FSearchBox->Move(std::max(left, w - gap - searchWidth), pageTop, searchWidth, filterHeight);
  const int listTop = queuePage ? pageTop + filterHeight + Scale(6, FDpi) : pageTop;
  // The output pane under the queue, as high as the splitter between them was left.
  const int splitter = Scale(6, FDpi);
  const int outputHeight =
      queuePage ? OutputPaneHeight(pageBottom - listTop, FOutputWanted, Scale(60, FDpi), Scale(50, FDpi), splitter) : 0;
  const int listBottom = queuePage ? pageBottom - outputHeight - splitter : pageBottom;
  FSplitter = queuePage ? RECT{gap, listBottom, w - gap, listBottom + splitter} : RECT{};
  FPageBottom = pageBottom;
  MoveWindow(FList, gap, listTop, w - 2 * gap, std::max(0, listBottom - listTop), TRUE);
  MoveWindow(FOutput->Handle(), gap, pageBottom - outputHeight, w - 2 * gap, outputHeight, TRUE);
  ListView_SetColumnWidth(FList, 0, std::max(0, w - 2 * gap - GetSystemMetrics(SM_CXVSCROLL) - Scale(4, FDpi)));

  // The empty page: the invitation's picture and three command links, centred as one block.
  const int linkWidth = Scale(300, FDpi), linkHeight = Scale(44, FDpi);
  const SIZE picture = DropPictureSize(FWindow, FDropFont.get(), WindowText(FDropText), FDpi);
  const int block = picture.cy + Scale(16, FDpi) + 3 * linkHeight + 2 * Scale(8, FDpi);
  int top = pageTop + std::max(0, (pageBottom - pageTop - block) / 2);
  const int pictureWidth = std::min(static_cast<int>(picture.cx), w - 2 * gap);
  MoveWindow(FDropText, (w - pictureWidth) / 2, top, pictureWidth, picture.cy, TRUE);
  top += picture.cy + Scale(16, FDpi);
  for (HWND link : {FSelectFiles, FSelectFolder, FVerify}) {
    MoveWindow(link, (w - linkWidth) / 2, top, linkWidth, linkHeight, TRUE);
    top += linkHeight + Scale(8, FDpi);
  }
}

void TQuorvexMainForm::SetSelectedHashes(TNxHashes AHashes) {
  Settings()->SetSelectedHashes(AHashes);
  FRun->SetSelectedHashes(AHashes);
  // The whole list in the hint: the caption may have to make do with a count.
  const std::wstring list = SelectedHashesCaption(AHashes);
  SetHint(FHashes, UiText(StrSelectHashesHint) + (AHashes.Empty() ? L"" : L"\n" + list));
  Layout();
}

void TQuorvexMainForm::ShowButtons(const TRunButtons& AButtons) {
  SetTextIfChanged(FCalculate, UiText(AButtons.Running ? StrStop : StrCalculate));
  EnableWindow(FCalculate, AButtons.CalculateEnabled);
  SetTextIfChanged(FPause, UiText(AButtons.PauseShowsResume ? StrResume : StrPause));
  SetHint(FPause, UiText(AButtons.PauseShowsResume ? StrResume : StrPause));
  EnableWindow(FPause, AButtons.PauseEnabled);
  EnableWindow(FSkip, AButtons.SkipEnabled);
  EnableWindow(FHashes, AButtons.AlgorithmsEnabled);
  if (!AButtons.AlgorithmsEnabled && FHashList) FHashList->Hide();
  UpdateDefaultButton(AButtons.CalculateEnabled);
  if ((IsWindowVisible(FSpinner->Handle()) != FALSE) != AButtons.SpinnerVisible) {
    ShowWindow(FSpinner->Handle(), AButtons.SpinnerVisible ? SW_SHOWNA : SW_HIDE);
    FSpinner->Refresh();  // its timer runs only while it shows
  }
  // A long run keeps the machine from sleeping; a pause or the end lets it sleep again.
  if (const bool awake = KeepsMachineAwake(AButtons); awake != FKeepingAwake) {
    SetThreadExecutionState(awake ? ES_CONTINUOUS | ES_SYSTEM_REQUIRED : ES_CONTINUOUS);
    FKeepingAwake = awake;
  }
}

LRESULT TQuorvexMainForm::HandleMessage(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  switch (AMsg) {
    case WM_CREATE:
      GMainForm = this;
      OnCreate();
      return 0;
    case WM_SIZE: Layout(); return 0;
    case WM_COMMAND:
      if (LOWORD(AWParam) == IdSearch) {
        if (HIWORD(AWParam) == EN_CHANGE) {
          FSearchBox->TextChanged();
          SearchChanged();
        }
        return 0;
      }
      if (LOWORD(AWParam) == IdOutput) return 0;  // the pane's focus and change notices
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
    case WM_DRAWITEM:
      if (AWParam == IdDropText) {
        const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(ALParam);
        DrawDropPicture(draw->hDC, draw->rcItem, FDropFont.get(), WindowText(FDropText), FDpi);
        return TRUE;
      }
      return Default(AMsg, AWParam, ALParam);
    case WM_SYSCOLORCHANGE:
      // Only top-level windows hear of it: the pane takes the new colours from here.
      if (FOutput) {
        FOutput->ApplySystemColours();
        SendMessageW(FOutput->Handle(), WM_SYSCOLORCHANGE, AWParam, ALParam);
      }
      // The program's own pictures are drawn in the text colour of the theme, the cards in
      // the theme's colours when it is a high-contrast one.
      ApplyPictures();
      FPainter = std::make_unique<TQueueCardPainter>(FDpi);
      RedrawWindow(FWindow, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
      return 0;
    case WM_DROPFILES: OnDropFiles(reinterpret_cast<HDROP>(AWParam)); return 0;
    case WM_QV_CALCULATENEXT: FRun->CalculateNextPosted(); return 0;
    case WM_QV_FIRSTSHOW: AutoStartIfEnabled(); return 0;
    case WM_QV_FOLDERSLISTED: FoldersListed(); return 0;
    case WM_QV_LISTREAD: ListRead(); return 0;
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
    case WM_DPICHANGED: DpiChanged(LOWORD(AWParam), *reinterpret_cast<const RECT*>(ALParam)); return 0;
    case DM_GETDEFID:
      return FDefaultButton ? MAKELRESULT(GetDlgCtrlID(FDefaultButton), DC_HASDEFID) : 0;
    case WM_NEXTDLGCTL: {
      // Tab and Shift+Tab, as the dialog manager asks a dialog for them.
      const HWND next = LOWORD(ALParam) ? reinterpret_cast<HWND>(AWParam)
                                        : GetNextDlgTabItem(FWindow, GetFocus(), AWParam != 0);
      if (next) {
        SetFocus(next);
        if (SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageW(next, EM_SETSEL, 0, -1);
      }
      return 0;
    }
    case WM_SETFOCUS:
      // The window's own focus goes on to a control: the default button, else the queue.
      if (FDefaultButton && IsWindowVisible(FDefaultButton))
        SetFocus(FDefaultButton);
      else if (IsWindowVisible(FList))
        SetFocus(FList);
      return 0;
    case WM_SETCURSOR:
      if (reinterpret_cast<HWND>(AWParam) == FWindow && LOWORD(ALParam) == HTCLIENT) {
        POINT at;
        GetCursorPos(&at);
        ScreenToClient(FWindow, &at);
        if (PtInRect(&FSplitter, at)) {
          SetCursor(LoadCursorW(nullptr, IDC_SIZENS));
          return TRUE;
        }
      }
      return Default(AMsg, AWParam, ALParam);
    case WM_LBUTTONDOWN:
      if (const POINT at{GET_X_LPARAM(ALParam), GET_Y_LPARAM(ALParam)}; PtInRect(&FSplitter, at)) {
        FSplitGrab = at.y - FSplitter.top;
        FSplitting = true;
        SetCapture(FWindow);
      }
      return 0;
    case WM_MOUSEMOVE:
      if (FSplitting) {
        FOutputWanted = FPageBottom - (GET_Y_LPARAM(ALParam) - FSplitGrab) - (FSplitter.bottom - FSplitter.top);
        Layout();
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      if (FSplitting) {
        FSplitting = false;
        if (AMsg == WM_LBUTTONUP) ReleaseCapture();
        // What the pane got, within its limits, is what the next start shows.
        RECT pane;
        GetWindowRect(FOutput->Handle(), &pane);
        FOutputWanted = pane.bottom - pane.top;
        Settings()->SetResultBoxHeight(FOutputWanted);
      }
      return 0;
    case WM_CLOSE:
      // A modal loop (a dialog, a message box, a menu) of one of this window's handlers is
      // on the stack below: the window may not go before it returns (a close from the
      // taskbar or a second instance waits). The busy window disables it too, but runs no
      // loop, and over a modal dialog it leaves the owner's state to the dialog.
      if (DispatchDepth() > 1 || (!IsWindowEnabled(FWindow) && !(FBusy && FBusy->HoldsOwner()))) return 0;
      CloseBusyWindow();
      FFolderListing.reset();
      StopListTasks();
      FIntake.Clear();
      FRun->StopAndWait();
      Settings()->SetMaximized(IsZoomed(FWindow) != FALSE);
      SaveSettings();
      DestroyWindow(FWindow);
      return 0;
    case WM_DESTROY:
      // HTML Help's windows go with the main window, not while the process ends.
      CloseHelp();
      // Whatever still watches the dispatcher goes before it.
      CloseBusyWindow();
      FFolderListing.reset();
      StopListTasks();
      FRun.reset();
      FCalculator.reset();
      FDispatcher.reset();
      if (GMainForm == this) GMainForm = nullptr;
      NlsManager().UnsubscribeLanguageChanged(FLanguageSubscription);
      if (FDropTarget) FDropTarget->Revoke();
      FDropTarget = nullptr;
      Settings()->UnsubscribeOptionChange(FOptionSubscription);
      if (FMenu.Accelerators) DestroyAcceleratorTable(FMenu.Accelerators);
      FMenu.Accelerators = nullptr;
      FFont.reset();
      FDropFont.reset();
      FEmptyFont.reset();
      PostQuitMessage(0);
      return 0;
    default:
      if (AMsg == FTaskbarButton.CreatedMessage()) {
        FTaskbarButton.ButtonCreated(FWindow);
        return 0;
      }
      return Default(AMsg, AWParam, ALParam);
  }
}

bool ShowMainForm(int AShowCommand, const std::string& ACmdLine) {
  auto form = std::make_unique<TQuorvexMainForm>();
  if (!form->Create(AShowCommand, ACmdLine)) return false;
  form.release();  // the window frees it with itself
  return true;
}

bool TranslateMainFormShortcut(MSG& AMsg) { return GMainForm && GMainForm->TranslateShortcut(AMsg); }

bool MainFormDialogKey(MSG& AMsg) { return GMainForm && GMainForm->DialogKey(AMsg); }

IDropTarget* MainFormDropTarget() { return GMainForm ? GMainForm->DropTarget() : nullptr; }
