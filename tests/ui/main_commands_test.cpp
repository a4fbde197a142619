// The main window's command table as a function of its state.

#include <gtest/gtest.h>

#include "uHash.h"
#include "uMainCommands.h"

namespace {

// MainCommandStates({}) is the default state: no queue, no selection, no recent lists, not
// running.
TEST(MainCommands, EmptyQueue) {
  const TMainCommandStates c = MainCommandStates({});
  for (TMainCommand always : {cmdAddFiles, cmdAddFolder, cmdAddPath, cmdAddProcess, cmdHashText, cmdOpenList,
                              cmdExit, cmdSelectAll, cmdSelectHashes, cmdPreferences, cmdRefresh, cmdCompareDigests,
                              cmdTroubleshooting, cmdReportBug, cmdAbout, cmdToolAdd, cmdToolSelectAll, cmdToolHashes})
    EXPECT_TRUE(c.Enabled(always)) << static_cast<int>(always);
  // Every one of these needs a queue, a selection, a recent list, output text or a focused record,
  // none of which exist here.
  for (TMainCommand grey :
       {cmdRemove, cmdRemoveAll, cmdSaveList, cmdReopen, cmdEmptyRecent, cmdViewDetails, cmdCalculate, cmdCopy,
        cmdClear, cmdClearEverything, cmdClearDigest, cmdClearComparison, cmdShowAll, cmdShowInvalids, cmdShowErrors,
        cmdFind, cmdUseRegExp, cmdSearchDigests, cmdSearchOnline, cmdSearchOnlineFileName, cmdQueryVirusTotal,
        cmdToolRemove})
    EXPECT_FALSE(c.Enabled(grey)) << static_cast<int>(grey);
  EXPECT_TRUE(c[cmdShowAll].Checked);
  EXPECT_FALSE(c[cmdHelp].Visible) << "absent until the help file exists";
  EXPECT_TRUE(c[cmdLanguageMenu].Visible);
  // The caption is a number; this test and RunStateSkipAndCaption check 103 when idle and 520
  // while running.
  EXPECT_EQ(c.CalculateCaption, 103);
}

// One row: a change of the state and the commands it turns on (everything else as in the base).
struct Case {
  const char* Name;
  // Applied to a copy of the base state, so each row sets exactly one field.
  void (*Change)(TMainWindowState&);
  std::vector<TMainCommand> On;
};

// Each row must turn on its listed commands and leave every other command as in the base state, so
// one condition cannot enable a command that belongs to another; e.g. RecentCount = 2 turns on
// only Reopen and EmptyRecent.
TEST(MainCommands, EachRuleItsOwnState) {
  const std::vector<Case> cases = {
      {"queue not empty", [](TMainWindowState& s) { s.QueueCount = 3; },
       {cmdRemoveAll, cmdToolRemove, cmdSaveList, cmdShowAll, cmdShowInvalids, cmdShowErrors, cmdFind, cmdUseRegExp,
        cmdSearchDigests}},
      {"a visible selection", [](TMainWindowState& s) { s.VisibleSelection = true; },
       {cmdRemove, cmdContextRemove, cmdViewDetails, cmdClear, cmdClearEverything, cmdClearDigest, cmdClearComparison,
        cmdContextClear}},
      {"recent lists", [](TMainWindowState& s) { s.RecentCount = 2; }, {cmdReopen, cmdEmptyRecent}},
      {"calculate allowed", [](TMainWindowState& s) { s.CalculateEnabled = true; }, {cmdCalculate}},
      {"output selection", [](TMainWindowState& s) { s.OutputHasSelection = true; }, {cmdCopy}},
  };
  TMainWindowState base;
  const TMainCommandStates before = MainCommandStates(base);
  for (const Case& row : cases) {
    TMainWindowState s = base;
    row.Change(s);
    const TMainCommandStates after = MainCommandStates(s);
    // Walks every command id from 0 to MainCommandCount - 1, so any command no row names is also
    // compared with the base.
    for (int i = 0; i < MainCommandCount; ++i) {
      const auto cmd = static_cast<TMainCommand>(i);
      const bool expectedOn = std::find(row.On.begin(), row.On.end(), cmd) != row.On.end();
      if (expectedOn)
        EXPECT_TRUE(after.Enabled(cmd)) << row.Name << ": " << i;
      else
        EXPECT_EQ(after[cmd].Enabled, before[cmd].Enabled) << row.Name << ": " << i;
    }
  }
}

TEST(MainCommands, FocusedRecordSearchOnlineAndVirusTotal) {
  TNxFileHashInfo info("C:\\a.bin", "C:\\a.bin", pthDos, 3, 0, 0);
  TMainWindowState s;
  s.QueueCount = 1;
  // SetFocusedRecord is called again after the digests change, so the state used below reflects
  // them.
  SetFocusedRecord(s, &info);
  TMainCommandStates c = MainCommandStates(s);
  EXPECT_TRUE(c.Enabled(cmdSearchOnline));
  EXPECT_TRUE(c.Enabled(cmdSearchOnlineFileName));
  // Every algorithm's search command stays off while the record has no digests.
  for (int i = 0; i < HashCount; ++i) EXPECT_FALSE(c.Enabled(SearchOnlineCommand(HashAt(i)))) << "no digests yet";
  EXPECT_FALSE(c.Enabled(cmdQueryVirusTotal));
  EXPECT_FALSE(c[cmdContextCompareDigests].Visible);
  EXPECT_FALSE(c[cmdContextCopyDigest].Visible) << "nothing to copy yet";
  EXPECT_FALSE(c[cmdContextQueryVirusTotal].Visible);
  EXPECT_TRUE(c.Enabled(cmdContextViewDetails));
  EXPECT_TRUE(c.Enabled(cmdContextShowInExplorer));

  // CRC-32 and SHA-256 digests of "a" turn on only those two searches; MD5 stays off, and the
  // SHA-256 digest is what enables VirusTotal.
  info.SetDigest(CreateHashAlgorithm(hshCrc32)->HashFull("a", 1));
  info.SetDigest(CreateHashAlgorithm(hshSha256)->HashFull("a", 1));
  SetFocusedRecord(s, &info);
  c = MainCommandStates(s);
  EXPECT_TRUE(c.Enabled(SearchOnlineCommand(hshCrc32)));
  EXPECT_TRUE(c.Enabled(SearchOnlineCommand(hshSha256)));
  EXPECT_FALSE(c.Enabled(SearchOnlineCommand(hshMd5)));
  EXPECT_TRUE(c.Enabled(cmdQueryVirusTotal));
  EXPECT_TRUE(c[cmdContextCompareDigests].Visible);
  EXPECT_TRUE(c[cmdContextCopyDigest].Visible);
  EXPECT_TRUE(c[cmdContextQueryVirusTotal].Visible);

  // The fifth constructor argument is 100 here, which the assertion below calls an offset, so even
  // with a SHA-256 digest VirusTotal stays off.
  TNxFileHashInfo block("C:\\b.bin", "C:\\b.bin", pthDos, 300, 100, 0);
  block.SetDigest(CreateHashAlgorithm(hshSha256)->HashFull("a", 1));
  SetFocusedRecord(s, &block);
  EXPECT_FALSE(MainCommandStates(s).Enabled(cmdQueryVirusTotal)) << "an offset: not the whole file";
  // A true second argument refuses even MD5, which is allowed when it is false.
  EXPECT_FALSE(CanQueryVirusTotal({hshCrc32, hshSha512}, false)) << "VirusTotal knows only SHA-256, SHA-1 and MD5";
  EXPECT_TRUE(CanQueryVirusTotal({hshMd5}, false));
  EXPECT_FALSE(CanQueryVirusTotal({hshMd5}, true));

  // With no focused record, searching and VirusTotal are off again even though the queue is not
  // empty.
  SetFocusedRecord(s, nullptr);
  c = MainCommandStates(s);
  EXPECT_FALSE(c.Enabled(cmdSearchOnline));
  EXPECT_FALSE(c.Enabled(cmdQueryVirusTotal));
}

TEST(MainCommands, RunStateSkipAndCaption) {
  TNxFileHashInfo queued("C:\\q.bin", "C:\\q.bin", pthDos, 3, 0, 0);
  TNxFileHashInfo done("C:\\d.bin", "C:\\d.bin", pthDos, 3, 0, 0);
  // done is neither queued nor incomplete, while queued keeps the state it was constructed with.
  done.SetQueued(false);
  done.SetStatus(fhsComplete);
  TMainWindowState s;
  s.QueueCount = 2;
  s.Running = true;
  s.CalculateEnabled = true;
  s.AlgorithmsEnabled = false;
  std::vector<TNxFileHashInfo*> selection{&done};
  SetSelectedRecords(s, selection);
  TMainCommandStates c = MainCommandStates(s);
  // While running, Calculate keeps working with the Stop caption, and AlgorithmsEnabled = false
  // greys both ways of choosing hashes.
  EXPECT_EQ(c.CalculateCaption, 520) << "Stop";
  EXPECT_TRUE(c.Enabled(cmdCalculate));
  EXPECT_FALSE(c[cmdContextSkip].Visible) << "only completed records selected";
  EXPECT_FALSE(c.Enabled(cmdSelectHashes));
  EXPECT_FALSE(c.Enabled(cmdToolHashes));
  selection.push_back(&queued);
  SetSelectedRecords(s, selection);
  c = MainCommandStates(s);
  // Skip shows once a still-queued record joins the selection, and only while a run is going on.
  EXPECT_TRUE(c[cmdContextSkip].Visible);
  EXPECT_TRUE(c.Enabled(cmdContextSkip));
  s.Running = false;
  EXPECT_FALSE(MainCommandStates(s)[cmdContextSkip].Visible) << "nothing to skip without a run";
}

// The filter kind checks only its own item, and each option or flag set here is mirrored by
// exactly one checked or visible command.
TEST(MainCommands, FiltersOptionsAndMenus) {
  TMainWindowState s;
  s.QueueCount = 1;
  s.FilterKind = qfkErrors;
  s.SearchRegExp = true;
  s.TrackWork = true;
  s.ShowLanguageMenu = false;
  s.HelpAvailable = true;
  const TMainCommandStates c = MainCommandStates(s);
  EXPECT_FALSE(c[cmdShowAll].Checked);
  EXPECT_FALSE(c[cmdShowInvalids].Checked);
  EXPECT_TRUE(c[cmdShowErrors].Checked);
  EXPECT_TRUE(c[cmdUseRegExp].Checked);
  EXPECT_FALSE(c[cmdSearchDigests].Checked);
  EXPECT_TRUE(c[cmdTrackWork].Checked);
  EXPECT_FALSE(c[cmdLanguageMenu].Visible);
  EXPECT_TRUE(c[cmdHelp].Visible);
}

// Busy refuses every command that changes the queue or its list, even with each other condition
// met, while viewing, selecting, filtering and exiting stay available.
TEST(MainCommands, BusyRefusesCommandsThatChangeTheQueue) {
  TMainWindowState s;
  s.QueueCount = 5;
  s.VisibleSelection = true;
  s.CalculateEnabled = true;
  s.RecentCount = 1;
  s.Busy = true;
  const TMainCommandStates c = MainCommandStates(s);
  for (TMainCommand refused : {cmdAddFiles, cmdAddFolder, cmdAddPath, cmdAddProcess, cmdToolAdd, cmdRemove,
                               cmdContextRemove, cmdRemoveAll, cmdToolRemove, cmdOpenList, cmdSaveList, cmdReopen,
                               cmdCalculate, cmdClear, cmdClearEverything, cmdClearDigest, cmdClearComparison})
    EXPECT_FALSE(c.Enabled(refused)) << static_cast<int>(refused);
  for (TMainCommand still : {cmdViewDetails, cmdSelectAll, cmdShowAll, cmdFind, cmdExit})
    EXPECT_TRUE(c.Enabled(still)) << static_cast<int>(still);
}

}  // namespace
