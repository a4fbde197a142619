// Delivery on the owner's thread: order, the end after the last message, the hand-over of
// unread messages, and handlers that call back into the framework.

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "TaskTestSupport.h"

using namespace tasktest;

namespace {

// Each task is created with the same small fixture: a queue dispatcher drained by the test
// thread, a monitor on it and a log of what the handlers saw.
class TaskMonitorTest : public ::testing::Test {
 protected:
  // The default handlers log each event with the task's name, and the end handler counts ends so
  // that PumpUntilEnded can stop. Individual tests replace some of the handlers.
  TaskMonitorTest() {
    FMonitor.OnTaskMessage = [this](TNxTaskControl& ATask, TNxTaskMessage& AMessage) {
      Log(ATask, "msg " + Describe(AMessage));
    };
    FMonitor.OnTaskUndeliveredMessage = [this](TNxTaskControl& ATask, TNxTaskMessage& AMessage) {
      Log(ATask, "unread " + Describe(AMessage));
    };
    FMonitor.OnTaskTerminated = [this](TNxTaskControl& ATask) {
      Log(ATask, "end");
      ++FEnded;
    };
  }

  // For example, a message owning counted #2 gives "#2", and Number(10) gives "10". A message with
  // neither gives "-1".
  static std::string Describe(const TNxTaskMessage& AMessage) {
    const int id = CountedId(AMessage);
    return id ? std::to_string(id).insert(0, 1, '#') : std::to_string(NumberOf(AMessage));
  }

  // Also checks that every handler runs on the thread that built the fixture, which is the test
  // thread.
  void Log(TNxTaskControl& ATask, const std::string& AText) {
    EXPECT_EQ(std::this_thread::get_id(), FOwnerThread) << "delivered on another thread";
    FLog.push_back(ATask.Name() + " " + AText);
  }

  // Pumps the fixture's dispatcher until ATasks end reports were counted; false when the deadline
  // came first.
  bool PumpUntilEnded(int ATasks) {
    return PumpUntil(FDispatcher, [&] { return FEnded >= ATasks; });
  }

