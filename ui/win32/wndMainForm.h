#pragma once
// The program's main window: the drop page or the queue of cards, the command bar with
// its status line, Pause, Skip and Calculate, adding files by dialog, drop or command
// line, and opening and saving checksum lists.

#include <windows.h>

#include <ole2.h>

#include <string>

#include "wndMainFormIds.h"

// Creates and shows the main window (window class "TQuorvexMainForm") with what the
// program's command line names queued; false when it could not be created. The window
// lives until it is closed.
// ACmdLine: the program's command line (its first token is the program and is skipped).
bool ShowMainForm(int AShowCommand, const std::string& ACmdLine);

// The message loop's turn for the main window's shortcuts: true when AMsg was one and has
// been carried out (it is then neither translated nor dispatched).
bool TranslateMainFormShortcut(MSG& AMsg);

// The main window's dialog keys (Tab, Enter, Alt+letters), after its shortcuts had their
// turn: true when AMsg was taken (it has then been dispatched).
bool MainFormDialogKey(MSG& AMsg);

// The main window's drop target (tests hand it data objects as a drag would); none when
// there is no main window or OLE could not register it.
IDropTarget* MainFormDropTarget();
