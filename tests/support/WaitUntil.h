#pragma once
// The one way tests wait for what another thread or process does: a condition looked at
// again after each step of waiting, until it holds or the deadline passes. Only an event
// that never comes (a lost message, a hung process) reaches the deadline, so it is
// generous; each step ends as soon as there may be something new to look at, so a test
// goes on the moment its event happened.

#include <algorithm>
#include <chrono>
#include <thread>

inline constexpr std::chrono::milliseconds WaitDeadline{30000};

// The step for what sends no signal to wait on (a file appearing, another process's
// window): looks again after 10 ms.
inline void PollStep(int AMaxMs) { std::this_thread::sleep_for(std::chrono::milliseconds(std::min(AMaxMs, 10))); }

// AStep(AMaxMs) waits at most AMaxMs for something to happen (delivers messages, sleeps).
// True when ADone held before the deadline.
template <class TDone, class TStep>
bool WaitUntil(TDone&& ADone, TStep&& AStep, std::chrono::milliseconds ADeadline = WaitDeadline) {
  const auto deadline = std::chrono::steady_clock::now() + ADeadline;
  while (!ADone()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    AStep(static_cast<int>(left.count()));
  }
  return true;
}

template <class TDone>
bool WaitUntil(TDone&& ADone) {
  return WaitUntil(ADone, PollStep);
}

#ifdef _WIN32
#include <windows.h>

// Delivers every message waiting for this thread now.
inline void DeliverPending() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// The step for a thread with windows: sleeps until a message comes (at most 50 ms, for
// what another process does sends none here) and delivers every message waiting.
inline void PumpMessagesStep(int AMaxMs) {
  MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min(AMaxMs, 50)), QS_ALLINPUT);
  DeliverPending();
}

// This thread's messages delivered until ADone holds; false when the deadline came first.
template <class TDone>
bool PumpUntil(TDone&& ADone, std::chrono::milliseconds ADeadline = WaitDeadline) {
  return WaitUntil(ADone, PumpMessagesStep, ADeadline);
}
#endif
