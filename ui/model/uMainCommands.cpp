/*
 * Fills a TMainWindowState from the focused and selected records, then maps that state to the
 * enabled, visible and checked flags of the main window's commands. SetFocusedRecord and
 * SetSelectedRecords each overwrite only their own fields. MainCommandStates starts from default
 * states (enabled, visible, unchecked) and changes only the commands whose rule depends on the
 * state, so all the others stay enabled.
 */
#include "uMainCommands.h"

#include "uTextIds.h"

void SetFocusedRecord(TMainWindowState& AState, const TNxFileHashInfo* AFocused) {
  // Every focused field is reset before the null check, so losing the focus leaves no digests or
  // block flag from the previous record.
  AState.Focused = AFocused != nullptr;
  AState.FocusedDigests = {};
  AState.FocusedHasBlock = false;
  if (!AFocused) return;
  for (int i = 0; i < HashCount; ++i)
    if (AFocused->Digests() && AFocused->GetDigest(HashAt(i))) AState.FocusedDigests.Include(HashAt(i));
  // Either a positive block size or a positive offset counts, and that alone rules out the
  // VirusTotal query.
  AState.FocusedHasBlock = AFocused->BlockSize() > 0 || AFocused->Offset() > 0;
}

void SetSelectedRecords(TMainWindowState& AState, std::span<TNxFileHashInfo* const> ASelectedVisible) {
  AState.VisibleSelection = !ASelectedVisible.empty();
  AState.SelectedQueuedOrInProgress = false;
  for (const TNxFileHashInfo* info : ASelectedVisible) {
    // A paused record counts the same as one in progress, and the scan stops at the first match.
    if (info->Queued() || info->Status() == fhsInProgress || info->Status() == fhsPaused) {
      AState.SelectedQueuedOrInProgress = true;
      break;
    }
  }
}

bool CanQueryVirusTotal(TNxHashes ADigests, bool AHasBlock) {
  return !AHasBlock && (ADigests.Contains(hshSha256) || ADigests.Contains(hshSha1) || ADigests.Contains(hshMd5));
}

TMainCommandStates MainCommandStates(const TMainWindowState& S) {
  TMainCommandStates c;
  const bool queue = S.QueueCount > 0;
  const bool idle = !S.Busy;
  auto enable = [&c](TMainCommand ACommand, bool AEnabled) { c[ACommand].Enabled = AEnabled; };
  auto show = [&c](TMainCommand ACommand, bool AVisible) { c[ACommand].Visible = AVisible; };
  auto check = [&c](TMainCommand ACommand, bool AChecked) { c[ACommand].Checked = AChecked; };

  // File
  for (TMainCommand add : {cmdAddFiles, cmdAddFolder, cmdAddPath, cmdAddProcess, cmdToolAdd}) enable(add, idle);
  enable(cmdRemove, idle && S.VisibleSelection);
  enable(cmdContextRemove, idle && S.VisibleSelection);
  enable(cmdRemoveAll, idle && queue);
  enable(cmdToolRemove, idle && queue);
  enable(cmdOpenList, idle);
  enable(cmdSaveList, idle && queue);
  enable(cmdReopen, idle && S.RecentCount > 0);
  enable(cmdEmptyRecent, idle && S.RecentCount > 0);
  enable(cmdViewDetails, S.VisibleSelection);
  enable(cmdCalculate, idle && S.CalculateEnabled);
  c.CalculateCaption = S.Running ? StrStop : StrCalculateMenu;

  // Edit
  enable(cmdCopy, S.OutputHasSelection);
  for (TMainCommand clear : {cmdClear, cmdClearEverything, cmdClearDigest, cmdClearComparison, cmdContextClear})
    enable(clear, idle && S.VisibleSelection);
  enable(cmdSelectHashes, S.AlgorithmsEnabled);
  enable(cmdToolHashes, S.AlgorithmsEnabled);

  // View
  const TMainCommand filters[] = {cmdShowAll, cmdShowInvalids, cmdShowErrors};
  for (int i = 0; i < 3; ++i) {
    enable(filters[i], queue);
    // The filter kind's ordinal is compared with the array index, so the order here must match
    // TQueueFilterKind's.
    check(filters[i], static_cast<int>(S.FilterKind) == i);
  }

  // Search
  for (TMainCommand search : {cmdFind, cmdUseRegExp, cmdSearchDigests}) enable(search, queue);
  check(cmdUseRegExp, S.SearchRegExp);
  check(cmdSearchDigests, S.SearchDigests);
  enable(cmdSearchOnline, queue && S.Focused);
  enable(cmdSearchOnlineFileName, queue && S.Focused);
  for (int i = 0; i < HashCount; ++i)
    enable(SearchOnlineCommand(HashAt(i)), queue && S.Focused && S.FocusedDigests.Contains(HashAt(i)));

  // Tools
  const bool virusTotal = S.Focused && CanQueryVirusTotal(S.FocusedDigests, S.FocusedHasBlock);
  enable(cmdQueryVirusTotal, virusTotal);

  // Language and Help
  show(cmdLanguageMenu, S.ShowLanguageMenu);
  show(cmdHelp, S.HelpAvailable);

  // Tool bar
  check(cmdTrackWork, S.TrackWork);

  // Context menu: shown only over a record, so the items hidden here are hidden, not grey.
  show(cmdContextSkip, S.Running && S.SelectedQueuedOrInProgress);
  // Shown and enabled under the same rule. Enabled() on the states also requires Visible, so a
  // hidden item never acts.
  enable(cmdContextSkip, S.Running && S.SelectedQueuedOrInProgress);
  enable(cmdContextViewDetails, S.Focused);
  enable(cmdContextShowInExplorer, S.Focused);
  // Only visibility is set here and Enabled stays true, so the item acts exactly when it is shown.
  show(cmdContextCompareDigests, S.Focused && !S.FocusedDigests.Empty());
  show(cmdContextCopyDigest, S.Focused && !S.FocusedDigests.Empty());
  show(cmdContextQueryVirusTotal, virusTotal);
  return c;
}
