// The main window's queue: the rows through the filter and the search, selection and
// focus by record, the output pane's rebuilds, the cards' drawing and the list's notifications.

#include "wndMainFormClass.h"

void TQuorvexMainForm::ShowQueueContextMenu(POINT AScreen) {
  const TMainCommandStates states = MainCommandStates(CurrentState());
  const HMENU menu = BuildQueueContextMenu(AvailableCommands());
  // Items that do not apply are not shown at all here.
  for (int i = GetMenuItemCount(menu) - 1; i >= 0; --i) {
    const std::optional<TMainCommand> command = MenuCommandOf(static_cast<int>(GetMenuItemID(menu, i)));
    if (command && !states[*command].Visible) DeleteMenu(menu, static_cast<UINT>(i), MF_BYPOSITION);
  }
  // What a double click does, in bold.
  SetMenuDefaultItem(menu, static_cast<UINT>(MenuCommandId(cmdContextViewDetails)), FALSE);
  TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, AScreen.x, AScreen.y, 0, FWindow, nullptr);
  DestroyMenu(menu);
}

void TQuorvexMainForm::OnQueueContextMenu(LPARAM APoint) {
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

void TQuorvexMainForm::ClearSelected(TNxFileHashInfoResets AResets) {
  const std::vector<TNxFileHashInfo*> items = SelectedItems();
  for (TNxFileHashInfo* item : items) item->Reset(AResets);
  if (AResets.Contains(fhirDigests)) FRun->ItemsCleared(items);
  FRun->QueueChanged();
  // A cleared record may no longer pass the filter ("Invalids", a digest search).
  if (FFilter.Active()) QueueChanged();
  RequestOutputRebuild();
  InvalidateRect(FList, nullptr, FALSE);
}

void TQuorvexMainForm::ShowInExplorer() {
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

void TQuorvexMainForm::QueueChanged() {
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
  for (HWND bar : {FShowLabel, FFilterButtons[0], FFilterButtons[1], FFilterButtons[2], FOutput->Handle()})
    ShowWindow(bar, empty ? SW_HIDE : SW_SHOW);
  FSearchBox->Show(!empty);
  EnableWindow(FRemove, !empty);
  UpdateFilterCaptions();
  RequestOutputRebuild();
  FRun->QueueChanged();
  Layout();
  InvalidateRect(FList, nullptr, FALSE);
}

void TQuorvexMainForm::RequestOutputRebuild() {
  if (FOutputRebuildPosted) return;
  FOutputRebuildPosted = PostMessageW(FWindow, WM_QV_REBUILDOUTPUT, 0, 0) != FALSE;
}

void TQuorvexMainForm::RebuildOutput() {
  FOutputRebuildPosted = false;
  FOutput->Show(SelectedItems(), Settings()->DigestOutputType());
}

void TQuorvexMainForm::FilterItemChanged(TNxFileHashInfo& AInfo) {
  if (FFilter.Active() && FFilter.Passes(AInfo) != (RowOf(AInfo) >= 0)) QueueChanged();
}

void TQuorvexMainForm::UpdateFilterCaptions() {
  const TQueueFilterCaptions captions = QueueFilterCaptions(static_cast<int>(FFiles.Count()), FFiles.Statistics(), NlsManager());
  const std::string* texts[] = {&captions.All, &captions.Invalids, &captions.Errors};
  // The buttons are as wide as their captions: a caption of another length (a count that
  // gains a digit) lays the bar out again; during a run that is rare.
  bool longer = false;
  for (int i = 0; i < 3; ++i) {
    const std::wstring text = Utf8ToWide(*texts[i]);
    longer = longer || static_cast<int>(text.size()) != GetWindowTextLengthW(FFilterButtons[i]);
    SetTextIfChanged(FFilterButtons[i], text);
  }
  if (longer) Layout();
}

void TQuorvexMainForm::SetFilterKind(TQueueFilterKind AKind) {
  TQueueFilterOptions options = FFilter.Options();
  options.Kind = AKind;
  FFilter.SetOptions(options);
  for (int i = 0; i < 3; ++i)
    Button_SetCheck(FFilterButtons[i], i == static_cast<int>(AKind) ? BST_CHECKED : BST_UNCHECKED);
  QueueChanged();
}

bool TQuorvexMainForm::SearchBoxKey(unsigned AKey) {
  if (AKey == VK_ESCAPE) {
    if (GetWindowTextLengthW(FSearch) == 0) return false;
    SetWindowTextW(FSearch, L"");  // the change notification re-filters
    return true;
  }
  return EditBoxKey(AKey, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_MENU) < 0);
}

void TQuorvexMainForm::SearchChanged() {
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

TNxFileHashInfo* TQuorvexMainForm::FocusedRecord() const {
  // A focused row that was deselected (Ctrl+Space, Ctrl+click) is no longer acted on.
  const int focused = ListView_GetNextItem(FList, -1, LVNI_FOCUSED);
  if (focused < 0 || ListView_GetItemState(FList, focused, LVIS_SELECTED) == 0) return nullptr;
  return FRows.At(focused);
}

void TQuorvexMainForm::ShowRowInMiddle(int ARow) {
  const int top = ListView_GetTopIndex(FList);
  const int wanted = CentredTopRow(ARow, ListView_GetCountPerPage(FList), static_cast<int>(FRows.Count()));
  RECT first{};
  if (wanted == top || !ListView_GetItemRect(FList, top, &first, LVIR_BOUNDS)) return;
  FAutoScrolled = true;
  ListView_Scroll(FList, 0, (wanted - top) * (first.bottom - first.top));
  FAutoScrolled = false;
}

void TQuorvexMainForm::TrackWorkClicked() {
  const bool on = Button_GetCheck(FTrackWork) == BST_CHECKED;
  Settings()->SetTrackQueueProgress(on);
  if (!on) return;
  if (const TNxFileHashInfo* current = FRun->CurrentFile())
    if (const int row = RowOf(*current); row >= 0) ShowRowInMiddle(row);
}

void TQuorvexMainForm::QueueScrolledByUser() {
  if (FAutoScrolled || !FCalculator->IsRunning() || !Settings()->TrackQueueProgress()) return;
  Settings()->SetTrackQueueProgress(false);  // the button follows through the option's notice
}

void TQuorvexMainForm::ScrollToRow(int ARow) {
  const int top = ListView_GetTopIndex(FList);
  const int row = std::min(ARow, static_cast<int>(FRows.Count()) - 1);
  RECT first{};
  if (row <= top || !ListView_GetItemRect(FList, top, &first, LVIR_BOUNDS)) return;
  ListView_Scroll(FList, 0, (row - top) * (first.bottom - first.top));
}

std::vector<TNxFileHashInfo*> TQuorvexMainForm::SelectedItems() const {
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

void TQuorvexMainForm::TrackHotBadge(POINT AClient) {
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
void TQuorvexMainForm::TrackHotBadgeAtCursor() {
  POINT at;
  if (!GetCursorPos(&at) || !ScreenToClient(FList, &at)) return;
  RECT client;
  GetClientRect(FList, &client);
  TrackHotBadge(PtInRect(&client, at) ? at : POINT{-1, -1});
}

LRESULT CALLBACK TQuorvexMainForm::ListProc(HWND AWindow, UINT AMsg, WPARAM AWParam, LPARAM ALParam, UINT_PTR,
                                     DWORD_PTR AData) {
  auto* form = reinterpret_cast<TQuorvexMainForm*>(AData);
  if (AMsg == WM_MOUSEMOVE || AMsg == WM_MOUSELEAVE) {
    Guarded(AWindow, [&] {
      const POINT at = AMsg == WM_MOUSEMOVE ? POINT{GET_X_LPARAM(ALParam), GET_Y_LPARAM(ALParam)} : POINT{-1, -1};
      form->TrackHotBadge(at);
      return LRESULT{0};
    });
  } else if (AMsg == WM_MOUSEWHEEL || AMsg == WM_VSCROLL || AMsg == WM_KEYDOWN) {
    const LRESULT result = DefSubclassProc(AWindow, AMsg, AWParam, ALParam);
    Guarded(AWindow, [&] {
      if (AMsg != WM_KEYDOWN) form->QueueScrolledByUser();
      form->TrackHotBadgeAtCursor();
      return LRESULT{0};
    });
    return result;
  } else if (AMsg == WM_NCDESTROY) {
    RemoveWindowSubclass(AWindow, ListProc, 1);
  }
  return DefSubclassProc(AWindow, AMsg, AWParam, ALParam);
}

LRESULT TQuorvexMainForm::CustomDraw(NMLVCUSTOMDRAW* ADraw) {
  switch (ADraw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      // A filter or a search that shows nothing of a queue that is not empty says so.
      return CDRF_NOTIFYITEMDRAW | (FRows.Count() == 0 && FFiles.Count() > 0 ? CDRF_NOTIFYPOSTPAINT : 0);
    case CDDS_POSTPAINT: {
      const HDC dc = ADraw->nmcd.hdc;
      RECT client;
      GetClientRect(FList, &client);
      client.top += Scale(10, FDpi);
      const HGDIOBJ old = SelectObject(dc, FEmptyFont.get());
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
      const std::wstring text = UiText(StrNoItemsFound);
      DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &client, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
      SelectObject(dc, old);
      return CDRF_DODEFAULT;
    }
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

void TQuorvexMainForm::ShowPathHint(NMLVGETINFOTIPW& ATip) const {
  if (!ATip.pszText || ATip.cchTextMax <= 0) return;
  ATip.pszText[0] = L'\0';
  const TNxFileHashInfo* record = FRows.At(ATip.iItem);
  if (!record || !FRows.Shortened(ATip.iItem)) return;
  const TNxFileHashInfo& info = *record;
  const std::wstring path = Utf8ToWide(info.FileName().empty() ? info.FileCaption() : info.FileName());
  lstrcpynW(ATip.pszText, path.c_str(), ATip.cchTextMax);
}

LRESULT TQuorvexMainForm::OnNotify(NMHDR* AHeader) {
  if (FOutput && FOutput->OnNotify(*AHeader)) return 0;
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
    case LVN_GETDISPINFOW: {
      // The cards are drawn, but the row's text is what screen readers say and what
      // typing a name in the queue looks for: the file name leads it.
      LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(AHeader)->item;
      const TNxFileHashInfo* record = FRows.At(item.iItem);
      if (!(item.mask & LVIF_TEXT) || item.cchTextMax <= 0 || !record) return 0;
      const float progress = record == FRun->CurrentFile() ? FRun->CurrentFileProgress() : 0;
      const std::wstring text =
          Utf8ToWide(SpokenQueueItem(DescribeQueueItem(*record, progress, NlsManager(), ByteSizeText), NlsManager()));
      lstrcpynW(item.pszText, text.c_str(), item.cchTextMax);
      return 0;
    }
    default: return 0;
  }
}
