// The queue and the loop: sent against posted messages, the order of retrieval, filters,
// timers on the test clock, GetMessagePos, quitting and blocking.
#include "Fixture.h"

namespace usertest {
namespace {

using MessageTest = UserTest;

// Retrieves and dispatches what is there without waiting; returns the messages in order.
std::vector<UINT> Drain() {
  std::vector<UINT> got;
  MSG m;
  // The guard caps a pass at 100 messages, so a handler that posts again each time it runs cannot
  // keep the loop going forever.
  for (int guard = 0; guard < 100 && PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE); ++guard) {
    got.push_back(m.message);
    DispatchMessageA(&m);
  }
  return got;
}

// SendMessageA runs the handler at once, and the nested send runs inside it before the outer call
// returns its 5. The post made inside waits in the queue until Drain retrieves it, so it is logged
// last.
TEST_F(MessageTest, SendIsImmediatePostWaitsForTheLoop) {
  HWND h = Top(0, 0, 10, 10, WS_POPUP);
  behaviour[h] = [&](HWND hw, UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (m == WM_USER) {
      PostMessageA(hw, WM_USER + 1, 0, 0);
      SendMessageA(hw, WM_USER + 2, 0, 0);  // reentrant: runs inside this one
      *r = 5;
      return true;
    }
    return false;
  };
  // Clear comes after Top so that the expected lists below start at WM_USER.
  Clear();
  EXPECT_EQ(SendMessageA(h, WM_USER, 0, 0), 5);
  EXPECT_EQ(Msgs(), (std::vector<UINT>{WM_USER, WM_USER + 2}));
  EXPECT_EQ(Drain(), std::vector<UINT>{WM_USER + 1});
  EXPECT_EQ(Msgs(), (std::vector<UINT>{WM_USER, WM_USER + 2, WM_USER + 1}));
}

TEST_F(MessageTest, PostedMessagesComeInOrderAndFiltersPickAmongThem) {
  HWND a = Top(0, 0, 10, 10, WS_POPUP);
  HWND b = Top(0, 0, 10, 10, WS_POPUP);
  HWND ac = Child(a, 0, 0, 5, 5, WS_CHILD);
  PostMessageA(a, WM_USER + 1, 1, 0);
  PostMessageA(b, WM_USER + 2, 2, 0);
  PostMessageA(ac, WM_USER + 3, 3, 0);
  PostMessageA(nullptr, WM_APP, 4, 0);  // a thread message
  MSG m;
  // PM_NOREMOVE with b as the filter finds b's message out of queue order but leaves it in place,
  // so it is still there for the final Drain.
  ASSERT_TRUE(PeekMessageA(&m, b, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 2));
  // A message range alone picks the child's message from the middle of the queue.
  ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_USER + 3, WM_USER + 3, PM_REMOVE));
  EXPECT_EQ(m.hwnd, ac);
  ASSERT_TRUE(PeekMessageA(&m, a, 0, 0, PM_REMOVE)) << "a window's filter takes its children's messages too";
  EXPECT_EQ(m.wParam, 1u);
  // a's own message and its child's message are both gone now, so the filter on a finds nothing.
  EXPECT_FALSE(PeekMessageA(&m, a, 0, 0, PM_REMOVE));
  // A window filter of -1 matches only thread messages, the ones posted with no window.
  ASSERT_TRUE(PeekMessageA(&m, reinterpret_cast<HWND>(static_cast<intptr_t>(-1)), 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_APP));
  EXPECT_EQ(m.hwnd, nullptr);
  // Only b's message is left, because the peek on b did not remove it.
  EXPECT_EQ(Drain(), std::vector<UINT>{WM_USER + 2});
}

