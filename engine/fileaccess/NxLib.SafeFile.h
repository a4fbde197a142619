#pragma once
// Whole-file reads and writes for the documents the program keeps (lists, settings, the
// recent lists): a file is replaced only by a complete new one, so a crash or a full
// disk in the middle of a save leaves the previous version in place.

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

#include "uBytes.h"

// The file's bytes from its start, at most AMaxBytes of them, opened for reading while
// others may read but not write it (where the system can say so). Only what has a size
// is read: a pipe or a terminal might never end. False when the file cannot be opened
// or sized, or what is to be read is more than half the address space.
bool ReadFileContents(const std::string& AFileName, TNxBytes& AContents,
                      std::size_t AMaxBytes = std::numeric_limits<std::size_t>::max());

// Writes AContents to a new file beside AFileName, forces it to the disk and renames it
// over AFileName. On failure the old file is untouched, the temporary one removed, and
// the result false.
bool ReplaceFileContents(const std::string& AFileName, std::string_view AContents);
