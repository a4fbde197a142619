// The main window's commands and the dialogs they open.

#include "wndMainFormClass.h"

namespace {

// The check boxes the open dialogs add below the file name.
enum : DWORD { CheckSelectParentFolder = 601, CheckReplaceQueue = 602 };

constexpr DWORD CheckAddFilesReplace = 601;

// Returns the state the dialog left on the box with that identifier, read back from the request
// after the dialog has closed; an identifier the request does not carry reads as unticked.
bool Ticked(const TFileOpenRequest& ARequest, DWORD AId) {
  for (const TFileDialogCheckBox& box : ARequest.CheckBoxes)
    if (box.Id == AId) return box.Checked;
  return false;
}

}  // namespace

// Rebuilds the recent-lists submenu from scratch: removing item 0 until the menu is empty clears
// it whatever it held. Each list gets the identifier CmdRecentFirst + i, so with three lists the
// items are 400, 401 and 402, which OnCommand maps back to their index.
void TQuorvexMainForm::BuildRecentMenu() {
  while (GetMenuItemCount(FRecentMenu) > 0) DeleteMenu(FRecentMenu, 0, MF_BYPOSITION);
  for (int i = 0; i < FRecentLists.Count(); ++i)
    AppendMenuW(FRecentMenu, MF_STRING, CmdRecentFirst + i, Utf8ToWide(FRecentLists.Caption(i)).c_str());
  // The separator and the final item are always added, so the submenu is never empty; the item is
  // greyed when there is nothing to empty.
  if (FRecentLists.Count() > 0) AppendMenuW(FRecentMenu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(FRecentMenu, MF_STRING | (FRecentLists.Count() > 0 ? 0 : MF_GRAYED), CmdEmptyRecent,
              UiText(StrEmptyRecent).c_str());
  // The submenu itself is enabled or greyed on the File menu, found by searching that menu for the
  // entry whose submenu is FRecentMenu.
  const HMENU file = GetSubMenu(GetMenu(FWindow), 0);
  for (int i = 0; file && i < GetMenuItemCount(file); ++i)
    if (GetSubMenu(file, i) == FRecentMenu)
      EnableMenuItem(file, i, MF_BYPOSITION | (FRecentLists.Enabled() ? MF_ENABLED : MF_GRAYED));
  DrawMenuBar(FWindow);
}

// AAction tells the caller what to do with the entry. A missing file may be removed at once;
// anything else is reported as mraNone, because the read finishes later and, with lfAsk, its
// failure is reported and removal offered from there.
void TQuorvexMainForm::OpenRecentList(const std::string& AFile, int& AAction) {
  auto ask = [&](int AText) {
    return AskYesNo(FWindow, UiText(AText), MB_ICONERROR);
  };
  if (!FileExistsByName(AFile)) {
    AAction = ask(StrAskRemoveMissing) ? mraRemove : mraNone;
    return;
  }
  // Read in the background: the entry moves up once the list has loaded, or the user
  // hears why it did not.
  OpenLists({AFile}, nullptr, {}, lfAsk, Settings()->AutoStartCalc());
  AAction = mraNone;
}

void TQuorvexMainForm::OnCommand(int AId) {
  // The ranges are checked before the switch. With five recent lists, identifier 402 clicks entry
  // 2, while 405 falls through to the other checks.
  if (AId >= CmdRecentFirst && AId < CmdRecentFirst + FRecentLists.Count()) {
    FRecentLists.Click(AId - CmdRecentFirst);
    return;
  }
  // The language range holds two fixed entries before the folders, so with three language folders
  // identifiers 600 to 604 are accepted and 600 is index 0.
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
    case IdTrackWork: TrackWorkClicked(); return;
    case IdSelectAllButton: RunCommand(cmdSelectAll); return;
    case IdSearchOptions: ShowSearchOptionsMenu(); return;
    default: break;
  }
  // Any identifier not handled above is mapped through the menu table; one it does not know is
  // ignored.
  if (const std::optional<TMainCommand> command = MenuCommandOf(AId)) RunCommand(*command);
}

