#pragma once
// Timers that fire only when told to: Round runs each enabled timer's event once. For
// the fuzzers and benchmarks that drive a board's timers as fast as they can.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Timers.h"

class RoundTimers : public platform::Timers {
 public:
  std::unique_ptr<platform::Timer> CreateTimer(std::uint32_t, std::function<void()> onTimer) override {
    auto t = std::make_unique<Timer>(*this, std::move(onTimer));
    timers_.push_back(t.get());
    return t;
  }
  std::uint32_t TickCount() override { return ++now_; }
  // An event may make or free timers: each one still here is looked at once.
  void Round() {
    for (Timer* t : std::vector<Timer*>(timers_))
      if (std::find(timers_.begin(), timers_.end(), t) != timers_.end() && t->Enabled()) t->onTimer();
  }

 private:
  struct Timer : platform::Timer {
    Timer(RoundTimers& o, std::function<void()> f) : owner(o), onTimer(std::move(f)) {}
    ~Timer() override { std::erase(owner.timers_, this); }
    void SetInterval(std::uint32_t) override {}
    void SetEnabled(bool on) override { enabled = on; }
    bool Enabled() const override { return enabled; }
    RoundTimers& owner;
    std::function<void()> onTimer;
    bool enabled = false;
  };
  std::vector<Timer*> timers_;
  std::uint32_t now_ = 0;
};
