// The task's thread, its two bounded channels and its cancellation token.

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <span>
#include <vector>

#include "TaskTestSupport.h"

using namespace tasktest;
using TWaitResult = TNxTaskContext::TWaitResult;

namespace {

// Waits at most the tests' deadline, so a future that is never set fails the calling ASSERT
// instead of hanging the run.
bool Ready(std::future<void>& AFuture) {
  return AFuture.wait_for(std::chrono::milliseconds(DeadlineMs)) == std::future_status::ready;
}

// The capacity is 2, and both sends happen before Run, so the third is refused while no thread is
// reading.
TEST(TaskChannel, OwnerToTaskIsBoundedFifoAndARefusedMessageStaysWithTheCaller) {
  TCounter counter;
  {
    std::vector<int> received;
    TNxTaskControl task(
        "Reader",
        [&received](TNxTaskContext& ATask) {
          TNxTaskMessage message;
          while (ATask.TryReceive(message)) received.push_back(CountedId(message));
        },
        2);
    ASSERT_TRUE(task.TrySend(Owned(counter, 1)));
    ASSERT_TRUE(task.TrySend(Owned(counter, 2)));
    TNxTaskMessage refused = Owned(counter, 3);
    // The message is passed as an rvalue, yet a refused send leaves it with the caller, as the
    // check on the next line shows.
    EXPECT_FALSE(task.TrySend(std::move(refused)));
    EXPECT_EQ(CountedId(refused), 3);

    // The body only drains with TryReceive and returns when the channel is empty, so it sees
    // exactly the two accepted messages.
    ASSERT_TRUE(task.Run());
    task.WaitFor();
    EXPECT_EQ(received, (std::vector<int>{1, 2}));
    EXPECT_FALSE(task.Running());
    EXPECT_FALSE(task.TrySend(std::move(refused))) << "an ended task takes nothing more";
    EXPECT_EQ(CountedId(refused), 3);
  }
  // #1 and #2 are freed by the task side and #3 with its holder, each once, by the end of the
  // scope.
  EXPECT_TRUE(counter.EachDestroyedOnce(3));
}

// The task takes what waits in one go; until it has read them, those messages still
// fill the channel, and a wait returns at once for them.
TEST(TaskChannel, MessagesTakenButNotYetReadStillCountAgainstTheCapacity) {
  // The promises fix the order: the task reads one message, signals, then blocks until the owner
  // has tried its two extra sends.
  std::promise<void> readOne, sentMore;
  std::future<void> readOneDone = readOne.get_future();
  std::future<void> sentMoreDone = sentMore.get_future();
  std::vector<std::int64_t> received;
  TWaitResult wait{};
  TNxTaskControl task(
      "Reader",
      [&](TNxTaskContext& ATask) {
        TNxTaskMessage message;
        ATask.TryReceive(message);
        received.push_back(NumberOf(message));
        readOne.set_value();
        sentMoreDone.wait();
        wait = ATask.WaitForMessageOrTermination();
        while (ATask.TryReceive(message)) received.push_back(NumberOf(message));
      },
      3);
  // These three fill the capacity of 3 before the task runs.
  for (int n = 1; n <= 3; ++n) ASSERT_TRUE(task.TrySend(Number(n)));
  ASSERT_TRUE(task.Run());
  ASSERT_TRUE(Ready(readOneDone));
  // Reading #1 frees exactly one slot, so #4 fits and #5 is refused, because #2 and #3 were taken
  // with #1 but not yet read.
  EXPECT_TRUE(task.TrySend(Number(4)));
  EXPECT_FALSE(task.TrySend(Number(5))) << "2 and 3 are taken but not read";
  sentMore.set_value();
  task.WaitFor();
  // The wait returns Message at once because #2, #3 and #4 are already waiting.
  EXPECT_EQ(wait, TWaitResult::Message);
  EXPECT_EQ(received, (std::vector<std::int64_t>{1, 2, 3, 4}));
}

// Bounded while the task works; once the token is signalled the task's last reports get
// through a full channel, so an owner waiting for the task's end is never deadlocked.
TEST(TaskChannel, TaskToOwnerIsBoundedUntilTheTokenIsSignalled) {
  // The capacity is 3, so the body's sends #1 to #3 succeed and #4 is refused. The body reads the
  // refused message after the failed move. After the token, all five sends #5 to #9 succeed
  // despite the full channel, so the delivered list skips only 4.
  TCounter counter;
  TNxQueueDispatcher dispatcher;
  TNxTaskMonitor monitor(dispatcher);
  std::vector<int> delivered;
  bool ended = false;
  monitor.OnTaskMessage = [&](TNxTaskControl&, TNxTaskMessage& AMessage) { delivered.push_back(CountedId(AMessage)); };
  monitor.OnTaskTerminated = [&](TNxTaskControl&) { ended = true; };

  std::promise<void> filled;
  std::future<void> filledDone = filled.get_future();
  int accepted = 0;
  int refusedId = 0;
  int acceptedAfterToken = 0;
  TNxTaskControl task(
      "Reporter",
      [&](TNxTaskContext& ATask) {
        int id = 0;
        for (;;) {
          TNxTaskMessage message = Owned(counter, ++id);
          if (!ATask.TrySend(std::move(message))) {
            refusedId = CountedId(message);
            break;
          }
          accepted = id;
        }
        filled.set_value();
        // The empty loop ignores any message wake-up, so only Terminated lets the body go on.
        while (ATask.WaitForMessageOrTermination() != TWaitResult::Terminated) {
        }
        for (int i = 0; i < 5; ++i) acceptedAfterToken += ATask.TrySend(Owned(counter, ++id)) ? 1 : 0;
      },
      3);
  ASSERT_TRUE(task.Run());
  ASSERT_TRUE(Ready(filledDone));
  EXPECT_EQ(accepted, 3);
  EXPECT_EQ(refusedId, 4) << "the refused message stays with the task";

  task.Terminate();
  task.WaitFor();
  EXPECT_EQ(acceptedAfterToken, 5);

  // The monitor is attached after the task ended, yet one drain still delivers the messages and
  // the end.
  task.MonitorWith(monitor);  // after the fact: what is pending is delivered all the same
  EXPECT_GE(dispatcher.ProcessPending(), 1);
  EXPECT_EQ(delivered, (std::vector<int>{1, 2, 3, 5, 6, 7, 8, 9}));
  EXPECT_TRUE(ended);
  // #4 is freed with the body's local variable, and the others after delivery.
  EXPECT_TRUE(counter.EachDestroyedOnce(9));
}

// The capacity is 3. A batch of five sends the first three, and those moved-from elements hold
// null objects, so CountedId gives 0. The retry of #4 and #5 sends none because the channel is
// still full.
TEST(TaskChannel, ABatchTakesWhatFitsInOrderAndLeavesTheRestUntouched) {
  TCounter counter;
  TNxQueueDispatcher dispatcher;
  TNxTaskMonitor monitor(dispatcher);
  std::vector<int> delivered;
  monitor.OnTaskMessage = [&](TNxTaskControl&, TNxTaskMessage& AMessage) { delivered.push_back(CountedId(AMessage)); };
  std::vector<std::size_t> sent;
  std::vector<int> left;
  TNxTaskControl task(
      "Batch",
      [&](TNxTaskContext& ATask) {
        std::vector<TNxTaskMessage> batch;
        for (int id = 1; id <= 5; ++id) batch.push_back(Owned(counter, id));
        sent.push_back(ATask.TrySend(std::span(batch)));
        for (const TNxTaskMessage& message : batch) left.push_back(CountedId(message));
        sent.push_back(ATask.TrySend(std::span(batch).subspan(3)));
      },
      3);
  task.MonitorWith(monitor);
  ASSERT_TRUE(task.Run());
  task.WaitFor();
  EXPECT_EQ(sent, (std::vector<std::size_t>{3, 0}));
  EXPECT_EQ(left, (std::vector<int>{0, 0, 0, 4, 5})) << "the sent ones moved, the others untouched";
  // Nothing is delivered until the dispatcher is drained, since the monitor runs its handlers only
  // from there.
  dispatcher.ProcessPending();
  EXPECT_EQ(delivered, (std::vector<int>{1, 2, 3}));
}

// The first two cases act only after the task says it is about to wait. The third puts both the
// message and the token in place before Run. The token wins the tie, yet the message can still be
// received.
TEST(TaskWait, WakesOnAMessageOrTheTokenAndTheTokenWinsATie) {
  struct TCase {
    const char* Name;
    bool Message;
    bool Token;
    bool BeforeRun;  // both hold before the task first looks
    TWaitResult Expected;
  };
  const TCase cases[] = {
      {"message while waiting", true, false, false, TWaitResult::Message},
      {"token while waiting", false, true, false, TWaitResult::Terminated},
      {"both already there", true, true, true, TWaitResult::Terminated},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::promise<void> waiting;
    std::promise<void> woken;
    std::future<void> waitingDone = waiting.get_future();
    std::future<void> wokenDone = woken.get_future();
    TWaitResult result{};
    std::int64_t received = -1;
    TNxTaskControl task("Waiter", [&](TNxTaskContext& ATask) {
      waiting.set_value();
      result = ATask.WaitForMessageOrTermination();
      TNxTaskMessage message;
      if (ATask.TryReceive(message)) received = NumberOf(message);
      woken.set_value();
    });
    const auto act = [&] {
      if (c.Message) {
        // An ASSERT inside the lambda returns only from the lambda, so a refused send skips the
        // Terminate that follows.
        ASSERT_TRUE(task.TrySend(Number(42)));
      }
      if (c.Token) task.Terminate();
    };
    if (c.BeforeRun) act();
    ASSERT_TRUE(task.Run());
    ASSERT_TRUE(Ready(waitingDone));
    if (!c.BeforeRun) act();
    ASSERT_TRUE(Ready(wokenDone)) << "the waiting task was not woken";
    EXPECT_EQ(result, c.Expected);
    EXPECT_EQ(received, c.Message ? 42 : -1);
  }
}

// The body ends only on the token, so the control's destructor must signal it and join the thread.
// Otherwise finished would still be false after the scope.
TEST(TaskControl, RunsOnceAndItsDestructorStopsAndJoinsTheTask) {
  std::atomic<bool> sawToken{false};
  std::atomic<bool> finished{false};
  {
    TNxTaskControl task("Idle", [&](TNxTaskContext& ATask) {
      while (ATask.WaitForMessageOrTermination() == TWaitResult::Message) {
        TNxTaskMessage message;
        ATask.TryReceive(message);
      }
      sawToken = ATask.Terminated();
      finished = true;
    });
    EXPECT_EQ(task.Name(), "Idle");
    EXPECT_FALSE(task.Running());
    ASSERT_TRUE(task.Run());
    EXPECT_TRUE(task.Running());
    // A second Run is refused while the first thread still runs.
    EXPECT_FALSE(task.Run()) << "a task runs once";
    EXPECT_TRUE(task.TrySend(Number(1)));
  }
  EXPECT_TRUE(finished);
  EXPECT_TRUE(sawToken);
}

// The owner gives a task a moment to end before it decides to show that it is busy.
TEST(TaskControl, TimedWaitReportsWhetherTheTaskHasEnded) {
  TNxTaskControl task("Idle", [](TNxTaskContext& ATask) {
    while (ATask.WaitForMessageOrTermination() == TWaitResult::Message) {
      TNxTaskMessage message;
      ATask.TryReceive(message);
    }
  });
  // WaitFor(0) returns true for a task that was never started. While the task waits for its token,
  // both the zero wait and the 20 ms wait time out.
  EXPECT_TRUE(task.WaitFor(0)) << "a task never started has nothing to wait for";
  ASSERT_TRUE(task.Run());
  EXPECT_FALSE(task.WaitFor(0));
  EXPECT_FALSE(task.WaitFor(20)) << "the task waits for its token";
  task.Terminate();
  EXPECT_TRUE(task.WaitFor(DeadlineMs));
  EXPECT_FALSE(task.Running());
  EXPECT_TRUE(task.WaitFor(0));
}

}  // namespace
