// Checksum lists joining the main window's queue: read on a task in their turn among the
// folder listings, their records added in slices, and what the records need of the file
// system learned on another task once they are shown.

#include "wndMainFormClass.h"

void TQuorvexMainForm::OpenLists(const std::vector<std::string>& ALists, const std::shared_ptr<bool>& AReplaceOnce,
                                 const std::string& AParentFolder, TListFailure AFailure, bool AStart) {
  for (const std::string& list : ALists)
    SubmitIntake({.Start = AStart, .List = list, .ListFolder = AParentFolder, .Failure = AFailure,
                  .ReplaceOnce = AReplaceOnce});
}

void TQuorvexMainForm::StartListRead() {
  const TFolderIntakeRequest& request = FIntake.Current();
  FListRead = std::make_unique<TThreadedListRead>(*FDispatcher);
  // The callback runs inside the read's own message delivery: the rest waits for a
  // posted message, where the read may be freed.
  FListRead->SetEndCallback([this](TThreadedListRead&) { PostMessageW(FWindow, WM_QV_LISTREAD, 0, 0); });
  SetTextIfChanged(FStatus, UiText(StrReadingFolder));
  FListRead->Start(request.List, DetectChecksumFileType(request.List), request.ListFolder);
}

void TQuorvexMainForm::ListRead() {
  if (!FListRead || FListRead->Running() || !FIntake.Listing()) return;
  const TChecksumFileResult result = FListRead->Result();
  TNxFileHashInfoList records = FListRead->TakeRecords();
  FListRead.reset();
  const TFolderIntakeRequest request = FIntake.Current();
  if (result == csfrOK) {
    // A list that fails never gets here: the queue is replaced only by one that loaded.
    if (request.Replace) {
      ReplaceQueue();
      FIntake.Replaced();
    } else if (FListed && FListed->Next < FListed->Files.size()) {
      while (FListed) AddListedSlice();  // listed files that came first join first
    }
    AddRecentList(request.List);
    if (!FListed) FListed.emplace();
    FListed->Records.insert(FListed->Records.end(), std::make_move_iterator(records.begin()),
                            std::make_move_iterator(records.end()));
    FListed->Start = FListed->Start || request.Start;
  } else if (result == csfrUnrecognizedFormat && request.Failure == lfQueueAsFile) {
    AddFiles({request.List}, request.Replace);
    if (request.Replace) FIntake.Replaced();
  }
  if (FIntake.ListingTaken()) StartListing();
  AddListedSlice();
  if (result != csfrOK && request.Failure == lfAsk) SayListFailed(request.List, result);
}

void TQuorvexMainForm::SayListFailed(const std::string& AList, TChecksumFileResult AResult) {
  auto askRemove = [&](int AText) {
    if (AskYesNo(FWindow, UiText(AText), MB_ICONERROR)) FRecentLists.RemoveFile(AList);
  };
  switch (AResult) {
    case csfrFileNotFound: askRemove(StrAskRemoveMissing); break;
    case csfrUnrecognizedFormat: askRemove(StrAskRemoveUnrecognized); break;
    case csfrFileEmpty: askRemove(StrAskRemoveEmpty); break;
    case csfrAccessDenied: ShowErrorBox(FWindow, UiText(StrOpenDenied)); break;
    default: ShowErrorBox(FWindow, UiText(StrOpenFailed)); break;
  }
}

void TQuorvexMainForm::AddListedRecords() {
  TListedFiles& listed = *FListed;
  const std::size_t end = std::min(listed.NextRecord + ListedRecordSlice, listed.Records.size());
  const auto first = listed.Records.begin() + static_cast<std::ptrdiff_t>(listed.NextRecord);
  const auto last = listed.Records.begin() + static_cast<std::ptrdiff_t>(end);
  TNxFileHashInfoList slice(std::make_move_iterator(first), std::make_move_iterator(last));
  listed.NextRecord = end;
  if (end == listed.Records.size()) {
    listed.Records = TNxFileHashInfoList();
    listed.NextRecord = 0;
  }
  std::vector<TNxFileHashInfo*> added;
  FFiles.Add(slice, &added, nullptr);
  const bool joined = listed.NextRecord == 0;
  if (ShowJoinedRows(added, joined)) RepaintAll();  // records already queued may have taken the list's digests
  // The look-ups wait until every record is in: beside the joining they slow it down.
  if (joined) Probe().Wake();
}

bool TQuorvexMainForm::AllRowsShown(std::size_t AJustAdded) const {
  return !FFilter.Active() && FRows.Count() > 0 && FRows.Count() + AJustAdded == static_cast<std::size_t>(FFiles.Count());
}

bool TQuorvexMainForm::ShowJoinedRows(const std::vector<TNxFileHashInfo*>& AAdded, bool ALastSlice) {
  // Filtering a queue of a million rows anew costs up to a quarter of a second under
  // Wine, and a slice at a time that grows with the queue: while every record is shown,
  // the new ones become rows after the others; under a filter the rows are made anew
  // after the first slice and then every so often.
  if (AllRowsShown(AAdded.size())) {
    FRows.Append(AAdded);
    ListView_SetItemCountEx(FList, static_cast<int>(FRows.Count()), LVSICF_NOSCROLL | LVSICF_NOINVALIDATEALL);
    UpdateFilterCaptions();
    FRun->QueueChanged();
    return true;
  }
  const ULONGLONG now = GetTickCount64();
  if (ALastSlice || now - FListedRowsShown >= ListedRowsInterval) {
    FListedRowsShown = now;
    QueueChanged();
  }
  return false;
}

TQueueProbe& TQuorvexMainForm::Probe() {
  if (!FProbe) {
    FProbe = std::make_unique<TQueueProbe>(*FDispatcher, FFiles);
    FProbe->OnProbed = [this](const std::vector<TNxFileHashInfo*>& AMissing) { Probed(AMissing); };
  }
  return *FProbe;
}

void TQuorvexMainForm::Probed(const std::vector<TNxFileHashInfo*>& AMissing) {
  if (AMissing.empty()) return;
  // Missing files stay only when they are to be shown, as when they are added.
  if (!Settings()->IgnorePathNotExist()) {
    ItemsRemoving(AMissing, false);
    FFiles.Delete(AMissing);
    QueueChanged();
    return;
  }
  if (FFilter.Active()) {
    QueueChanged();
    return;
  }
  UpdateFilterCaptions();
  RequestOutputRebuild();
  RepaintAll();
}

void TQuorvexMainForm::StopListTasks() {
  FListRead.reset();
  FProbe.reset();
}
