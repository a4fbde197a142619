#pragma once
// The closed set of digest algorithms, their names in every form we read or write,
// and a compact set type. Ordinals are significant: they order digest lists, index
// the tables below and drive the nearest-neighbour search of digest lists.

#include <array>
#include <bit>
#include <cstdint>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <string_view>

enum class TNxHash : std::uint8_t {
  hshCrc32,
  hshMd5,
  hshRipeMd160,
  hshSha1,
  hshSha224,
  hshSha256,
  hshSha384,
  hshSha512,
  hshSha512224,
  hshSha512256,
};
using enum TNxHash;

inline constexpr int HashCount = 10;

constexpr int Ord(TNxHash AHash) { return static_cast<int>(AHash); }
constexpr TNxHash HashAt(int AOrdinal) { return static_cast<TNxHash>(AOrdinal); }

// A set of algorithms as a 16-bit mask; bit n stands for ordinal n.
class TNxHashes {
 public:
  constexpr TNxHashes() = default;
  constexpr TNxHashes(std::initializer_list<TNxHash> AHashes) {
    for (TNxHash h : AHashes) Include(h);
  }
  static constexpr TNxHashes FromMask(std::uint16_t AMask) {
    TNxHashes s;
    s.FMask = AMask & AllMask;
    return s;
  }
  static constexpr TNxHashes All() { return FromMask(AllMask); }

  constexpr std::uint16_t Mask() const { return FMask; }
  constexpr bool Contains(TNxHash AHash) const { return (FMask >> Ord(AHash)) & 1u; }
  constexpr bool Empty() const { return FMask == 0; }
  constexpr int Count() const {
    int n = 0;
    for (std::uint16_t m = FMask; m; m &= m - 1) ++n;
    return n;
  }
  constexpr TNxHashes& Include(TNxHash AHash) {
    FMask |= static_cast<std::uint16_t>(1u << Ord(AHash));
    return *this;
  }
  constexpr TNxHashes& Exclude(TNxHash AHash) {
    FMask &= static_cast<std::uint16_t>(~(1u << Ord(AHash)));
    return *this;
  }
  friend constexpr TNxHashes operator|(TNxHashes A, TNxHashes B) { return FromMask(A.FMask | B.FMask); }
  friend constexpr TNxHashes operator&(TNxHashes A, TNxHashes B) { return FromMask(A.FMask & B.FMask); }
  friend constexpr TNxHashes operator-(TNxHashes A, TNxHashes B) {
    return FromMask(A.FMask & static_cast<std::uint16_t>(~B.FMask));
  }
  friend constexpr bool operator==(TNxHashes, TNxHashes) = default;

  // Walks the members in ordinal order.
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = TNxHash;
    using difference_type = std::ptrdiff_t;
    using pointer = const TNxHash*;
    using reference = TNxHash;

    constexpr iterator() = default;
    constexpr iterator(std::uint16_t ARest) : FRest(ARest) {}
    constexpr TNxHash operator*() const { return HashAt(std::countr_zero(FRest)); }
    constexpr iterator& operator++() {
      FRest &= FRest - 1;
      return *this;
    }
    constexpr iterator operator++(int) {
      iterator old = *this;
      ++*this;
      return old;
    }
    constexpr bool operator==(const iterator& AOther) const = default;

   private:
    std::uint16_t FRest = 0;
  };
  constexpr iterator begin() const { return iterator(FMask); }
  constexpr iterator end() const { return iterator(0); }

 private:
  static constexpr std::uint16_t AllMask = (1u << HashCount) - 1;
  std::uint16_t FMask = 0;
};

template <typename T>
using THashTable = std::array<T, HashCount>;

extern const THashTable<std::string_view> HashDisplayNames;
extern const THashTable<std::string_view> HashKeys;
extern const THashTable<std::array<std::string_view, 4>> HashAliases;
extern const THashTable<int> HashDigestBits;
extern const THashTable<int> HashHexLengths;

inline std::string_view HashDisplayName(TNxHash AHash) { return HashDisplayNames[Ord(AHash)]; }
inline std::string_view HashKey(TNxHash AHash) { return HashKeys[Ord(AHash)]; }
inline int HashDigestBytes(TNxHash AHash) { return HashDigestBits[Ord(AHash)] / 8; }

// Names from outside (tagged list lines, command lines): any alias, ASCII case ignored.
bool HashFromName(std::string_view AName, TNxHash& AHash);
// Stored identifiers (settings, own XML lists): only the keys, ASCII case ignored.
bool HashFromKey(std::string_view AKey, TNxHash& AHash);
