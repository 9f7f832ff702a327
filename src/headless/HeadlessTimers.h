#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Timers.h"

// Timers on a manual clock: Advance moves the time on and fires, millisecond by
// millisecond, every enabled timer that is due, in the order the timers were made.
class HeadlessTimers : public platform::Timers {
 public:
  std::unique_ptr<platform::Timer> CreateTimer(std::uint32_t milliseconds, std::function<void()> onTimer) override;
  std::uint32_t TickCount() override { return now_; }

  void Advance(std::uint32_t milliseconds);
  std::size_t Count() const { return timers_.size(); }

 private:
  class Timer;
  std::uint32_t now_ = 1000;
  std::vector<Timer*> timers_;
};
