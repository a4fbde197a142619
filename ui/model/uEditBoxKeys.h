#pragma once
// Keys an edit box uses itself. With the focus in one (the queue's search box), the main
// window's shortcuts leave them to it: Ctrl+A selects the search text, not every row, and
// Ctrl+Del deletes a word, not the selected records' digests.

// AKey: a Windows virtual-key code.
bool EditBoxKey(unsigned AKey, bool ACtrl, bool AShift, bool AAlt);
