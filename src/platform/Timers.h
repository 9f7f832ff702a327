#pragma once
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

// A message-driven timer of the UI thread: its event runs between other events, never
// inside them.
class Timer {
 public:
  virtual ~Timer() = default;
  virtual void SetInterval(std::uint32_t milliseconds) = 0;
  // Enabling (re)starts the countdown from now; disabling stops it.
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool Enabled() const = 0;
};

class Timers {
 public:
  virtual ~Timers() = default;
  // A new timer, stopped, with the given interval; onTimer runs at each expiry while
  // the timer is enabled. Freeing the timer stops it.
  virtual std::unique_ptr<Timer> CreateTimer(std::uint32_t milliseconds, std::function<void()> onTimer) = 0;
  // Milliseconds since system start, wrapping at 2^32.
  virtual std::uint32_t TickCount() = 0;
};

}  // namespace platform