// Every menu item, shortcut and button ends here, so the enabled-state check below guards all of
// them alike.
void TQuorvexMainForm::RunCommand(TMainCommand ACommand) {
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
      // QueueChanged rebuilds the rows after the run has dropped the items.
      QueueChanged();
      break;
    case cmdRemoveAll:
      FRun->RemoveAll();
      QueueChanged();
      break;
    case cmdSelectAll:
      // With the output pane focused, the command selects its text; anywhere else it selects the
      // rows the current filter shows.
      if (GetFocus() == FOutput->Handle())
        FOutput->SelectAll();
      else
        SelectAllVisible();
      break;
    case cmdCopy: FOutput->Copy(); break;
    case cmdEmptyRecent:
      if (AskYesNo(FWindow, UiText(StrAskEmptyRecent)))
        FRecentLists.ResetFiles();
      break;
    case cmdSelectHashes: ShowHashesMenu(); break;
    case cmdPreferences: ShowPreferencesForm(FWindow); break;
    case cmdTroubleshooting: ShowTroubleshootingForm(FWindow); break;
    case cmdAbout: ShowAboutForm(FWindow); break;
    case cmdHelp: HelpJump(FWindow, HelpIndexTopic); break;
    case cmdReportBug: OpenWithShell(FWindow, std::string(ProductSupportAddress)); break;
    case cmdCalculate: FRun->CalculateClick(); break;
    // Posting WM_CLOSE sends the exit through the window's normal close handling instead of ending
    // it here.
    case cmdExit: PostMessageW(FWindow, WM_CLOSE, 0, 0); break;
    case cmdClearEverything: ClearSelected({fhirDigests, fhirComparisonDigests}); break;
    case cmdClearDigest: ClearSelected({fhirDigests}); break;
    case cmdClearComparison: ClearSelected({fhirComparisonDigests}); break;
    case cmdRefresh:
      QueueChanged();
      RebuildOutput();
      break;
    case cmdContextSkip: FRun->SkipItems(SelectedItems()); break;
    case cmdHashText: ShowHashStringForm(FWindow); break;
    case cmdAddPath: AddPath(); break;
    case cmdAddProcess:
      AddFiles(ShowProcessListForm(FWindow), false);
      AutoStartIfEnabled();
      break;
    case cmdCompareDigests: {
      const std::vector<TNxFileHashInfo*> selected = SelectedItems();
      CompareDigestsOf(selected.empty() ? nullptr : selected.front());
      break;
    }
    case cmdContextCopyDigest:
      if (const TNxFileHashInfo* focused = FocusedRecord())
        CopyTextToClipboard(FWindow, Utf8ToWide(CopyDigestText(*focused, Settings()->DigestOutputType())));
      break;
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
          ShowQueryVirusTotalForm(FWindow, focused);
      }
      break;
    case cmdContextViewDetails: ShowDetails(FocusedRecord()); break;
    case cmdShowAll: SetFilterKind(qfkAll); break;
    case cmdShowInvalids: SetFilterKind(qfkInvalids); break;
    case cmdShowErrors: SetFilterKind(qfkErrors); break;
    case cmdFind: SetFocus(FSearch); break;
    case cmdUseRegExp:
      // Each search option toggles, is saved at once, and the search is applied again so the rows
      // match the new setting.
      Settings()->SetSearchUseRegExp(!Settings()->SearchUseRegExp());
      SaveSettings();
      SearchChanged();
      break;
    case cmdSearchDigests:
      Settings()->SetSearchIncludeDigests(!Settings()->SearchIncludeDigests());
      SaveSettings();
      SearchChanged();
      break;
    default:
      // The search-online commands form a contiguous block, one per hash: cmdSearchOnlineHashFirst
      // + 2 searches for the digest of HashAt(2) of the focused record.
      if (ACommand >= cmdSearchOnlineHashFirst && ACommand <= cmdSearchOnlineHashLast) {
        const TNxHash hash = HashAt(static_cast<int>(ACommand) - static_cast<int>(cmdSearchOnlineHashFirst));
        if (const TNxFileHashInfo* focused = FocusedRecord())
          SearchOnline(SearchOnlineDigestText(*focused, hash, Settings()->DigestOutputType()));
      }
      break;
  }
}

