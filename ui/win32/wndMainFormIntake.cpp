// What joins the main window's queue: files, lists, folder listings in slices, drops,
// the command line and a second instance's hand-over.

#include "wndMainFormClass.h"

namespace {

TListingEnd ListingEndOf(const TThreadedEnumFolder& AListing) {
  switch (AListing.GetResult()) {
    case EnumFolderMsg::Finished: return lenFinished;
    case EnumFolderMsg::NothingFound: return lenNothingFound;
    case EnumFolderMsg::Canceled: return lenCanceled;
    default: return lenFailed;
  }
}

}  // namespace

void TQuorvexMainForm::AddFiles(const std::vector<std::string>& AFiles, bool AReplace, std::int64_t AOffset,
                         std::int64_t ABlockSize, const std::vector<std::int64_t>* ASizes) {
  if (AFiles.empty()) return;
  if (AReplace) ReplaceQueue();
  QueueFiles(AFiles, AOffset, ABlockSize, ASizes);
  QueueChanged();
}

std::vector<TNxFileHashInfo*> TQuorvexMainForm::QueueFiles(const std::vector<std::string>& AFiles,
                                                           std::int64_t AOffset, std::int64_t ABlockSize,
                                                           const std::vector<std::int64_t>* ASizes) {
  std::vector<TNxFileHashInfo*> added;
  added.reserve(AFiles.size());
  const bool keepMissing = Settings()->IgnorePathNotExist();
  for (std::size_t i = 0; i < AFiles.size(); ++i) {
    const std::string& file = AFiles[i];
    TNxFileHashInfo* info = nullptr;
    if (const std::int64_t size = ASizes && i < ASizes->size() ? (*ASizes)[i] : -1; size >= 0) {
      if (FFiles.Add(file, file, size, pthDos, info, AOffset, ABlockSize)) added.push_back(info);
      continue;
    }
    if (!FFiles.Add(file, info, AOffset, ABlockSize) || !info) continue;
    // Vanished files stay only when missing ones are to be shown.
    if (!keepMissing && !info->FileExists())
      FFiles.Delete(info);
    else
      added.push_back(info);
  }
  return added;
}

void TQuorvexMainForm::ReplaceQueue() {
  FListed.reset();  // what a listing still had to add is replaced as well
  FRun->StopAndWait();
  ItemsRemoving({}, true);
  FRows.Clear();
  FFiles.Clear();
  ListView_SetItemCountEx(FList, 0, 0);
}

void TQuorvexMainForm::AddPaths(const std::vector<std::string>& APaths, bool AReplace, bool ARecursive, bool AStart) {
  std::vector<std::string> files, folders, lists;
  for (const std::string& path : APaths) {
    if (IsExistingFolder(path))
      folders.push_back(path);
    else if (DetectChecksumFileType(path))
      lists.push_back(path);
    else
      files.push_back(path);
  }
  if (lists.empty()) {
    AddFilesAndFolders(std::move(files), folders, ARecursive, AReplace, AStart);
    return;
  }
  // The lists are read in the background, in their turn; the files and folders follow
  // them, and the first of all that brings content replaces the queue.
  const auto replaceOnce = std::make_shared<bool>(AReplace);
  OpenLists(lists, replaceOnce, {}, lfQueueAsFile, false);
  for (std::string& folder : folders) folder = ExpandPath(folder);
  SubmitIntake({.Files = std::move(files), .Folders = std::move(folders), .Recursive = ARecursive, .Start = AStart,
                .ReplaceOnce = replaceOnce});
}

void TQuorvexMainForm::AddFilesAndFolders(std::vector<std::string> AFiles, const std::vector<std::string>& AFolders,
                                   bool ARecursive, bool AReplace, bool AStart, std::int64_t AOffset,
                                   std::int64_t ABlockSize) {
  // While lists or listings are on their way, files wait for them: the queue keeps the
  // order in which things came.
  if (AFolders.empty() && !FIntake.Listing()) {
    AddFiles(AFiles, AReplace, AOffset, ABlockSize);
    StartIf(AStart);
    return;
  }
  // Full, normalised names: the listed paths are queued as they are.
  std::vector<std::string> folders;
  for (const std::string& folder : AFolders) folders.push_back(ExpandPath(folder));
  // One listing at a time; the window stays usable meanwhile, and what comes during a
  // listing is listed after it, in the order it came.
  SubmitIntake({std::move(AFiles), std::move(folders), ARecursive, AReplace, AStart, AOffset, ABlockSize});
}

void TQuorvexMainForm::SubmitIntake(TFolderIntakeRequest ARequest) {
  if (FIntake.Submit(std::move(ARequest))) StartListing();
}

