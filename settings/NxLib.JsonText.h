#pragma once
// From the bytes of a JSON file to the lines the scanner reads. The mark and UTF-8 tests
// are those of every text file (NxLib.Unicode); what is JSON's own is which encodings
// a document may use.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "NxLib.Unicode.h"

// The text of a JSON file as UTF-8: a UTF-8 mark or valid UTF-8 without one gives the
// bytes (malformed sequences behind a mark become U+FFFD), a UTF-16 little-endian mark
// the converted text. A UTF-32 mark throws EScannerError "Invalid charset."; anything
// else (a UTF-16 big-endian mark, bytes that are not UTF-8) gives no text at all.
std::string DecodeJsonBytes(std::span<const std::uint8_t> ABytes);

// Lines as a string list splits them: at CR LF, LF or a lone CR; a break at the very end
// opens no further line.
std::vector<std::string> SplitJsonLines(std::string_view AText);
