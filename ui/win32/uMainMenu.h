#pragma once
// The main window's menu bar and the queue's context menu, built from one table: each
// item is a command of the command table (uMainCommands), its text and its shortcut.
// Commands the window cannot carry out are left out (no item that does nothing). The
// states of the command table are applied when a menu opens.

#include <windows.h>

#include <optional>
#include <vector>

#include "NxLib.Locale.NLS.h"

#include "uMainCommands.h"

// The WM_COMMAND identifier of a command, and back.
int MenuCommandId(TMainCommand ACommand);
std::optional<TMainCommand> MenuCommandOf(int AId);

// Which commands the window carries out.
class TCommandSet {
 public:
  TCommandSet& Add(TMainCommand ACommand) {
    FCommands[static_cast<std::size_t>(ACommand)] = true;
    return *this;
  }
  bool Contains(TMainCommand ACommand) const { return FCommands[static_cast<std::size_t>(ACommand)]; }

 private:
  std::array<bool, MainCommandCount> FCommands{};
};

struct TMainMenu {
  HMENU Bar = nullptr;
  HMENU Recent = nullptr;    // filled by the recent-lists code
  HMENU Language = nullptr;  // filled by FillLanguageMenu; none when the menu is hidden
  HACCEL Accelerators = nullptr;
};

// The menu bar with the texts and shortcuts of the selected language; the caller destroys
// the accelerator table (the menu goes with its window).
TMainMenu BuildMainMenu(const TCommandSet& AAvailable);
// The Language menu's radio items: Automatic (CmdLanguageFirst), the built-in English
// (+1) and ALanguages (+2 on), the saved choice checked.
void FillLanguageMenu(HMENU AMenu, const std::vector<INlsLanguageInfo>& ALanguages);
// The queue's and the output pane's context menus; the caller destroys them.
HMENU BuildQueueContextMenu(const TCommandSet& AAvailable);
HMENU BuildOutputContextMenu(const TCommandSet& AAvailable);
// The Add and Remove buttons' drop-down menus.
HMENU BuildAddDropDown(const TCommandSet& AAvailable);
// The search box's options (the Search menu's two switches).
HMENU BuildSearchOptionsMenu(const TCommandSet& AAvailable);
HMENU BuildRemoveDropDown(const TCommandSet& AAvailable);
// Enables, checks, and grays what is not shown, for every command item of AMenu (its
// direct items; submenus get theirs when they open).
void ApplyCommandStates(HMENU AMenu, const TMainCommandStates& AStates);
