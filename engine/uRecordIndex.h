#pragma once
// The queue's name index: records by their name hash code, several per code allowed.
// Open addressing over one array of (code, record) slots with linear probing, so a
// queue of a million records costs one array instead of a million nodes, and a look-up
// reads neighbouring slots instead of following pointers. A removal shifts the probe
// chain back over the freed slot, so no tombstones pile up under a queue that churns.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

template <typename TRecord>
class TRecordIndex {
 public:
  void Insert(std::uint32_t ACode, TRecord* ARecord) {
    if ((FCount + 1) * 2 > FSlots.size()) Grow();
    Place(ACode, ARecord);
    ++FCount;
  }

  // Removes ARecord filed under ACode; nothing when it is not there.
  void Erase(std::uint32_t ACode, const TRecord* ARecord) {
    if (FSlots.empty()) return;
    std::size_t i = Home(ACode);
    while (FSlots[i].Record && FSlots[i].Record != ARecord) i = Next(i);
    if (!FSlots[i].Record) return;
    // Backward shift: each later slot of the chain moves into the hole unless its home
    // lies cyclically after the hole (it would then be found before its home).
    std::size_t hole = i;
    for (std::size_t j = Next(hole); FSlots[j].Record; j = Next(j)) {
      const std::size_t home = Home(FSlots[j].Code);
      if (((j - home) & Mask()) >= ((j - hole) & Mask())) {
        FSlots[hole] = FSlots[j];
        hole = j;
      }
    }
    FSlots[hole] = {};
    --FCount;
  }

  // Calls AVisit(record) for each record filed under ACode, in no particular order.
  template <typename TVisit>
  void ForEach(std::uint32_t ACode, TVisit&& AVisit) const {
    if (FSlots.empty()) return;
    for (std::size_t i = Home(ACode); FSlots[i].Record; i = Next(i))
      if (FSlots[i].Code == ACode) AVisit(FSlots[i].Record);
  }

  void Clear() {
    FSlots = {};
    FCount = 0;
  }
  std::size_t Count() const { return FCount; }

 private:
  struct TSlot {
    std::uint32_t Code = 0;
    TRecord* Record = nullptr;
  };

  std::size_t Mask() const { return FSlots.size() - 1; }
  // Name hash codes of similar names differ in their low bits only a little; a
  // multiplicative mix spreads them over the whole table.
  std::size_t Home(std::uint32_t ACode) const {
    return static_cast<std::size_t>((ACode * 0x9E3779B1u) >> FShift) & Mask();
  }
  std::size_t Next(std::size_t AIndex) const { return (AIndex + 1) & Mask(); }

  void Place(std::uint32_t ACode, TRecord* ARecord) {
    std::size_t i = Home(ACode);
    while (FSlots[i].Record) i = Next(i);
    FSlots[i] = {ACode, ARecord};
  }

  void Grow() {
    std::vector<TSlot> old = std::move(FSlots);
    const std::size_t size = old.empty() ? 16 : old.size() * 2;
    FSlots.assign(size, TSlot{});
    FShift = 32 - std::countr_zero(size);
    for (const TSlot& s : old)
      if (s.Record) Place(s.Code, s.Record);
  }

  std::vector<TSlot> FSlots;
  std::size_t FCount = 0;
  int FShift = 28;
};