  const std::thread::id FOwnerThread = std::this_thread::get_id();
  TNxQueueDispatcher FDispatcher;
  // Declared after FDispatcher, so the monitor is built after the dispatcher it uses and destroyed
  // before it.
  TNxTaskMonitor FMonitor{FDispatcher};
  std::vector<std::string> FLog;
  int FEnded = 0;
};

// Each number waits for room, so a small channel makes the task block again and again while the
// owner drains.
TNxTaskBody SendNumbers(int ACount) {
  return [ACount](TNxTaskContext& ATask) {
    for (int i = 0; i < ACount; ++i) SendWaiting(ATask, Number(i));
  };
}

// Three tasks with capacity 4 send 1500 numbers each, so every channel fills many times. The count
// at each end report must equal 1500, which shows the end came after the last message.
TEST_F(TaskMonitorTest, DeliversEveryTaskInSendOrderThroughFullChannels) {
  constexpr int Count = 1500;
  std::map<std::string, std::vector<std::int64_t>> received;
  std::map<std::string, std::size_t> receivedAtEnd;
  FMonitor.OnTaskMessage = [&](TNxTaskControl& ATask, TNxTaskMessage& AMessage) {
    EXPECT_EQ(std::this_thread::get_id(), FOwnerThread);
    received[ATask.Name()].push_back(NumberOf(AMessage));
  };
  FMonitor.OnTaskTerminated = [&](TNxTaskControl& ATask) {
    EXPECT_EQ(receivedAtEnd.count(ATask.Name()), 0u) << "end reported twice";
    receivedAtEnd[ATask.Name()] = received[ATask.Name()].size();
    ++FEnded;
  };
  std::vector<std::unique_ptr<TNxTaskControl>> tasks;
  for (const char* name : {"A", "B", "C"}) {
    tasks.push_back(std::make_unique<TNxTaskControl>(name, SendNumbers(Count), 4));
    tasks.back()->MonitorWith(FMonitor);
  }
  for (auto& task : tasks) ASSERT_TRUE(task->Run());
  ASSERT_TRUE(PumpUntilEnded(3));

  std::vector<std::int64_t> expected(Count);
  for (int i = 0; i < Count; ++i) expected[i] = i;
  for (const char* name : {"A", "B", "C"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(received[name], expected);
    EXPECT_EQ(receivedAtEnd[name], std::size_t{Count}) << "the end came before the last message";
  }
}

// The body reads only #1 and replies with its id, then with 10. #2 and #3 stay unread, and #4 is
// sent after the thread ended but before the end was reported, so it is still accepted. The log
// must show the sent messages, then the unread ones in order, then the end.
TEST_F(TaskMonitorTest, EndFollowsTheLastMessageAfterTheUnreadOnesAreHandedOver) {
  TCounter counter;
  std::vector<std::unique_ptr<TNxTaskObject>> kept;
  FMonitor.OnTaskUndeliveredMessage = [&](TNxTaskControl& ATask, TNxTaskMessage& AMessage) {
    Log(ATask, "unread " + Describe(AMessage));
    // Moving the object out of the message keeps #2 alive past the hand-over, so it is the one
    // live object checked later.
    if (CountedId(AMessage) == 2) kept.push_back(std::move(std::get<std::unique_ptr<TNxTaskObject>>(AMessage.Value)));
  };
  TNxTaskControl task("T", [](TNxTaskContext& ATask) {
    TNxTaskMessage request;
    ATask.TryReceive(request);
    SendWaiting(ATask, Number(CountedId(request)));
    SendWaiting(ATask, Number(10));
  });
  for (int id = 1; id <= 3; ++id) ASSERT_TRUE(task.TrySend(Owned(counter, id)));
  task.MonitorWith(FMonitor);
  ASSERT_TRUE(task.Run());
  task.WaitFor();
  EXPECT_TRUE(task.TrySend(Owned(counter, 4))) << "the end is not reported yet";
  ASSERT_TRUE(PumpUntilEnded(1));

  EXPECT_EQ(FLog,
            (std::vector<std::string>{"T msg 1", "T msg 10", "T unread #2", "T unread #3", "T unread #4", "T end"}));
  TNxTaskMessage late = Owned(counter, 5);
  // Once the end has been reported, sends are refused and the message stays with the caller.
  EXPECT_FALSE(task.TrySend(std::move(late))) << "nobody would hand it over any more";
  EXPECT_EQ(CountedId(late), 5);
  // Assigning an empty message frees #5, which leaves only the kept #2 alive.
  late = {};
  EXPECT_EQ(counter.Live(), 1) << "the handler took #2 over; the others are freed";
  kept.clear();
  EXPECT_TRUE(counter.EachDestroyedOnce(5));
}

// What the calculator does on stop: signal, wait for the thread, then deliver at once.
TEST_F(TaskMonitorTest, ProcessMessagesAfterWaitForDeliversEverything) {
  TNxTaskControl task("T", [](TNxTaskContext& ATask) {
    for (int i = 0; i < 5; ++i) SendWaiting(ATask, Number(i));
    while (ATask.WaitForMessageOrTermination() != TNxTaskContext::TWaitResult::Terminated) {
    }
    SendWaiting(ATask, Number(3, 3));
  });
  task.MonitorWith(FMonitor);
  ASSERT_TRUE(task.Run());
  task.Terminate();
  task.WaitFor();
  FMonitor.ProcessMessages();

  const std::vector<std::string> all{"T msg 0", "T msg 1", "T msg 2", "T msg 3", "T msg 4", "T msg 3", "T end"};
  EXPECT_EQ(FLog, all);
  FDispatcher.ProcessPending();
  // The wake-ups still queued find nothing, so no message or end is reported twice.
  EXPECT_EQ(FLog, all) << "the queued wake-ups find nothing more";
}

// With capacity 1 each way, the handler spins until its reply is accepted or the task has ended,
// and the task answers with the value plus one. The task stops on 50, so the log holds 0 to 50 (51
// entries) and then the end, 52 in all.
TEST_F(TaskMonitorTest, HandlersMayAnswerTheTask) {
  TNxTaskControl task(
      "Echo",
      [](TNxTaskContext& ATask) {
        SendWaiting(ATask, Number(0));
        while (ATask.WaitForMessageOrTermination() == TNxTaskContext::TWaitResult::Message) {
          TNxTaskMessage reply;
          ATask.TryReceive(reply);
          if (NumberOf(reply) == 50) return;
          SendWaiting(ATask, Number(NumberOf(reply) + 1));
        }
      },
      1);
  FMonitor.OnTaskMessage = [&](TNxTaskControl& ATask, TNxTaskMessage& AMessage) {
    Log(ATask, Describe(AMessage));
    TNxTaskMessage reply = Number(NumberOf(AMessage));
    while (!ATask.TrySend(std::move(reply)) && ATask.Running()) {
    }
  };
  task.MonitorWith(FMonitor);
  ASSERT_TRUE(task.Run());
  ASSERT_TRUE(PumpUntilEnded(1));
  ASSERT_EQ(FLog.size(), 52u);
  for (int i = 0; i <= 50; ++i) EXPECT_EQ(FLog[i], "Echo " + std::to_string(i));
  EXPECT_EQ(FLog.back(), "Echo end");
}

// The handler re-enters ProcessMessages at message 2. Whichever call delivers them, each message
// must appear once and in order, and the end once after the last.
TEST_F(TaskMonitorTest, NestedProcessMessagesKeepsTheOrderAndReportsTheEndOnce) {
  TNxTaskControl task("T", SendNumbers(8));
  FMonitor.OnTaskMessage = [&](TNxTaskControl& ATask, TNxTaskMessage& AMessage) {
    Log(ATask, "msg " + Describe(AMessage));
    if (NumberOf(AMessage) == 2) FMonitor.ProcessMessages();
  };
  task.MonitorWith(FMonitor);
  ASSERT_TRUE(task.Run());
  task.WaitFor();
  FMonitor.ProcessMessages();
  FDispatcher.ProcessPending();
  EXPECT_EQ(FLog, (std::vector<std::string>{"T msg 0", "T msg 1", "T msg 2", "T msg 3", "T msg 4", "T msg 5", "T msg 6",
                                            "T msg 7", "T end"}));
}

// Messages already taken by one monitor go to the one a handler moved the task to, in order.
TEST_F(TaskMonitorTest, AHandlerMovingTheTaskToAnotherMonitorHandsOverTheRestInOrder) {
  TNxQueueDispatcher otherDispatcher;
  TNxTaskMonitor other(otherDispatcher);
  other.OnTaskMessage = [this](TNxTaskControl& ATask, TNxTaskMessage& AMessage) {
    Log(ATask, "other " + Describe(AMessage));
  };
  other.OnTaskTerminated = [this](TNxTaskControl& ATask) {
    Log(ATask, "other end");
    ++FEnded;
  };
  // Still running once all are sent: only the messages taken can wake the other monitor.
  std::atomic<bool> allSent{false};
  TNxTaskControl task("T", [&](TNxTaskContext& ATask) {
    // Runs the whole six-number sender on this task's own context, then waits for the token so
    // that the task stays running.
    SendNumbers(6)(ATask);
    allSent = true;
    while (ATask.WaitForMessageOrTermination() != TNxTaskContext::TWaitResult::Terminated) {
    }
  });
  FMonitor.OnTaskMessage = [&](TNxTaskControl& ATask, TNxTaskMessage& AMessage) {
    Log(ATask, "msg " + Describe(AMessage));
    if (NumberOf(AMessage) == 1) ATask.MonitorWith(other);
  };
  task.MonitorWith(FMonitor);
  ASSERT_TRUE(task.Run());
  // Waiting until all six are sent makes the first ProcessMessages take all of them in one go.
  ASSERT_TRUE(WaitUntil([&] { return allSent.load(); }));
  FMonitor.ProcessMessages();  // the first delivery takes all six
  // Six entries means msg 0 and 1 from the first monitor and 2 to 5 from the other.
  ASSERT_TRUE(PumpUntil(otherDispatcher, [&] { return FLog.size() == 6; }));
  task.Terminate();
  ASSERT_TRUE(PumpUntil(otherDispatcher, [&] { return FEnded == 1; }));
  EXPECT_EQ(FLog, (std::vector<std::string>{"T msg 0", "T msg 1", "T other 2", "T other 3", "T other 4", "T other 5",
                                            "T other end"}));
}

// A chain of tasks, each replaced by the next from inside its own end report.
TEST_F(TaskMonitorTest, TheEndHandlerMayDestroyTheEndedControlAndStartAnother) {
  TCounter counter;
  std::unique_ptr<TNxTaskControl> task;
  int started = 0;
  const auto start = [&] {
    ++started;
    task = std::make_unique<TNxTaskControl>(std::to_string(started).insert(0, 1, 'T'), SendNumbers(1));
    ASSERT_TRUE(task->TrySend(Owned(counter, started)));
    task->MonitorWith(FMonitor);
    ASSERT_TRUE(task->Run());
  };
  FMonitor.OnTaskTerminated = [&](TNxTaskControl& ATask) {
    Log(ATask, "end");
    ++FEnded;
    if (started < 3) {
      start();
    } else {
      task.reset();
    }
  };
  start();
  ASSERT_TRUE(PumpUntilEnded(3));
  EXPECT_EQ(task, nullptr);
  EXPECT_EQ(FLog, (std::vector<std::string>{"T1 msg 0", "T1 unread #1", "T1 end", "T2 msg 0", "T2 unread #2", "T2 end",
                                            "T3 msg 0", "T3 unread #3", "T3 end"}));
  EXPECT_TRUE(counter.EachDestroyedOnce(3));
}

// The handler destroys the control at #3. No further message or end is delivered after that, and
// #4 to #10 are freed with the control.
TEST_F(TaskMonitorTest, AMessageHandlerMayDestroyTheControl) {
  TCounter counter;
  auto task = std::make_unique<TNxTaskControl>("T", [&counter](TNxTaskContext& ATask) {
    for (int id = 1; id <= 10; ++id) SendWaiting(ATask, Owned(counter, id, 1));
  });
  FMonitor.OnTaskMessage = [&](TNxTaskControl& ATask, TNxTaskMessage& AMessage) {
    Log(ATask, "msg " + Describe(AMessage));
    if (CountedId(AMessage) == 3) task.reset();
  };
  task->MonitorWith(FMonitor);
  ASSERT_TRUE(task->Run());
  task->WaitFor();
  FMonitor.ProcessMessages();
  FDispatcher.ProcessPending();
  EXPECT_EQ(FLog, (std::vector<std::string>{"T msg #1", "T msg #2", "T msg #3"}));
  EXPECT_TRUE(counter.EachDestroyedOnce(10)) << "the messages never delivered are freed with the control";
}

// Both a std exception and an int only end the task: the message sent before the throw and the end
// are still delivered. FLog and FEnded are reset because the fixture is shared by both rounds.
TEST_F(TaskMonitorTest, ATaskWhoseBodyThrowsJustEnds) {
  const std::vector<std::function<void()>> throwers = {
      [] { throw std::runtime_error("read failed"); },
      [] { throw 7; },
  };
  for (const auto& fail : throwers) {
    FLog.clear();
    FEnded = 0;
    TNxTaskControl task("T", [&fail](TNxTaskContext& ATask) {
      SendWaiting(ATask, Number(1));
      fail();
    });
    task.MonitorWith(FMonitor);
    ASSERT_TRUE(task.Run());
    ASSERT_TRUE(PumpUntilEnded(1));
    EXPECT_EQ(FLog, (std::vector<std::string>{"T msg 1", "T end"}));
    EXPECT_FALSE(task.Running());
  }
}

// Wake-ups queued for a monitor or a control that is gone by the time they are drained.
TEST(TaskLifetime, QueuedWakeUpsOutliveTheirMonitorAndControl) {
  TCounter counter;
  TNxQueueDispatcher dispatcher;
  int handled = 0;
  const auto sendOwned = [&counter](int AFirst) {
    return [&counter, AFirst](TNxTaskContext& ATask) {
      for (int id = AFirst; id < AFirst + 3; ++id) SendWaiting(ATask, Owned(counter, id, 1));
    };
  };

  auto monitor = std::make_unique<TNxTaskMonitor>(dispatcher);
  monitor->OnTaskMessage = [&](TNxTaskControl&, TNxTaskMessage&) { ++handled; };
  monitor->OnTaskTerminated = [&](TNxTaskControl&) { ++handled; };
  auto orphaned = std::make_unique<TNxTaskControl>("Orphaned", sendOwned(1));
  orphaned->MonitorWith(*monitor);
  ASSERT_TRUE(orphaned->Run());
  orphaned->WaitFor();
  monitor.reset();
  EXPECT_GE(dispatcher.ProcessPending(), 1);

  TNxTaskMonitor survivor(dispatcher);
  survivor.OnTaskMessage = [&](TNxTaskControl&, TNxTaskMessage&) { ++handled; };
  survivor.OnTaskTerminated = [&](TNxTaskControl&) { ++handled; };
  auto dropped = std::make_unique<TNxTaskControl>("Dropped", sendOwned(4));
  dropped->MonitorWith(survivor);
  ASSERT_TRUE(dropped->Run());
  dropped->WaitFor();
  dropped.reset();
  EXPECT_GE(dispatcher.ProcessPending(), 1);

  EXPECT_EQ(handled, 0);
  orphaned.reset();
  EXPECT_TRUE(counter.EachDestroyedOnce(6));
}

// The capacity is large enough that the task keeps sending after the monitor and dispatcher are
// gone. Sending must neither block nor fail because of the missing monitor, and only the token
// ends the loop.
TEST(TaskLifetime, MonitorAndDispatcherMayGoWhileTheTaskKeepsSending) {
  std::atomic<int> sent{0};
  TNxTaskControl task(
      "Chatty",
      [&sent](TNxTaskContext& ATask) {
        while (!ATask.Terminated()) {
          if (ATask.TrySend(Number(sent))) ++sent;
          std::this_thread::yield();
        }
      },
      100000);
  {
    auto dispatcher = std::make_unique<TNxQueueDispatcher>();
    auto monitor = std::make_unique<TNxTaskMonitor>(*dispatcher);
    int handled = 0;
    monitor->OnTaskMessage = [&](TNxTaskControl&, TNxTaskMessage&) { ++handled; };
    task.MonitorWith(*monitor);
    ASSERT_TRUE(task.Run());
    ASSERT_TRUE(PumpUntil(*dispatcher, [&] { return handled >= 20; }));
    monitor.reset();
    dispatcher.reset();
  }
  // The task goes on sending into a channel nobody drains and asks a gone monitor to wake.
  const int before = sent;
  EXPECT_TRUE(WaitUntil([&] { return sent >= before + 50; })) << "sending stopped once the monitor was gone";
  EXPECT_TRUE(task.Running());
  task.Terminate();
  EXPECT_TRUE(task.WaitFor(static_cast<int>(WaitDeadline.count()))) << "the task did not end on its token";
}

// The handler destroys its own monitor on the first delivery, so none of the other four messages
// reaches it. The second drain catches any wake-ups queued after the first one.
TEST_F(TaskMonitorTest, AHandlerMayDestroyTheMonitor) {
  auto monitor = std::make_unique<TNxTaskMonitor>(FDispatcher);
  int handled = 0;
  monitor->OnTaskMessage = [&](TNxTaskControl&, TNxTaskMessage&) {
    ++handled;
    monitor.reset();
  };
  TNxTaskControl task("T", SendNumbers(5));
  task.MonitorWith(*monitor);
  ASSERT_TRUE(task.Run());
  task.WaitFor();
  FDispatcher.ProcessPending();
  FDispatcher.ProcessPending();
  EXPECT_EQ(monitor, nullptr);
  EXPECT_EQ(handled, 1);
}

// WaitAndProcess(1) returns false on an empty queue. Four threads each queue 500 wake-ups with an
// empty reference, and clearing the jthreads joins them before the count. The total is 2000, and a
// second drain finds 0.
TEST(QueueDispatcher, KeepsEveryWakeUpFromEveryThread) {
  TNxQueueDispatcher dispatcher;
  EXPECT_FALSE(dispatcher.WaitAndProcess(1)) << "nothing queued";
  std::vector<std::jthread> wakers;
  for (int t = 0; t < 4; ++t)
    wakers.emplace_back([&dispatcher] {
      for (int i = 0; i < 500; ++i) dispatcher.Wake(TNxTaskMonitor::TWeakRef());
    });
  wakers.clear();
  EXPECT_EQ(dispatcher.ProcessPending(), 2000);
  EXPECT_EQ(dispatcher.ProcessPending(), 0);
}

// Refuses the first wake-up it is asked for, as a window whose message queue is full.
class TRefusingDispatcher final : public TNxTaskDispatcher {
 public:
  // exchange returns the earlier flag, so the first call sets it and is refused, while every later
  // call goes to the inner queue.
  bool Wake(const TNxTaskMonitor::TWeakRef& AMonitor) override {
    if (FRefused.exchange(true)) return FInner.Wake(AMonitor);
    return false;
  }
  TNxQueueDispatcher FInner;

 private:
  std::atomic<bool> FRefused{false};
};

// The first message's wake-up is refused. Both messages are delivered only if the send of #2 asks
// for a wake-up again instead of assuming one is already pending.
TEST(TaskLifetime, AWakeUpThatCouldNotBeArrangedIsAskedForAgain) {
  TRefusingDispatcher dispatcher;
  TNxTaskMonitor monitor(dispatcher);
  std::vector<std::int64_t> received;
  monitor.OnTaskMessage = [&](TNxTaskControl&, TNxTaskMessage& AMessage) { received.push_back(NumberOf(AMessage)); };
  TNxTaskControl task("refused", [](TNxTaskContext& ATask) {
    SendWaiting(ATask, Number(1));  // its wake-up is refused
    SendWaiting(ATask, Number(2));
  });
  task.MonitorWith(monitor);
  ASSERT_TRUE(task.Run());
  EXPECT_TRUE(PumpUntil(dispatcher.FInner, [&] { return received.size() == 2; }))
      << "delivery stalled after the refused wake-up";
  EXPECT_EQ(received, (std::vector<std::int64_t>{1, 2}));
}

}  // namespace