void TQuorvexMainForm::StartListing() {
  const TFolderIntakeRequest& request = FIntake.Current();
  if (!request.List.empty()) {
    StartListRead();
    return;
  }
  // Files that only waited their turn: nothing to list.
  if (request.Folders.empty()) {
    ListingEnded(lenNothingFound, {}, {});
    return;
  }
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

void TQuorvexMainForm::ShowBusyWindow() {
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

void TQuorvexMainForm::CloseBusyWindow() {
  KillTimer(FWindow, BusyDelayTimerId);
  KillTimer(FWindow, BusyCountTimerId);
  FBusy.reset();
}

void TQuorvexMainForm::FoldersListed() {
  if (!FFolderListing || FFolderListing->Running() || !FIntake.Listing()) return;
  std::vector<std::string> files = FFolderListing->TakeList();
  std::vector<std::int64_t> sizes = FFolderListing->TakeSizes();
  const TListingEnd end = ListingEndOf(*FFolderListing);
  FFolderListing.reset();
  ListingEnded(end, std::move(files), std::move(sizes));
}

void TQuorvexMainForm::ListingEnded(TListingEnd AEnd, std::vector<std::string> AFiles,
                                    std::vector<std::int64_t> ASizes) {
  const TFolderIntakeRequest& request = FIntake.Current();
  const TListingIntake intake = ListingIntake(request, AEnd, AFiles.size());
  if (intake.AddHandedFiles) {
    AFiles = request.Files;
    ASizes.clear();
  }
  // Files of an earlier listing that are still joining keep their own block.
  if (FListed && (FListed->Offset != request.Offset || FListed->BlockSize != request.BlockSize))
    while (FListed) AddListedSlice();
  if (intake.Replace) {
    ReplaceQueue();
    FIntake.Replaced();
  }
  if (!FListed) FListed.emplace();
  FListed->Offset = request.Offset;
  FListed->BlockSize = request.BlockSize;
  FListed->Files.insert(FListed->Files.end(), std::make_move_iterator(AFiles.begin()),
                        std::make_move_iterator(AFiles.end()));
  ASizes.resize(AFiles.size(), -1);
  FListed->Sizes.insert(FListed->Sizes.end(), ASizes.begin(), ASizes.end());
  FListed->Start = FListed->Start || request.Start;
  if (FIntake.ListingTaken()) StartListing();
  AddListedSlice();
}

void TQuorvexMainForm::AddListedSlice() {
  if (!FListed) return;
  TListedFiles& listed = *FListed;
  // A list's records come before the files of listings that ended after it.
  if (listed.NextRecord < listed.Records.size()) {
    AddListedRecords();
  } else {
    const std::size_t end = std::min(listed.Next + ListedSlice, listed.Files.size());
    const auto first = static_cast<std::ptrdiff_t>(listed.Next), last = static_cast<std::ptrdiff_t>(end);
    const std::vector<std::string> files(std::make_move_iterator(listed.Files.begin() + first),
                                         std::make_move_iterator(listed.Files.begin() + last));
    const std::vector<std::int64_t> sizes(listed.Sizes.begin() + first, listed.Sizes.begin() + last);
    listed.Next = end;
    ShowJoinedRows(QueueFiles(files, listed.Offset, listed.BlockSize, &sizes), false);
  }
  if (listed.NextRecord < listed.Records.size() || listed.Next < listed.Files.size()) {
    PostMessageW(FWindow, WM_QV_ADDLISTED, 0, 0);
    return;
  }
  const bool start = listed.Start;
  FListed.reset();
  ShowJoinedRows({}, true);  // the status tells of the queue again; rows all shown stay as they are
  StartIf(start);
}

// The program's own command line, or one a second instance handed over.
void TQuorvexMainForm::CarryOutCommandLine(const std::string& ACmdLine) {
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
  // A list that does not load is dropped without a word; a file of no list format is queued.
  std::vector<std::string> lists;
  for (const std::string& candidate : plan.Candidates)
    (DetectChecksumFileType(candidate) ? lists : files).push_back(candidate);
  OpenLists(lists, nullptr, {}, lfQueueAsFile, Settings()->AutoStartCalc());
  AddFilesAndFolders(std::move(files), plan.Folders, plan.Recursive, false,
                     !plan.Folders.empty() && Settings()->AutoStartCalc(), plan.Offset, plan.BlockSize);
  // Said once the window is up and the line carried out, never from inside its creation.
  if (!plan.Notices.empty()) {
    FNotices.push_back(CommandLineNoticesText(plan.Notices, NlsManager()));
    PostMessageW(FWindow, WM_QV_NOTICES, 0, 0);
  }
}

LRESULT TQuorvexMainForm::TakeHandOver(const COPYDATASTRUCT* AData) {
  std::string cmdLine;
  if (!ReceiveHandOver(AData, cmdLine)) return FALSE;
  FHandedOver.push_back(std::move(cmdLine));
  PostMessageW(FWindow, WM_QV_HANDEDOVER, 0, 0);
  return TRUE;
}

void TQuorvexMainForm::CarryOutHandOver() {
  if (FHandedOver.empty()) return;
  const std::string cmdLine = std::move(FHandedOver.front());
  FHandedOver.pop_front();
  if (IsIconic(FWindow)) ShowWindow(FWindow, SW_RESTORE);
  BringWindowToTop(FWindow);
  SetForegroundWindow(FWindow);
  CarryOutCommandLine(cmdLine);
  AutoStartIfEnabled();
}

void TQuorvexMainForm::StartIf(bool AStart) {
  if (AStart && FRun->Buttons().CalculateEnabled && !FCalculator->IsRunning()) FRun->StartCalculation();
}

void TQuorvexMainForm::OnDropFiles(HDROP ADrop) {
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

void TQuorvexMainForm::DropPaths(const std::vector<std::string>& APaths, bool AShift, bool ACtrl, bool AAlt) {
  const TDropIntent intent =
      DropIntent(AShift, ACtrl, AAlt, Settings()->UseFolderRecursion(), Settings()->AutoStartCalc());
  AddPaths(APaths, intent.Replace, intent.Recursive, intent.Start);
}
