/*
 * Simulates timers without threads or a system clock: time stands still until Advance moves it.
 * Each Timer enters itself in the owner's list when made and leaves it when freed, and Advance
 * uses that list to skip timers freed by an earlier event. Timers hold a plain reference to the
 * owner, so it must outlive them.
 */
#include "headless/HeadlessTimers.h"

#include <algorithm>

class HeadlessTimers::Timer : public platform::Timer {
 public:
  Timer(HeadlessTimers& owner, std::uint32_t interval, std::function<void()> onTimer)
      : owner_(owner), interval_(interval), onTimer_(std::move(onTimer)) {
    owner_.timers_.push_back(this);
  }
  ~Timer() override { std::erase(owner_.timers_, this); }

  void SetInterval(std::uint32_t milliseconds) override {
    interval_ = milliseconds;
    due_ = owner_.now_ + interval_;
  }
  void SetEnabled(bool enabled) override {
    enabled_ = enabled;
    due_ = owner_.now_ + interval_;
  }
  bool Enabled() const override { return enabled_; }

  // Fires when due; the event may free this timer.
  void Tick() {
    if (!enabled_ || owner_.now_ < due_) return;
    // Set before the event, so that a new interval chosen there stands and a freed timer is not
    // touched afterwards. Interval 0 counts as 1: fired at 1001, due again at 1002.
    due_ = owner_.now_ + std::max<std::uint32_t>(interval_, 1);
    onTimer_();
  }

 private:
  HeadlessTimers& owner_;
  std::uint32_t interval_;
  std::function<void()> onTimer_;
  bool enabled_ = false;
  std::uint32_t due_ = 0;
};

std::unique_ptr<platform::Timer> HeadlessTimers::CreateTimer(std::uint32_t milliseconds,
                                                             std::function<void()> onTimer) {
  return std::make_unique<Timer>(*this, milliseconds, std::move(onTimer));
}

void HeadlessTimers::Advance(std::uint32_t milliseconds) {
  for (std::uint32_t i = 0; i < milliseconds; ++i) {
    ++now_;
    // A timer's event may make or free timers: each one still here is looked at once.
    const std::vector<Timer*> due = timers_;
    for (Timer* t : due)
      if (std::find(timers_.begin(), timers_.end(), t) != timers_.end()) t->Tick();
  }
}
