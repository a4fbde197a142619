#pragma once
// Whole-file reads and writes for documents the program keeps: a file is replaced only
// by a complete new one, so a crash or a full disk in the middle of a save leaves the
// previous version in place.

#include <string>
#include <string_view>

#include "uBytes.h"

// The whole file, opened for reading while others may read but not write it (where the
// system can say so). False when it cannot be opened or read.
bool ReadFileContents(const std::string& AFileName, TNxBytes& AContents);

// Writes AContents to a new file beside AFileName, forces it to the disk and renames it
// over AFileName. On failure the old file is untouched, the temporary one removed, and
// the result false.
bool ReplaceFileContents(const std::string& AFileName, std::string_view AContents);
