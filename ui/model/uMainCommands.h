#pragma once
// Which of the main window's commands are enabled, shown and checked, as a pure
// function of the window's state: the seven menus, the tool bar, the queue's context
// menu, the output pane's menu and the search options menu. The window fills the state
// after each change (selection, focus, run state, queue contents, filter, output
// selection) and applies the answer to its menu items (on WM_INITMENUPOPUP) and buttons;
// a command handler asks the same table before it acts, so that a shortcut or a
// message that arrives while its item is disabled does nothing.
//
// While a stop, a queue replacement or a folder listing is
// under way (Busy), every command that adds, removes, clears, saves or calculates is
// disabled, so that no handler re-enters one that is still running.

#include <array>
#include <cstdint>
#include <span>

#include "uFileHashInfo.h"
#include "uQueueFilter.h"

enum class TMainCommand : std::uint8_t {
  // File
  cmdAddFiles,
  cmdAddFolder,
  cmdAddPath,
  cmdAddProcess,
  cmdRemove,     // also the context menu's Remove and the Delete key
  cmdRemoveAll,
  cmdHashText,
  cmdOpenList,
  cmdSaveList,
  cmdReopen,        // the submenu
  cmdEmptyRecent,   // Reopen > Empty list
  cmdViewDetails,   // File > View details: the first selected visible record
  cmdCalculate,     // Calculate / Stop
  cmdExit,
  // Edit
  cmdCopy,  // also the output pane's Copy
  cmdSelectAll,
  cmdClear,  // the submenu
  cmdClearEverything,
  cmdClearDigest,
  cmdClearComparison,
  cmdSelectHashes,
  cmdPreferences,
  // View
  cmdShowAll,
  cmdShowInvalids,
  cmdShowErrors,
  cmdRefresh,
  // Search (and the search box's options menu)
  cmdFind,
  cmdUseRegExp,
  cmdSearchDigests,
  cmdSearchOnline,  // the submenu, in the Search menu and the context menu
  cmdSearchOnlineFileName,
  cmdSearchOnlineHashFirst,  // one per algorithm in algorithm order: first + ordinal
  cmdSearchOnlineHashLast = cmdSearchOnlineHashFirst + HashCount - 1,
  // Tools
  cmdCompareDigests,  // the first selected visible record, or none
  cmdQueryVirusTotal,
  // Language and Help
  cmdLanguageMenu,
  cmdHelp,
  cmdTroubleshooting,
  cmdReportBug,
  cmdAbout,
  // Tool bar
  cmdToolAdd,
  cmdToolRemove,  // the button and its drop-down
  cmdTrackWork,
  cmdToolSelectAll,
  cmdToolHashes,
  // Queue context menu (Remove, Clear, Refresh and Search online share the items above)
  cmdContextSkip,
  cmdContextViewDetails,  // the focused record; also a double click
  cmdContextShowInExplorer,
  cmdContextCompareDigests,
  cmdContextQueryVirusTotal,
  cmdContextClear,
  cmdContextRemove,
  cmdContextCopyDigest,  // the focused record's digests, to the clipboard
};
using enum TMainCommand;
inline constexpr int MainCommandCount = static_cast<int>(cmdContextCopyDigest) + 1;
constexpr TMainCommand SearchOnlineCommand(TNxHash AHash) {
  return static_cast<TMainCommand>(static_cast<int>(cmdSearchOnlineHashFirst) + Ord(AHash));
}

// What the table reads.
struct TMainWindowState {
  int QueueCount = 0;
  bool VisibleSelection = false;            // some selected record is visible
  bool SelectedQueuedOrInProgress = false;  // some selected visible record is queued or in progress
  bool Focused = false;                     // a visible record has the focus
  TNxHashes FocusedDigests;                 // the algorithms of its computed digests
  bool FocusedHasBlock = false;             // it has a block length or an offset
  bool Running = false;                     // TRunButtons.Running
  bool CalculateEnabled = false;            // TRunButtons.CalculateEnabled
  bool AlgorithmsEnabled = true;            // TRunButtons.AlgorithmsEnabled
  int RecentCount = 0;
  bool OutputHasSelection = false;
  TQueueFilterKind FilterKind = qfkAll;
  bool SearchRegExp = false;
  bool SearchDigests = false;
  bool TrackWork = false;
  bool ShowLanguageMenu = true;  // TSettings.ShowLanguageMenuItem
  bool HelpAvailable = false;    // the help file exists (until then the item is absent)
  bool Busy = false;             // a stop, replacement or folder listing is under way
};

// The focused record's part of the state (none: nothing focused).
void SetFocusedRecord(TMainWindowState& AState, const TNxFileHashInfo* AFocused);
// The selection's part: the selected visible records.
void SetSelectedRecords(TMainWindowState& AState, std::span<TNxFileHashInfo* const> ASelectedVisible);

struct TCommandState {
  bool Enabled = true;
  bool Visible = true;
  bool Checked = false;
  friend bool operator==(const TCommandState&, const TCommandState&) = default;
};

class TMainCommandStates {
 public:
  const TCommandState& operator[](TMainCommand ACommand) const { return FStates[static_cast<int>(ACommand)]; }
  TCommandState& operator[](TMainCommand ACommand) { return FStates[static_cast<int>(ACommand)]; }
  bool Enabled(TMainCommand ACommand) const { return (*this)[ACommand].Enabled && (*this)[ACommand].Visible; }
  // The caption of Calculate: "&Calculate" [103], or "Stop" [520] while running.
  std::int32_t CalculateCaption = 103;

 private:
  std::array<TCommandState, MainCommandCount> FStates{};
};

TMainCommandStates MainCommandStates(const TMainWindowState& AState);

// The VirusTotal rule: digests, no block length, no offset, and a SHA-256, SHA-1 or MD5 digest.
bool CanQueryVirusTotal(TNxHashes ADigests, bool AHasBlock);
