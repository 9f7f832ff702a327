/*
 * Drives timers by a clock that moves only through Advance, so the tests can name the exact tick
 * of each event.
 */
#include <gtest/gtest.h>

#include "headless/HeadlessTimers.h"

namespace {

TEST(HeadlessTimers, FireOnTheManualClockWhileEnabled) {
  HeadlessTimers timers;
  std::vector<std::uint32_t> fired;
  auto timer = timers.CreateTimer(20, [&] { fired.push_back(timers.TickCount()); });
  timers.Advance(50);
  EXPECT_TRUE(fired.empty());
  timer->SetEnabled(true);  // counts from now: 1050
  timers.Advance(65);
  // The clock began at 1000, so the 65 ticks end at 1115, short of a fourth event at 1130.
  EXPECT_EQ(fired, (std::vector<std::uint32_t>{1070, 1090, 1110}));
  timer->SetInterval(100);
  timer->SetEnabled(false);
  timers.Advance(300);
  EXPECT_EQ(fired.size(), 3u);
}

TEST(HeadlessTimers, AnEventMayStopItsOwnTimerAndMakeAnother) {
  HeadlessTimers timers;
  int first = 0, second = 0;
  std::unique_ptr<platform::Timer> a, b;
  a = timers.CreateTimer(10, [&] {
    ++first;
    a->SetEnabled(false);
    b = timers.CreateTimer(10, [&] { ++second; });
    b->SetEnabled(true);
  });
  a->SetEnabled(true);
  // The first timer fires at 10 and stops; the second counts from there and fires at 20 and 30.
  timers.Advance(35);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  EXPECT_EQ(timers.Count(), 2u);
}

}  // namespace
