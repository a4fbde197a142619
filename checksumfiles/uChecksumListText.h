#pragma once
// The text rules the line-based lists (SFV and sum lists) share when they are read:
// how their bytes become text, what white space is, and which names are acceptable.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "uText.h"

// The text of a list as UTF-8: behind a byte-order mark in its encoding; without one
// as UTF-8 when the bytes pass the UTF-8 test, else in the system's ANSI code page.
// Bytes that already are well-formed UTF-8 are viewed where they are; anything else is
// converted into AStorage.
std::string_view DecodeListText(std::span<const std::uint8_t> ABytes, std::string& AStorage);

// Byte offsets of the first and the last white-space character of AText (Unicode
// white space) and the last one's length; npos when there is none.
std::size_t FindFirstWhiteSpace(std::string_view AText);
std::size_t FindLastWhiteSpace(std::string_view AText, std::size_t& ALength);
// AText without leading white space (Unicode white space).
std::string_view SkipWhiteSpace(std::string_view AText);

inline bool IsHexDigit(char AChar) { return HexDigitValue(AChar) >= 0; }

// A name a list may hold: its file-name part (behind the last backslash or colon) has
// no control character and none of " * / : < > ? \ |; its folder part no control
// character and none of " < > |.
bool IsValidListName(std::string_view AName);

// A relative name that every system reads as written and every list layout carries
// without quoting or escape: folders split by "/" (on Windows "\\" too), each part of
// ASCII letters, digits, "_", "-" and ".", none empty, "." or "..", ending in a dot or
// a device's name (CON, NUL, COM1 and the like).
bool IsPlainRelativeName(std::string_view AName);

// Lists written on other systems separate folders with slashes; names in the queue
// use backslashes on Windows.
std::string SlashesToBackslashes(std::string_view AName);

// A name from a sum list (or one about to be written into a list) as the queue holds
// it: on Windows with backslashes for its slashes; on POSIX as it is, where only "/"
// separates folders and a backslash is part of a name (as coreutils reads it).
std::string NativeListName(std::string_view AName);

// A name from a list that comes from Windows (SFV and the XML formats), where "\" and
// "/" both separate folders, as the queue holds it: on Windows as it is, on POSIX with
// slashes for its backslashes.
std::string WindowsListName(std::string_view AName);

// Whether a list that comes from Windows can carry the name (its reader gives the same
// name back): on POSIX not when the name holds a backslash, which such a list's reader
// takes for a separator.
bool FitsWindowsList(std::string_view AName);
