#pragma once
// The text a second instance hands to the running main window (the copy-data record of
// a WM_COPYDATA message): the sender's command line as UTF-16 LE with a terminating NUL.
// The receiver trusts nothing of it: any process can send the message.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "uPathNames.h"

// The record's data; its size is what cbData carries.
std::vector<std::uint8_t> EncodeHandOverData(std::string_view ACmdLine);

enum class THandOverResult : std::uint8_t {
  horText,     // ACmdLine holds the text
  horEmpty,    // a well-formed empty text: ignored, or it would re-run the receiver's own line
  horRefused,  // no data, an odd size, fewer than 2 bytes or no NUL within them
};
using enum THandOverResult;

// Reads at most ASize bytes of AData (cbData and lpData) up to the first NUL code unit.
THandOverResult DecodeHandOverData(const void* AData, std::size_t ASize, std::string& ACmdLine);

using TNxExpandFunction = std::function<std::string(const std::string&)>;

// The sender's command line as it is sent: the receiver runs in another working folder,
// so every path token (from the second on, neither empty nor a "/" switch) gets its
// %NAME% references expanded by AExpand and, when relative, is made absolute against
// the sender's AWorkingFolder. Tokens are quoted again so that they split as before.
std::string MakeHandOverCommandLine(std::string_view ACmdLine, std::string_view AWorkingFolder,
                                    const TNxExpandFunction& AExpand, TNxPathStyle AStyle = NativePathStyle);
