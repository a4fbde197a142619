#pragma once
// Helpers of the task tests: objects that count their destruction, the worker's way of
// sending through a full channel, and an owner-side pump with the tests' deadline.

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "NxLib.Spin.h"
#include "NxLib.Task.h"
#include "WaitUntil.h"

namespace tasktest {

// Reached only when a wake-up or a message got lost.
constexpr int DeadlineMs = static_cast<int>(WaitDeadline.count());

class TCounter {
 public:
  void Created() {
    std::lock_guard lock(FLock);
    ++FLive;
  }
  void Destroyed(int AId) {
    std::lock_guard lock(FLock);
    --FLive;
    ++FDestructions[AId];
  }
  int Live() const {
    std::lock_guard lock(FLock);
    return FLive;
  }
  // Ids 1..ACount each destroyed exactly once, and nothing else.
  bool EachDestroyedOnce(int ACount) const {
    std::lock_guard lock(FLock);
    if (FLive != 0 || FDestructions.size() != static_cast<std::size_t>(ACount)) return false;
    for (int id = 1; id <= ACount; ++id) {
      const auto it = FDestructions.find(id);
      if (it == FDestructions.end() || it->second != 1) return false;
    }
    return true;
  }

 private:
  mutable std::mutex FLock;
  int FLive = 0;
  std::map<int, int> FDestructions;
};

class TCounted final : public TNxTaskObject {
 public:
  TCounted(TCounter& ACounter, int AId) : FCounter(ACounter), FId(AId) { FCounter.Created(); }
  ~TCounted() override { FCounter.Destroyed(FId); }
  int Id() const { return FId; }

 private:
  TCounter& FCounter;
  int FId;
};

inline TNxTaskMessage Owned(TCounter& ACounter, int AId, std::uint16_t AMsgID = 104) {
  return {AMsgID, std::unique_ptr<TNxTaskObject>(std::make_unique<TCounted>(ACounter, AId))};
}

inline TNxTaskMessage Number(std::int64_t AValue, std::uint16_t AMsgID = 1) { return {AMsgID, AValue}; }

// The id of the counted object a message owns; 0 when it owns none.
inline int CountedId(const TNxTaskMessage& AMessage) {
  const auto* owned = std::get_if<std::unique_ptr<TNxTaskObject>>(&AMessage.Value);
  const auto* counted = owned ? dynamic_cast<const TCounted*>(owned->get()) : nullptr;
  return counted ? counted->Id() : 0;
}

inline std::int64_t NumberOf(const TNxTaskMessage& AMessage) {
  const auto* value = std::get_if<std::int64_t>(&AMessage.Value);
  return value ? *value : -1;
}

// How workers send: the channel offers no wait for room, so a full one is looked at
// again for a moment (the owner drains it meanwhile) before sleeping 1 ms.
inline void SendWaiting(TNxTaskContext& ATask, TNxTaskMessage AMessage) {
  constexpr std::int64_t LookNanoseconds = 50'000;
  while (!SpinFor(LookNanoseconds, [&] { return ATask.TrySend(std::move(AMessage)); }))
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Delivers wake-ups on this thread until ADone holds; false when the deadline passed first.
inline bool PumpUntil(TNxQueueDispatcher& ADispatcher, const std::function<bool()>& ADone) {
  return WaitUntil(ADone, [&](int AMaxMs) { ADispatcher.WaitAndProcess(AMaxMs); });
}

}  // namespace tasktest
