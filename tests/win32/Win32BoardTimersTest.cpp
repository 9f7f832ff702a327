#include <windows.h>

#include <gtest/gtest.h>

#include "win32/Win32BoardTimers.h"

namespace {

// Runs the thread's message loop for about ms milliseconds.
void Pump(DWORD ms) {
  const DWORD end = GetTickCount() + ms;
  MSG m;
  while (static_cast<LONG>(end - GetTickCount()) > 0) {
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
    Sleep(1);
  }
}

TEST(Win32BoardTimers, FireThroughTheMessageLoopOnlyWhileEnabled) {
  Win32BoardTimers timers;
  int fired = 0;
  auto timer = timers.CreateTimer(10, [&] { ++fired; });
  Pump(60);
  EXPECT_EQ(fired, 0);  // made stopped
  timer->SetEnabled(true);
  Pump(150);
  EXPECT_GE(fired, 2);
  timer->SetEnabled(false);
  const int stopped = fired;
  Pump(60);
  EXPECT_EQ(fired, stopped);

  // A timer freed while enabled fires no more, also for a WM_TIMER already queued.
  timer->SetEnabled(true);
  Sleep(30);
  timer.reset();
  Pump(60);
  EXPECT_EQ(fired, stopped);
  EXPECT_NE(timers.TickCount(), 0u);
}

TEST(Win32BoardTimers, AnEventMayStopItsOwnTimer) {
  Win32BoardTimers timers;
  int fired = 0;
  std::unique_ptr<platform::Timer> timer;
  timer = timers.CreateTimer(5, [&] {
    ++fired;
    timer->SetEnabled(false);
  });
  timer->SetEnabled(true);
  Pump(80);
  EXPECT_EQ(fired, 1);
}

}  // namespace
