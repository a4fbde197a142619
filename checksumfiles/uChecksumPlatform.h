#pragma once
// What the list formats ask of the operating system. Internal to the list library.

#include <string>

#include "uChecksumListWriting.h"

// The local date and time as the user's short date and long time format show them.
std::string LocalDateTimeText();

// How this system writes paths into lists.
TListPathStyle NativeListPathStyle();
