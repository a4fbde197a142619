#pragma once
// Helper threads that hash one chunk with several units (uHashLanes) together with the
// calling thread: each unit is taken by exactly one thread, the longest first, so the
// units of a many-algorithm calculation spread over the cores. The caller first does
// its own work (the read of the next chunk) while the helpers start, then takes any
// unit still left, and the call returns when every unit has absorbed the chunk.
//
// Waking a sleeping thread costs more on virtual machines than a chunk's worth of some
// algorithms, so both sides spin for about two chunks' time before they sleep: helpers
// for the next chunk, the caller for the last unit.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

#include "uHashLanes.h"

class TNxHashTeam {
 public:
  // AHelpers threads besides the caller; they sleep until work comes.
  explicit TNxHashTeam(unsigned AHelpers);
  ~TNxHashTeam();
  TNxHashTeam(const TNxHashTeam&) = delete;
  TNxHashTeam& operator=(const TNxHashTeam&) = delete;

  // Helpers for this machine: one per further core, at least one (so that reading
  // overlaps hashing even on a single core) and no more than units can use.
  static unsigned DefaultHelpers();
  // The helpers for ACores processor cores.
  static unsigned DefaultHelpers(unsigned ACores);

  // The units of the following calls, and their first guess at relative costs.
  void SetUnits(std::vector<INxHashLanes*> AUnits);

  // Below this many bytes a chunk is hashed by the caller alone: waking a helper and
  // waiting for it costs more than the work it would take over (a file of a few KiB).
  static constexpr std::size_t TeamMinimumBytes = 16384;

  // Feeds AData to every unit. ABetween() runs on the calling thread once the helpers
  // have been called, before the caller takes the units still left.
  template <typename TBetween>
  void Run(const std::uint8_t* AData, std::size_t ASize, TBetween&& ABetween) {
    using TCallable = std::remove_reference_t<TBetween>;
    RunWith(AData, ASize, [](void* ACallable) { (*static_cast<TCallable*>(ACallable))(); }, &ABetween);
  }
  void Run(const std::uint8_t* AData, std::size_t ASize) { RunWith(AData, ASize, nullptr, nullptr); }

 private:
  // The claim word: bits 0-15 the next unit to take, 16-23 the number of units,
  // 24-63 the chunk's sequence number. One atomic add both claims a unit and tells
  // whether the claim is inside the current chunk.
  static constexpr std::uint64_t NextMask = 0xFFFF;
  static constexpr int CountShift = 16, SequenceShift = 24;

  // ABetween(AContext) is the caller's own work (none when null).
  void RunWith(const std::uint8_t* AData, std::size_t ASize, void (*ABetween)(void*), void* AContext);
  void HelperLoop();
  template <typename TDone>
  void SpinThenSleep(std::int64_t ASpinNanoseconds, TDone ADone);
  void WakeSleepers();
  // Takes units of the current chunk until none is left.
  void TakeUnits();
  void RunUnit(std::size_t AIndex);

  std::vector<INxHashLanes*> FUnits;
  std::vector<std::size_t> FOrder;   // unit indexes, longest first
  std::vector<double> FSeconds;      // each unit's recent time per chunk
  std::vector<char> FTimed;          // FSeconds holds a measurement, not the first guess
  const std::uint8_t* FData = nullptr;
  std::size_t FSize = 0;
  std::uint64_t FSequence = 0;
  std::int64_t FChunkNanoseconds = 0;  // a chunk's recent time in Run
  std::atomic<std::int64_t> FSpinNanoseconds{50'000};

  std::atomic<std::uint64_t> FClaim{0};
  std::atomic<std::uint32_t> FWake{0};     // bumped for every chunk and at the end
  std::atomic<std::uint32_t> FPending{0};  // units of the current chunk not yet done
  std::atomic<bool> FStop{false};
  // Where threads sleep once their spin is over. Not std::atomic::wait: with MinGW's
  // GCC 12 library under Wine a waiter was seen to miss its notify and sleep for good.
  std::mutex FMutex;
  std::condition_variable FSignal;
  std::atomic<int> FSleepers{0};
  std::vector<std::thread> FHelpers;
};
