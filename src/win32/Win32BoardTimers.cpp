/*
 * Runs each board timer as a windowless SetTimer timer. Start files the object in a map under the
 * id the system returns, BoardTimerProc looks that id up to call the handler, and Stop removes the
 * entry. The map has no lock, so a timer has to be used on the thread whose message loop
 * dispatches it.
 */
#include "win32/Win32BoardTimers.h"
#include "win32/FloatControl.h"

#include <map>

namespace {

class Win32BoardTimer;

// The running timers by their system id: a WM_TIMER still queued for a timer that is gone
// finds nothing.
std::map<UINT_PTR, Win32BoardTimer*>& Running() {
  static std::map<UINT_PTR, Win32BoardTimer*> timers;
  return timers;
}

class Win32BoardTimer : public platform::Timer {
 public:
  Win32BoardTimer(std::uint32_t interval, std::function<void()> onTimer)
      : interval_(interval), onTimer_(std::move(onTimer)) {}
  ~Win32BoardTimer() override { Stop(); }

  void SetInterval(std::uint32_t milliseconds) override {
    interval_ = milliseconds;
    if (enabled_) Start();
  }
  void SetEnabled(bool enabled) override {
    enabled_ = enabled;
    if (enabled)
      Start();
    else
      Stop();
  }
  bool Enabled() const override { return enabled_; }
  void Fire() { onTimer_(); }

 private:
  void Start() {
    // With no window, SetTimer hands out a new id each time: without this Stop the old timer would
    // run on beside the new one, its id forgotten.
    Stop();
    id_ = SetTimer(nullptr, 0, interval_ == 0 ? 1 : interval_, BoardTimerProc);
    if (id_ != 0) Running()[id_] = this;
  }
  void Stop() {
    if (id_ == 0) return;
    KillTimer(nullptr, id_);
    Running().erase(id_);
    id_ = 0;
  }

  std::uint32_t interval_;
  std::function<void()> onTimer_;
  bool enabled_ = false;
  UINT_PTR id_ = 0;
};

}  // namespace

std::unique_ptr<platform::Timer> Win32BoardTimers::CreateTimer(std::uint32_t milliseconds,
                                                               std::function<void()> onTimer) {
  return std::make_unique<Win32BoardTimer>(milliseconds, std::move(onTimer));
}

void CALLBACK BoardTimerProc(HWND, UINT, UINT_PTR id, DWORD) {
  FloatControlScope floatControl;
  try {
    auto it = Running().find(id);
    if (it != Running().end()) it->second->Fire();
  } catch (...) {
    // Nothing may unwind into the message loop.
  }
}
