#pragma once
// The add-path dialog without its window: reading the block's offset and length, which
// field a bad number sits in, and stepping a number with the arrows, all in 64 bits.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A byte position or count: decimal digits, blanks around them allowed, 0 to 2^63 - 1.
// Empty text, a sign, anything else or a larger value give nothing.
std::optional<std::int64_t> ParseBlockNumber(std::string_view AText);

enum class TAddPathField : std::uint8_t { apfNone, apfOffset, apfLength };
using enum TAddPathField;

struct TAddPathBlock {
  std::int64_t Offset = 0;
  std::int64_t Length = 0;  // 0: to the end of the file
};

// The dialog's answer: 0 and 0 for the entire file; for a block both numbers, or the
// first field (offset before length) that does not hold one in ABadField.
std::optional<TAddPathBlock> ReadAddPathBlock(bool ABlock, std::string_view AOffset, std::string_view ALength,
                                              TAddPathField& ABadField);

// AValue moved by ADelta, kept within 0 and 2^63 - 1.
std::int64_t StepBlockNumber(std::int64_t AValue, std::int64_t ADelta);

// The path as the dialog answers it: a name in double quotes (as "Copy as path" puts it
// on the clipboard, blanks around allowed) loses its quotes; anything else stays as typed.
// Nothing for a blank path, which the dialog refuses in place.
std::optional<std::string> AddPathName(std::string_view AText);
