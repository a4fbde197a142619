#pragma once
// Byte arrays, byte-order loads and stores, rotations and wiping: the small
// vocabulary shared by the digest algorithms and digest values.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

using TNxBytes = std::vector<std::uint8_t>;

// Overwrites memory in a way the optimiser may not drop even though it is never read again.
inline void BurnBytes(void* AData, std::size_t ASize) {
  volatile auto* p = static_cast<volatile std::uint8_t*>(AData);
  while (ASize--) *p++ = 0;
}

inline std::uint16_t ByteSwap(std::uint16_t V) { return __builtin_bswap16(V); }
inline std::uint32_t ByteSwap(std::uint32_t V) { return __builtin_bswap32(V); }
inline std::uint64_t ByteSwap(std::uint64_t V) { return __builtin_bswap64(V); }

template <typename T>
inline T LoadLE(const std::uint8_t* P) {
  T v;
  std::memcpy(&v, P, sizeof v);
  if constexpr (std::endian::native == std::endian::big) v = ByteSwap(v);
  return v;
}

template <typename T>
inline T LoadBE(const std::uint8_t* P) {
  T v;
  std::memcpy(&v, P, sizeof v);
  if constexpr (std::endian::native == std::endian::little) v = ByteSwap(v);
  return v;
}

template <typename T>
inline void StoreLE(std::uint8_t* P, T V) {
  if constexpr (std::endian::native == std::endian::big) V = ByteSwap(V);
  std::memcpy(P, &V, sizeof V);
}

template <typename T>
inline void StoreBE(std::uint8_t* P, T V) {
  if constexpr (std::endian::native == std::endian::little) V = ByteSwap(V);
  std::memcpy(P, &V, sizeof V);
}

template <std::endian Order, typename T>
inline void Store(std::uint8_t* P, T V) {
  if constexpr (Order == std::endian::big)
    StoreBE(P, V);
  else
    StoreLE(P, V);
}
