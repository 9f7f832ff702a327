#pragma once
#include <windows.h>

#include "platform/Timers.h"

// The boards' timers as thread timers of the UI thread: their events come through the
// host's message loop (WM_TIMER dispatched to a timer procedure), between other messages.
class Win32BoardTimers : public platform::Timers {
 public:
  std::unique_ptr<platform::Timer> CreateTimer(std::uint32_t milliseconds, std::function<void()> onTimer) override;
  std::uint32_t TickCount() override { return GetTickCount(); }
};

void CALLBACK BoardTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);
