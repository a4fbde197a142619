// Which keys the search box keeps from the window's shortcuts.

#include <gtest/gtest.h>

#include "uEditBoxKeys.h"

namespace {

// A true Edit means the search box keeps the key: Ctrl or Shift with an editing key stays with the
// edit, while Alt hands even Del to the window.
TEST(EditBoxKeys, EditingKeysStayWithTheEditBox) {
  const struct {
    // Key is a Windows virtual-key code; for a letter it equals the upper-case character, and each
    // case's Name tells which key it is.
    unsigned Key;
    bool Ctrl, Shift, Alt, Edit;
    const char* Name;
  } cases[] = {
      {'A', true, false, false, true, "Ctrl+A selects the text"},
      {'C', true, false, false, true, "Ctrl+C copies it"},
      {'C', true, true, false, true, "Ctrl+Shift+C still the edit's"},
      {0x2E, true, false, false, true, "Ctrl+Del deletes a word"},
      {0x2E, true, true, false, true, "Ctrl+Shift+Del"},
      {0x2E, false, false, false, true, "Del"},
      {0x08, false, false, false, true, "Backspace"},
      {0x24, false, true, false, true, "Shift+Home"},
      {'A', false, false, false, false, "a letter is no shortcut at all"},
      {'F', true, false, false, false, "Ctrl+F: Find"},
      {'O', true, false, false, false, "Ctrl+O: Open list"},
      {0x70, false, false, false, false, "F1: Help"},
      {0x74, false, false, false, false, "F5: Refresh"},
      {0x2E, false, false, true, false, "Alt+Del is no edit key"},
  };
  for (const auto& c : cases) EXPECT_EQ(EditBoxKey(c.Key, c.Ctrl, c.Shift, c.Alt), c.Edit) << c.Name;
}

}  // namespace
