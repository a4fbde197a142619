/*
 * Unreadable attributes keep an item listed but never let it be chosen; the stream bit excludes an
 * item from both.
 */
#include "uFolderBrowser.h"

bool ListsShellItem(std::optional<std::uint32_t> AAttributes) {
  return !AAttributes || (*AAttributes & ShellStreamBit) == 0;
}

bool CanChooseShellItem(std::optional<std::uint32_t> AAttributes) {
  if (!AAttributes) return false;
  const std::uint32_t wanted = ShellFolderBit | ShellFileSystemBit;
  return (*AAttributes & wanted) == wanted && (*AAttributes & ShellStreamBit) == 0;
}