void TQuorvexMainForm::AddPath() {
  // Shift as the command was chosen, not as the dialog closes.
  const bool replace = GetKeyState(VK_SHIFT) < 0;
  std::string path;
  TAddPathBlock block;
  // Nothing happens if the dialog is cancelled; environment variables in the typed path are
  // expanded only after it closes.
  if (!ShowAddPathForm(FWindow, path, block)) return;
  path = ExpandEnvironment(path);
  // A folder is added whole, with the recursion setting and auto-start; the block and the Shift
  // state apply only to a single file.
  if (IsExistingFolder(path)) {
    AddFilesAndFolders({}, {Win32NameOfNtName(path)}, Settings()->UseFolderRecursion(), false,
                       Settings()->AutoStartCalc());
    return;
  }
  AddFileBlock(path, replace, block.Length, block.Offset);
  AutoStartIfEnabled();
}

void TQuorvexMainForm::AddFileBlock(const std::string& APath, bool AReplace, std::int64_t ALength, std::int64_t AOffset) {
  // The order changes here: this method takes the length first, while AddFiles takes the offset
  // first.
  AddFiles({APath}, AReplace, AOffset, ALength);
}

void TQuorvexMainForm::CompareDigestsOf(const TNxFileHashInfo* AInfo) {
  // Without a record the dialog opens with nothing to compare against.
  if (!AInfo) {
    ShowCompareDigestForm(FWindow, nullptr);
    return;
  }
  // The dialog works on a copy: the queue may change under it while it shows.
  const std::unique_ptr<TNxFileHashInfo> copy = DetachedCopy(*AInfo);
  // The copy belongs to this method and is freed when it returns.
  ShowCompareDigestForm(FWindow, copy.get());
}

void TQuorvexMainForm::ShowHashesMenu() {
  // The drop-down is created on first use, and its callbacks are bound only then. Each change of
  // selection is applied and saved at once.
  if (!FHashList) {
    FHashList = std::make_unique<THashListForm>(FWindow);
    FHashList->SetSelectionChangeCallback([this](THashListForm&, TNxHashes AHashes) {
      SetSelectedHashes(AHashes);
      SaveSettings();
    });
    // The button stays down while its list is open.
    FHashList->SetHiddenCallback([this] { Button_SetState(FHashes, FALSE); });
  }
  // The click on the button that has just closed the list only closes it.
  if (FHashList->Visible() || FHashList->JustClosed()) return;
  // The list is refreshed from the settings each time it opens, so it shows the hashes as last
  // saved.
  FHashList->SetHashes(Settings()->SelectedHashes());
  RECT r;
  GetWindowRect(FHashes, &r);
  Button_SetState(FHashes, TRUE);
  // The button is pushed down before the list opens; the hidden callback above releases it.
  FHashList->ShowBelow(r);
}

void TQuorvexMainForm::ShowDetails(TNxFileHashInfo* AInfo) {
  // FDetails points to the open form only while it is shown modally, so a second request during
  // that time is ignored; a null record is ignored as well.
  if (!AInfo || FDetails) return;
  TFileDetailsForm form;
  form.SetFileInfo(AInfo);
  // The stepper lets the form move to the neighbouring row in either direction, following the rows
  // as currently filtered and sorted.
  form.SetStepper([this](const TNxFileHashInfo& AFrom, int ADirection) -> TNxFileHashInfo* {
    return FRows.Step(AFrom, ADirection);
  });
  FDetails = &form;
  form.ShowModal(FWindow);
  FDetails = nullptr;
}