TEST_F(MessageTest, PaintAndTimerComeOnlyWhenNothingElseIsQueued) {
  HWND h = Top(0, 0, 20, 20);
  // The creation paint is taken first, so the expected list holds a single WM_PAINT.
  Drain();  // the first paint
  SetTimer(h, 1, 40, nullptr);
  // A 40 ms timer advanced by 100 ms was due at 40 and at 80.
  headless::Advance(100);
  InvalidateRect(h, nullptr, TRUE);
  PostMessageA(h, WM_USER, 0, 0);
  PostMessageA(h, WM_USER + 1, 0, 0);
  EXPECT_EQ(Drain(), (std::vector<UINT>{WM_USER, WM_USER + 1, WM_PAINT, WM_TIMER}))
      << "one WM_TIMER for a timer that was due more than once";
  // The timer was taken at 100, so the next one is due at 140: 39 ms reaches 139 and gives
  // nothing, and 1 ms more gives the tick.
  headless::Advance(39);
  EXPECT_TRUE(Drain().empty());
  headless::Advance(1);
  EXPECT_EQ(Drain(), std::vector<UINT>{WM_TIMER});
  KillTimer(h, 1);
}

TEST_F(MessageTest, TimersRunOnTheTestClockAndReplaceByWindowAndId) {
  HWND h = Top(0, 0, 20, 20, WS_POPUP);
  uint64_t start = headless::Now();
  EXPECT_EQ(SetTimer(h, 5, 100, nullptr), 5u);
  // The replacement keeps id 5 but takes the 40 ms period, which counts from start because the
  // clock has not moved.
  EXPECT_EQ(SetTimer(h, 5, 40, nullptr), 5u) << "the same window and id replace the timer";
  EXPECT_EQ(SetTimer(h, 6, 1000, nullptr), 6u);
  // Timers 5 and 6 are live; the replaced timer does not count as a third.
  EXPECT_EQ(platform_test::LiveTimers(), 2);
  EXPECT_TRUE(KillTimer(h, 6));
  // A second kill of the same timer finds nothing and returns false.
  EXPECT_FALSE(KillTimer(h, 6));
  std::vector<uint64_t> ticks;
  behaviour[h] = [&](HWND hw, UINT m, WPARAM w, LPARAM, LRESULT*) {
    if (m == WM_TIMER && w == 5) {
      ticks.push_back(headless::Now() - start);
      // The third tick kills timer 5, so no timer is left to keep RunUntilIdle going and
      // LiveTimers ends at 0.
      if (ticks.size() == 3) KillTimer(hw, 5);
    }
    return false;
  };
  RunUntilIdle();
  // The ticks land on the 40 ms period, measured on the test clock from start.
  EXPECT_EQ(ticks, (std::vector<uint64_t>{40, 80, 120}));
  EXPECT_EQ(platform_test::LiveTimers(), 0);
}

// TimerProc is a plain callback that cannot capture, so it records into a global; the test clears
// the global first.
std::vector<UINT_PTR> g_procTicks;
void CALLBACK TimerProc(HWND, UINT msg, UINT_PTR id, DWORD) {
  EXPECT_EQ(msg, static_cast<UINT>(WM_TIMER));
  g_procTicks.push_back(id);
  // Each timer kills itself on its first tick, so every timer adds exactly one id.
  KillTimer(nullptr, id);
}

TEST_F(MessageTest, ThreadTimersGetFreshIdsAndCallTheirProcedure) {
  g_procTicks.clear();
  UINT_PTR a = SetTimer(nullptr, 1, 10, TimerProc);
  UINT_PTR b = SetTimer(nullptr, 1, 20, TimerProc);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_NE(a, b) << "the id asked for is ignored without a window";
  RunUntilIdle();
  // a is due at 10 and b at 20, so a's id comes first.
  EXPECT_EQ(g_procTicks, (std::vector<UINT_PTR>{a, b}));

  HWND h = Top(0, 0, 20, 20, WS_POPUP);
  SetTimer(h, 3, 10, nullptr);
  SetTimer(h, 4, 10, nullptr);
  EXPECT_EQ(platform_test::LiveTimers(), 2);
  DestroyWindow(h);
  EXPECT_EQ(platform_test::LiveTimers(), 0) << "a window's timers end with it";
}

