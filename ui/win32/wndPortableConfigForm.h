#pragma once
// The portable set-up window ("/SETUP /PORTABLE"): where the settings of portable mode
// live (the program's folder or a chosen one) and whether they are read-only. OK writes
// the choice and, with read-only chosen, opens the preferences with saving forced; a
// failure is said in a message box and the window stays open.

#include <windows.h>

// The program's only window in that start; returns when it closes.
void ShowPortableConfigForm();
// Without a modal loop, for tests; OK (once done) and Cancel destroy it.
HWND CreatePortableConfigForm();

namespace PortableConfigFormIds {
enum : int {
  IdNote = 100,
  IdChooseLabel,
  IdApplicationFolder,
  IdSpecifyFolder,
  IdFolder,
  IdBrowse,
  IdReadOnly,
  IdReadOnlyNote,
  IdOk = IDOK,
  IdCancel = IDCANCEL,
};
}  // namespace PortableConfigFormIds