void TQuorvexMainForm::AddFilesDialog() {
  // The request has one check box, whose state decides whether the chosen files replace the queue.
  TFileOpenRequest request{UiText(StrOpenFilesTitle), {{UiText(StrAllFiles), L"*.*"}},
                           {{CheckAddFilesReplace, UiText(StrReplaceQueue)}}};
  const std::vector<std::string> files = ShowFileOpenDialog(FWindow, request);
  if (files.empty()) return;
  // Cancelling returns an empty list and changes nothing.
  AddFiles(files, Ticked(request, CheckAddFilesReplace));
  AutoStartIfEnabled();
}

void TQuorvexMainForm::AddFolderDialog() {
  // The browser's "Include sub-folders" applies to this folder only; the setting stays.
  const std::optional<TBrowseFolderChoice> choice =
      ShowBrowseFolderForm(FWindow, true, Settings()->UseFolderRecursion());
  // The folder is added without replacing the queue; its choice of sub-folders is passed on and
  // the setting is left unchanged.
  if (choice) AddPaths({choice->Folder}, false, choice->IncludeSubDirs, Settings()->AutoStartCalc());
}

void TQuorvexMainForm::OpenListDialog() {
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
    // When the box is ticked, a second browser asks for the folder the list's names are taken
    // relative to; cancelling it abandons the whole open.
    const std::optional<TBrowseFolderChoice> choice = ShowBrowseFolderForm(FWindow, false, false);
    if (!choice) return;
    parentFolder = choice->Folder;
  }
  // Replacing empties the queue once: the lists chosen together all stay.
  OpenLists(lists, std::make_shared<bool>(Ticked(request, CheckReplaceQueue)), parentFolder, lfIgnore, false);
  // This empty request carries only the auto-start setting. With the lists still queued in the
  // intake it waits behind them, so calculation starts after their records have joined.
  AddFilesAndFolders({}, {}, false, false, Settings()->AutoStartCalc());
}

void TQuorvexMainForm::SaveListDialog() {
  // Saving needs a queue holding at least one calculated digest; an empty queue returns without a
  // word, and no digests gives an error box.
  if (FFiles.Count() == 0) return;
  const TNxHashes present = HashesInQueue(FFiles);
  if (present.Empty()) {
    ShowErrorBox(FWindow, UiText(StrNothingCalculated));
    return;
  }
  const std::vector<TChecksumFileFormat> choices = SaveListChoices(present);
  TFileSaveRequest request{.Title = UiText(StrSaveAs)};
  const auto last = static_cast<TChecksumFileFormat>(Settings()->SaveChecksumFileFormat());
  for (std::size_t i = 0; i < choices.size(); ++i) {
    const TChecksumFileFormatInfo& info = ChecksumFileFormatInfo(choices[i]);
    request.Types.emplace_back(Utf8ToWide(info.DialogName), L"*" + Utf8ToWide(info.Extension));
    // The type index counts from 1. If the format saved last is the third choice (i = 2), the
    // dialog opens on type 3.
    if (choices[i] == last) request.TypeIndex = static_cast<UINT>(i + 1);
  }
  request.Folder =
      Utf8ToWide(SaveListInitialFolder(FFiles, [](const TNxFileHashInfo& AInfo) { return AInfo.FileExists(); }));
  const std::string chosen = ShowFileSaveDialog(FWindow, request).value_or(std::string());
  // An empty name means the dialog was cancelled.
  if (chosen.empty()) return;
  const TChecksumFileFormat format = SaveListChosenFormat(choices, request.TypeIndex);
  const std::string file = SaveListFileName(chosen, format);
  // The chosen format becomes the new default, and the settings are written only when the setter
  // reports a change.
  if (format != last && Settings()->SetSaveChecksumFileFormat(static_cast<int>(format))) SaveSettings();
  switch (CreateChecksumFile(format)->SaveToFile(file, &FFiles)) {
    // Only a list that was actually written joins the recent lists.
    case csfrOK: AddRecentList(file); break;
    case csfrAccessDenied: ShowErrorBox(FWindow, UiText(StrSaveDenied)); break;
    default: ShowErrorBox(FWindow, UiText(StrSaveFailed)); break;
  }
}
