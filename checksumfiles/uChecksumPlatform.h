#pragma once
// What the list formats ask of the operating system. Internal to the list library.

#include <string>

#include "uChecksumListWriting.h"

// The local date and time as the user's short date and long time format show them.
std::string LocalDateTimeText();

// An existing file the user marked read-only (Windows: the attribute; POSIX: no write
// permission bit, which also stops root, who could otherwise replace it).
bool IsReadOnlyFile(const std::string& AFileName);

// How this system writes paths into lists.
TListPathStyle NativeListPathStyle();
