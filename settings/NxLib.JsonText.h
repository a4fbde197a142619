#pragma once
// From the bytes of a JSON file to the lines the scanner reads. Small stand-ins for the
// general text reader: only what a JSON document needs.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "NxLib.Unicode.h"

// The encoding a byte-order mark at the start of ABytes announces; teUnknown without one.
// Takes the place of a stream test that leaves the position behind the mark: AMarkSize
// gets the mark's length.
TTextEncoding JsonByteOrderMark(std::span<const std::uint8_t> ABytes, std::size_t& AMarkSize);

// The lenient UTF-8 test of text files without a mark: NUL bytes and stray or missing
// continuation bytes fail; overlong forms and a sequence cut off at the end pass.
// Empty data is not UTF-8.
bool IsValidUtf8Bytes(std::span<const std::uint8_t> ABytes);

// The text of a JSON file as UTF-8: a UTF-8 mark or valid UTF-8 without one gives the
// bytes (malformed sequences behind a mark become U+FFFD), a UTF-16 little-endian mark
// the converted text. A UTF-32 mark throws EScannerError "Invalid charset."; anything
// else (a UTF-16 big-endian mark, bytes that are not UTF-8) gives no text at all.
std::string DecodeJsonBytes(std::span<const std::uint8_t> ABytes);

// Lines as a string list splits them: at CR LF, LF or a lone CR; a break at the very end
// opens no further line.
std::vector<std::string> SplitJsonLines(std::string_view AText);
