/*
 * Keeps membership of enumerators as bits of one 32-bit mask, bit n for the enumerator whose value
 * is n. Enumerator values must stay below 32 for the shifts to be defined.
 */
#pragma once
// A set of a small enumeration as a bit mask.

#include <cstdint>
#include <initializer_list>

template <typename TEnum>
class TNxEnumSet {
 public:
  constexpr TNxEnumSet() = default;
  constexpr TNxEnumSet(std::initializer_list<TEnum> AValues) {
    for (TEnum v : AValues) Include(v);
  }
  constexpr bool Contains(TEnum AValue) const { return (FMask >> static_cast<unsigned>(AValue)) & 1u; }
  constexpr bool Empty() const { return FMask == 0; }
  constexpr TNxEnumSet& Include(TEnum AValue) {
    FMask |= 1u << static_cast<unsigned>(AValue);
    return *this;
  }
  friend constexpr bool operator==(TNxEnumSet, TNxEnumSet) = default;

 private:
  std::uint32_t FMask = 0;
};
