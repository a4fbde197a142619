// Which shell items the folder browser lists and lets be chosen.

#include <gtest/gtest.h>

#include "uFolderBrowser.h"

namespace {

TEST(FolderBrowser, ListedAndChoosableItems) {
  const struct {
    std::optional<std::uint32_t> Attributes;
    bool Listed, Choosable;
  } cases[] = {
      {ShellFolderBit | ShellFileSystemBit, true, true},
      {ShellFolderBit, true, false},                                      // the computer, the control panel
      {ShellFileSystemBit, true, false},                                  // a file
      {ShellFolderBit | ShellFileSystemBit | ShellStreamBit, false, false},  // an archive shown as a folder
      {std::nullopt, true, false},                                        // the query failed
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ListsShellItem(c.Attributes), c.Listed) << (c.Attributes ? *c.Attributes : 0);
    EXPECT_EQ(CanChooseShellItem(c.Attributes), c.Choosable) << (c.Attributes ? *c.Attributes : 0);
  }
}

}  // namespace
