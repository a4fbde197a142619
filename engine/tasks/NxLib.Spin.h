#pragma once
// Looking for a change for a little while before sleeping on it: a thread that is put
// to sleep and woken again costs two system calls and a trip through the scheduler,
// more than the work between two messages of a calculation over small files.

#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#else
  std::this_thread::yield();
#endif
}

// True as soon as ADone() holds, false when ANanoseconds passed first. Yields now and
// then: on a busy machine the thread waited for may be ready but without a core.
template <typename TDone>
bool SpinFor(std::int64_t ANanoseconds, TDone&& ADone) {
  using TClock = std::chrono::steady_clock;
  const auto until = TClock::now() + std::chrono::nanoseconds(ANanoseconds);
  for (unsigned i = 1; !ADone(); ++i) {
    if (i % 64 == 0) {
      if (TClock::now() > until) return false;
      std::this_thread::yield();
    }
    CpuRelax();
  }
  return true;
}

// Holds AMutex for a scope, trying for a moment before sleeping on it. Meant for locks
// that are held for a few pointer moves, as where a task and its owner exchange
// messages: the other side lets go long before a sleep and a wake-up would be over.
class TNxBriefLock {
 public:
  explicit TNxBriefLock(std::mutex& AMutex) : FMutex(AMutex) {
    constexpr std::int64_t LookNanoseconds = 10'000;
    if (!FMutex.try_lock() && !SpinFor(LookNanoseconds, [this] { return FMutex.try_lock(); })) FMutex.lock();
  }
  ~TNxBriefLock() { FMutex.unlock(); }
  TNxBriefLock(const TNxBriefLock&) = delete;
  TNxBriefLock& operator=(const TNxBriefLock&) = delete;

 private:
  std::mutex& FMutex;
};