TEST_F(MessageTest, MessagePosIsThePointerWhenTheMessageWasRetrieved) {
  HWND h = Top(100, 100, 50, 50);
  Drain();
  headless::MouseMove(110, 120);
  MSG m;
  ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
  EXPECT_EQ(m.pt.x, 110);
  EXPECT_EQ(m.pt.y, 120);
  // lParam holds client coordinates: the pointer at 110,120 minus the client origin at 100,100
  // gives 10,20. pt keeps screen coordinates.
  EXPECT_EQ(m.lParam, MAKELPARAM(10, 20));
  DWORD pos = GetMessagePos();
  EXPECT_EQ(GET_X_LPARAM(pos), 110);
  EXPECT_EQ(GET_Y_LPARAM(pos), 120);

  // The pointer leaves for a place with none of our windows: no input, but the next message
  // retrieved, a timer's, tells where it is now.
  headless::MouseMove(400, 300);
  SetTimer(h, 1, 40, nullptr);
  headless::Advance(40);
  // Drain takes the tick already due at 40, so GetMessageA has to wait for the next tick. That is
  // why the message time then equals Now.
  Drain();
  ASSERT_TRUE(GetMessageA(&m, h, WM_TIMER, WM_TIMER));
  pos = GetMessagePos();
  EXPECT_EQ(GET_X_LPARAM(pos), 400);
  EXPECT_EQ(GET_Y_LPARAM(pos), 300);
  EXPECT_EQ(static_cast<uint64_t>(GetMessageTime()), headless::Now());
  KillTimer(h, 1);
}

TEST_F(MessageTest, QuitComesAfterWhatWasPostedBeforeIt) {
  HWND h = Top(0, 0, 10, 10, WS_POPUP);
  PostMessageA(h, WM_USER, 0, 0);
  PostQuitMessage(3);
  MSG m;
  EXPECT_EQ(GetMessageA(&m, nullptr, 0, 0), TRUE);
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER));
  // WM_QUIT makes GetMessageA return FALSE and carries the exit code 3 in wParam. It comes only
  // after the earlier post.
  EXPECT_EQ(GetMessageA(&m, nullptr, 0, 0), FALSE);
  EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(m.wParam, 3u);
  EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) << "the quit was taken";
  // A filter handle that names no window makes GetMessageA return -1 rather than block.
  EXPECT_EQ(GetMessageA(&m, reinterpret_cast<HWND>(static_cast<uintptr_t>(0x777777)), 0, 0), -1);
}

TEST_F(MessageTest, AnIdleLoopBlocksWithoutADeadlineAndPresentsFirst) {
  HWND h = Top(0, 0, 30, 30, WS_POPUP | WS_VISIBLE);
  SetWindowTextA(h, "idle");
  int id = DisplayIdOf(h);
  ASSERT_NE(id, 0);
  int idleCalls = 0;
  int presentsSeen = -1;
  uint64_t start = headless::Now();
  // The handler runs when the queue is empty. It records how many presents the display has seen by
  // then, and returning false ends the wait with a quit.
  headless::SetIdleHandler([&] {
    ++idleCalls;
    presentsSeen = headless::PresentCount(id);
    return false;
  });
  MSG m;
  int got = 0;
  while (GetMessageA(&m, nullptr, 0, 0) > 0) {
    DispatchMessageA(&m);
    ++got;
  }
  EXPECT_GE(got, 1) << "the paint of the new window";
  // The handler ran once: after it returned false, the quit ended the loop.
  EXPECT_EQ(idleCalls, 1);
  EXPECT_GE(presentsSeen, 1) << "what was painted is presented before waiting";
  EXPECT_EQ(headless::Now(), start) << "no deadline, so no jump of the clock";

  // With a timer running, the wait has its deadline and the clock jumps to it.
  SetTimer(h, 1, 40, nullptr);
  // Returning true keeps waiting, so the only thing that wakes the loop is the timer's deadline.
  headless::SetIdleHandler([&] { return true; });
  ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(headless::Now(), start + 40);
  KillTimer(h, 1);
  headless::SetIdleHandler(nullptr);
}

