#pragma once
// The folder browser's two rules over the attributes a folder's parent reports for an
// item of it (none when the query failed): which items the tree lists, and which may
// be chosen.

#include <cstdint>
#include <optional>

// The shell's attribute bits the rules read (SFGAO_FOLDER, SFGAO_FILESYSTEM, SFGAO_STREAM).
inline constexpr std::uint32_t ShellFolderBit = 0x20000000;
inline constexpr std::uint32_t ShellFileSystemBit = 0x40000000;
inline constexpr std::uint32_t ShellStreamBit = 0x00400000;

// An item the shell shows as a folder but that is a file (an archive) is left out;
// one whose attributes cannot be read is listed.
bool ListsShellItem(std::optional<std::uint32_t> AAttributes);
// Only a folder of the file system that is no file.
bool CanChooseShellItem(std::optional<std::uint32_t> AAttributes);
