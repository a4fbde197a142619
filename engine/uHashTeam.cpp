#include "uHashTeam.h"

#include <algorithm>
#include <chrono>

#include "NxLib.Spin.h"

namespace {

using TClock = std::chrono::steady_clock;

// How long a thread keeps looking before it sleeps: about two chunks' time, so that a
// helper is still awake when the next chunk comes and the caller when the last unit
// is done, within bounds: never so short that a wake-up is the rule, never as long as
// a scheduler time slice.
constexpr std::int64_t MinSpinNanoseconds = 50'000, MaxSpinNanoseconds = 2'000'000;

}  // namespace

// Spins for a while, then sleeps on the team's condition until ADone() holds. The
// sleeper counts itself before its last look at the condition and the waker looks at
// the count after its change (both sequentially consistent), so either the sleeper
// sees the change or the waker sees the sleeper: no wake-up is lost, and a waker
// with nobody asleep does not touch the mutex.
template <typename TDone>
void TNxHashTeam::SpinThenSleep(std::int64_t ASpinNanoseconds, TDone ADone) {
  if (SpinFor(ASpinNanoseconds, ADone)) return;
  std::unique_lock lock(FMutex);
  FSleepers.fetch_add(1);
  FSignal.wait(lock, ADone);
  FSleepers.fetch_sub(1);
}

void TNxHashTeam::WakeSleepers() {
  if (FSleepers.load() == 0) return;
  std::lock_guard lock(FMutex);
  FSignal.notify_all();
}

TNxHashTeam::TNxHashTeam(unsigned AHelpers) {
  FHelpers.reserve(AHelpers);
  for (unsigned i = 0; i < AHelpers; ++i) FHelpers.emplace_back([this] { HelperLoop(); });
}

TNxHashTeam::~TNxHashTeam() {
  FStop.store(true);
  FWake.fetch_add(1);
  WakeSleepers();
  for (std::thread& t : FHelpers) t.join();
}

unsigned TNxHashTeam::DefaultHelpers() { return DefaultHelpers(std::thread::hardware_concurrency()); }

unsigned TNxHashTeam::DefaultHelpers(unsigned ACores) {
  constexpr unsigned mostUnits = 6;  // CRC-32, MD5, RIPEMD-160, SHA-1 and the two SHA-2 families
  return std::clamp(ACores > 1 ? ACores - 1 : 1u, 1u, mostUnits - 1);
}

void TNxHashTeam::SetUnits(std::vector<INxHashLanes*> AUnits) {
  FUnits = std::move(AUnits);
  FOrder.resize(FUnits.size());
  // Before the first chunk has been timed: more algorithms in a unit, more work.
  FSeconds.assign(FUnits.size(), 0);
  FTimed.assign(FUnits.size(), 0);
  for (std::size_t i = 0; i < FUnits.size(); ++i) {
    FOrder[i] = i;
    FSeconds[i] = FUnits[i]->Hashes().Count();
  }
}

void TNxHashTeam::RunWith(const std::uint8_t* AData, std::size_t ASize, void (*ABetween)(void*), void* AContext) {
  if (ASize < TeamMinimumBytes) {
    if (ABetween) ABetween(AContext);
    for (INxHashLanes* unit : FUnits) unit->HashUpdate(AData, ASize);
    return;
  }
  const auto start = TClock::now();
  // The longest first: whoever finishes early takes the short ones.
  std::sort(FOrder.begin(), FOrder.end(), [this](std::size_t A, std::size_t B) { return FSeconds[A] > FSeconds[B]; });
  FData = AData;
  FSize = ASize;
  const auto count = static_cast<std::uint32_t>(FUnits.size());
  FPending.store(count, std::memory_order_relaxed);
  ++FSequence;
  FClaim.store((FSequence << SequenceShift) | (std::uint64_t{count} << CountShift), std::memory_order_release);
  FWake.fetch_add(1);
  WakeSleepers();

  if (ABetween) ABetween(AContext);
  // Helpers that are awake have taken their units by now; what is left, because there
  // are more units than helpers or because a helper is asleep or not scheduled, the
  // caller does itself rather than wait.
  TakeUnits();
  SpinThenSleep(FSpinNanoseconds.load(std::memory_order_relaxed), [this] { return FPending.load() == 0; });

  const auto took = std::chrono::duration_cast<std::chrono::nanoseconds>(TClock::now() - start).count();
  FChunkNanoseconds = (FChunkNanoseconds * 3 + took) / 4;
  FSpinNanoseconds.store(std::clamp<std::int64_t>(2 * FChunkNanoseconds, MinSpinNanoseconds, MaxSpinNanoseconds),
                         std::memory_order_relaxed);
}

void TNxHashTeam::TakeUnits() {
  for (;;) {
    const std::uint64_t claim = FClaim.fetch_add(1, std::memory_order_acq_rel);
    const std::size_t next = claim & NextMask;
    if (next >= ((claim >> CountShift) & 0xFF)) return;
    RunUnit(FOrder[next]);
    if (FPending.fetch_sub(1) == 1) WakeSleepers();
  }
}

void TNxHashTeam::RunUnit(std::size_t AIndex) {
  const auto start = TClock::now();
  FUnits[AIndex]->HashUpdate(FData, FSize);
  const double seconds = std::chrono::duration<double>(TClock::now() - start).count();
  // A short memory: the costs are steady, but a preempted run should not count long.
  FSeconds[AIndex] = FTimed[AIndex] ? 0.5 * FSeconds[AIndex] + 0.5 * seconds : seconds;
  FTimed[AIndex] = 1;
}

void TNxHashTeam::HelperLoop() {
  std::uint32_t seen = 0;
  for (;;) {
    SpinThenSleep(FSpinNanoseconds.load(std::memory_order_relaxed), [&] { return FWake.load() != seen; });
    seen = FWake.load();
    if (FStop.load()) return;
    TakeUnits();
  }
}