TEST_F(MessageTest, AFilteredOutTimerDoesNotKeepTheWaitAwake) {
  HWND h = Top(0, 0, 30, 30, WS_POPUP);
  SetTimer(h, 1, 10, nullptr);
  headless::Advance(20);
  // Only WM_USER is asked for: the due timer is no reason to wake, so the wait has no
  // deadline and the headless display, with nothing more to do, ends it with Quit.
  MSG m;
  // The filter allows only WM_USER, so the due timer gives no reason to wake and GetMessageA
  // returns FALSE.
  EXPECT_EQ(GetMessageA(&m, nullptr, WM_USER, WM_USER), FALSE);
  EXPECT_TRUE(PeekMessageA(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) << "the timer is still due";
  KillTimer(h, 1);
}

TEST_F(MessageTest, WhatTheIdleHandlerPostsOrInvalidatesEndsTheWait) {
  HWND h = Top(0, 0, 30, 30, WS_POPUP);
  int step = 0;
  // Each step wakes the loop in a different way: step 1 posts, step 2 makes a paint, and step 3
  // starts a timer. Step 4 returns true with nothing queued, so the clock jumps to the timer. Step
  // 5 returns false and ends the loop with a quit.
  headless::SetIdleHandler([&] {
    ++step;
    if (step == 1) PostMessageA(h, WM_USER, 0, 0);
    if (step == 2) {
      ShowWindow(h, SW_SHOWNA);  // a paint to do
    }
    if (step == 3) SetTimer(h, 1, 10, nullptr);
    return step < 5;  // step 4 lets the clock jump to the timer
  });
  std::vector<UINT> got;
  MSG m;
  while (GetMessageA(&m, nullptr, 0, 0) > 0) {
    got.push_back(m.message);
    DispatchMessageA(&m);
    // Killing the timer on its first tick leaves step 5 nothing to wake for, so the loop ends
    // after exactly three messages.
    if (m.message == WM_TIMER) KillTimer(h, 1);
  }
  EXPECT_EQ(got, (std::vector<UINT>{WM_USER, WM_PAINT, WM_TIMER}));
  EXPECT_EQ(step, 5);
  headless::SetIdleHandler(nullptr);
}

TEST_F(MessageTest, TheQueueIsBoundedAndTimersHaveAMinimumPeriod) {
  HWND h = Top(0, 0, 30, 30, WS_POPUP);
  int posted = 0;
  while (posted < 20000 && PostMessageA(h, WM_USER, 0, 0)) ++posted;
  // Posting stops at 10000 messages; the loop's limit of 20000 is only there to keep it from
  // running on forever.
  EXPECT_EQ(posted, 10000) << "a full queue refuses more";
  MSG m;
  // Emptying the WM_USER messages frees room, and the next post shows it is accepted again.
  while (PeekMessageA(&m, nullptr, WM_USER, WM_USER, PM_REMOVE)) {
  }
  EXPECT_TRUE(PostMessageA(h, WM_USER, 0, 0));
  Drain();

  uint64_t start = headless::Now();
  // A period of 0 is raised to USER_TIMER_MINIMUM, so the wait jumps the clock by exactly that
  // much.
  SetTimer(h, 1, 0, nullptr);
  ASSERT_TRUE(GetMessageA(&m, nullptr, WM_TIMER, WM_TIMER));
  EXPECT_EQ(headless::Now() - start, static_cast<uint64_t>(USER_TIMER_MINIMUM));
  KillTimer(h, 1);
}

TEST_F(MessageTest, WaitMessageReturnsWhenInputArrives) {
  HWND h = Top(0, 0, 30, 30);
  Drain();
  bool queued = false;
  // The first idle call queues a mouse move and returns true, which lets WaitMessage return. Any
  // later call returns false.
  headless::SetIdleHandler([&] {
    if (queued) return false;
    queued = true;
    headless::MouseMove(5, 5);
    return true;
  });
  EXPECT_TRUE(WaitMessage());
  EXPECT_TRUE(queued);
  MSG m;
  ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
  // The point 5,5 lies inside h, which sits at 0,0, so h is the move's target.
  EXPECT_EQ(m.hwnd, h);
  headless::SetIdleHandler(nullptr);
}

}  // namespace
}  // namespace usertest
