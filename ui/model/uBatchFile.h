#pragma once
// The batch file through which the context-menu extension hands the selected paths to
// the program: one path per line, UTF-16 LE with a byte-order mark as the extension
// writes it, though a person may write one in any encoding a mark names, or in the ANSI
// code page without a mark.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "uPathNames.h"

// The paths of a batch file's bytes, in order: lines end at CR, LF or CR LF, a line
// that is quoted at both ends loses those quotes, and lines left empty are skipped
// (an empty path would stand for the current folder). Relative lines are made absolute
// against ABatchFolder, the batch file's own folder.
std::vector<std::string> ReadBatchFileLines(std::span<const std::uint8_t> ABytes, std::string_view ABatchFolder,
                                            TNxPathStyle AStyle = NativePathStyle);

// AText without one pair of double quotes around it (at least two characters, both
// ends quotes).
std::string_view StripSurroundingQuotes(std::string_view AText);

// Whether /DELETEBATCH may delete AFileName: only a file directly in the user's
// temporary folder ATempFolder whose name is a GUID ("8-4-4-4-12" hexadecimal digits)
// and ".tmp", as the extension names its batch files. A command line can name any
// file, and deleting a user's own list or document is never wanted.
bool IsDeletableBatchFile(std::string_view AFileName, std::string_view ATempFolder,
                          TNxPathStyle AStyle = NativePathStyle);
