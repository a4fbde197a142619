#pragma once
// Hashes for tables whose keys come from outside (a translator's file, a language folder):
// seeded afresh by each process, so that a file whose keys all share one slot, which
// would make a hash table as slow as a list, cannot be made without knowing the seed.
// Header-only: the context-menu extension, which links nothing of the program, uses it
// too.

#include <chrono>
#include <cstdint>
#include <random>

// This module's seed, made on first use.
inline std::uint64_t ProcessHashSeed() {
  static const std::uint64_t seed = [] {
    std::uint64_t s = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    try {
      std::random_device device;
      s ^= (static_cast<std::uint64_t>(device()) << 32) | device();
    } catch (...) {
      // The clock alone, where the system has no random source.
    }
    return s;
  }();
  return seed;
}

// FNV-1a over the characters of AText as AFold gives them, from a seeded start, its bits
// mixed at the end so that the low bits pick a slot.
template <class TText, class TFold>
std::uint64_t SeededHash(const TText& AText, TFold AFold, std::uint64_t ASeed) {
  std::uint64_t h = 0xCBF29CE484222325ull ^ ASeed;
  for (const auto c : AText) h = (h ^ static_cast<std::uint64_t>(AFold(c))) * 0x100000001B3ull;
  h ^= ASeed;
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  return h ^ (h >> 33);
}
