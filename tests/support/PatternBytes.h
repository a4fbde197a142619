#pragma once
// Test data whose every byte depends on its offset, the 256-byte block and the 64 KiB
// granule it lies in included, so that bytes read from the wrong place, a block or a
// whole granule away, show.

#include <cstddef>
#include <cstdint>
#include <vector>

// As bytes, or as any container of chars (PatternBytes<std::string>(n)).
template <class TBytes = std::vector<std::uint8_t>>
TBytes PatternBytes(std::size_t ACount) {
  TBytes bytes(ACount, 0);
  for (std::size_t i = 0; i < ACount; ++i)
    bytes[i] = static_cast<typename TBytes::value_type>((i ^ (i >> 8) ^ (i >> 16)) * 31 + 7);
  return bytes;
}
