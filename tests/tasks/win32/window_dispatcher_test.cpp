// Delivery through the thread's window message loop, as in the program.

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <vector>

#include "../TaskTestSupport.h"
#include "NxLib.TaskWindowDispatcher.h"

using namespace tasktest;

namespace {

// The task sends the numbers 0 to 1999, and the handlers must see them on this thread in that
// order. OnTaskTerminated must come only after the last of them, so its snapshot of the count has
// to be all 2000.
TEST(WindowDispatcher, DeliversThroughTheMessageLoopInOrder) {
  constexpr int Count = 2000;
  TNxWindowDispatcher dispatcher;
  ASSERT_TRUE(dispatcher.Valid());
  // FindWindowExW with HWND_MESSAGE searches only message-only windows, so this checks that the
  // dispatcher created one with this class name.
  EXPECT_NE(FindWindowExW(HWND_MESSAGE, nullptr, L"QuorvexTaskDispatcher", nullptr), nullptr)
      << "a message-only window";

  TNxTaskMonitor monitor(dispatcher);
  const DWORD owner = GetCurrentThreadId();
  std::vector<std::int64_t> received;
  std::size_t receivedAtEnd = 0;
  bool ended = false;
  monitor.OnTaskMessage = [&](TNxTaskControl&, TNxTaskMessage& AMessage) {
    // Every message handler must run on the thread that created the dispatcher and pumps its loop,
    // never on the task's own thread.
    EXPECT_EQ(GetCurrentThreadId(), owner);
    received.push_back(NumberOf(AMessage));
  };
  monitor.OnTaskTerminated = [&](TNxTaskControl&) {
    // Taking the count at termination catches messages that arrive after the end: with 2000 sent,
    // a late message would leave receivedAtEnd below 2000.
    receivedAtEnd = received.size();
    ended = true;
  };
  TNxTaskControl task(
      "HashCalcThread",
      [](TNxTaskContext& ATask) {
        for (int i = 0; i < Count; ++i) SendWaiting(ATask, Number(i));
      },
      8);
  task.MonitorWith(monitor);
  ASSERT_TRUE(task.Run());
  // The handlers run only on this thread, so it keeps pumping until the termination callback sets
  // ended.
  ASSERT_TRUE(PumpUntil([&] { return ended; }));

  std::vector<std::int64_t> expected(Count);
  for (int i = 0; i < Count; ++i) expected[i] = i;
  EXPECT_EQ(received, expected);
  EXPECT_EQ(receivedAtEnd, std::size_t{Count});
}

// Two tasks each send three owned messages. Their monitors are destroyed before the posted
// wake-ups are delivered, and the second time the dispatcher is destroyed as well. The handler
// must never run, and each of the six payloads must be destroyed exactly once.
TEST(WindowDispatcher, PostedWakeUpsOutliveTheMonitorAndTheDispatcher) {
  TCounter counter;
  int handled = 0;
  auto dispatcher = std::make_unique<TNxWindowDispatcher>();
  ASSERT_TRUE(dispatcher->Valid());
  // sendOwned builds a body that sends ids AFirst to AFirst + 2. With 1 and 4 this gives ids 1 to
  // 6, the six that EachDestroyedOnce checks.
  const auto sendOwned = [&counter](int AFirst) {
    return [&counter, AFirst](TNxTaskContext& ATask) {
      for (int id = AFirst; id < AFirst + 3; ++id) SendWaiting(ATask, Owned(counter, id, 1));
    };
  };
  const auto runUnder = [&](TNxTaskMonitor& AMonitor, TNxTaskBody ABody) {
    auto task = std::make_unique<TNxTaskControl>("T", std::move(ABody));
    AMonitor.OnTaskMessage = [&](TNxTaskControl&, TNxTaskMessage&) { ++handled; };
    task->MonitorWith(AMonitor);
    EXPECT_TRUE(task->Run());
    task->WaitFor();  // its wake-up is posted now
    return task;
  };

  auto monitor = std::make_unique<TNxTaskMonitor>(*dispatcher);
  auto first = runUnder(*monitor, sendOwned(1));
  // The wake-up is already queued but its monitor is gone, so delivering it must drop the messages
  // instead of calling the handler.
  monitor.reset();
  DeliverPending();

  monitor = std::make_unique<TNxTaskMonitor>(*dispatcher);
  auto second = runUnder(*monitor, sendOwned(4));
  monitor.reset();
  // Here the dispatcher is destroyed as well before the pending messages are delivered.
  dispatcher.reset();
  DeliverPending();

  EXPECT_EQ(handled, 0);
  // The payloads the handler never saw are checked only after both tasks are released, so that
  // each is destroyed once, neither leaked nor freed twice.
  first.reset();
  second.reset();
  EXPECT_TRUE(counter.EachDestroyedOnce(6));
}

// Refuses the first posts, as PostMessageW does while the thread's message queue is full.
std::atomic<int> PostsToRefuse{0};
// fetch_sub returns the value before the decrement, so with 3 the calls see 3, 2 and 1 and are
// refused, and the fourth sees 0 and posts. Once the counter is negative every call posts.
bool PostUnlessRefused(void* AWindow, unsigned AMessage) {
  if (PostsToRefuse.fetch_sub(1) > 0) return false;
  return PostMessageW(static_cast<HWND>(AWindow), AMessage, 0, 0) != 0;
}

TEST(WindowDispatcher, AFailedPostIsRetriedSoDeliveryNeverStalls) {
  for (int refused : {3, 1000}) {  // overcome by the retries; beyond them, asked again with the next message
    // The counter is set again in each round, because the previous round left it at zero or below.
    PostsToRefuse = refused;
    TNxWindowDispatcher dispatcher(PostUnlessRefused);
    ASSERT_TRUE(dispatcher.Valid());
    TNxTaskMonitor monitor(dispatcher);
    std::vector<std::int64_t> received;
    monitor.OnTaskMessage = [&](TNxTaskControl&, TNxTaskMessage& AMessage) { received.push_back(NumberOf(AMessage)); };
    TNxTaskControl task("posting", [](TNxTaskContext& ATask) {
      SendWaiting(ATask, Number(1));
      // Clearing the refusals before the second send lets the post requested for it succeed. In
      // the 1000 round, that is what brings the first message through as well.
      PostsToRefuse = 0;
      SendWaiting(ATask, Number(2));
    });
    task.MonitorWith(monitor);
    ASSERT_TRUE(task.Run());
    EXPECT_TRUE(PumpUntil([&] { return received.size() == 2; })) << refused << " posts refused";
  }
}

}  // namespace
