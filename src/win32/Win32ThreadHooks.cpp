/*
 * Installs hooks on the calling thread and hands the messages they see to handlers held in
 * file-level variables. Install keeps each working hook in hooks_, and Remove finds it again by
 * its handle. The handlers are independent of the Win32ThreadHooks object; while one is not set,
 * its hook procedure just passes messages on.
 */
#include "win32/Win32ThreadHooks.h"

#include <algorithm>

#include "win32/FloatControl.h"
#include "win32/OwnModule.h"

namespace {
// Made as the library loads, so that they outlive everything made later that may still
// use them on the way out (the plug-in removes its hooks when the library unloads).
CallWndHandler callWndHandler;
GetMessageHandler getMessageHandler;
std::function<void()> callWndRemovedHandler;
}  // namespace

void SetCallWndHandler(CallWndHandler handler) {
  callWndHandler = std::move(handler);
}
void SetGetMessageHandler(GetMessageHandler handler) {
  getMessageHandler = std::move(handler);
}
void SetCallWndRemovedHandler(std::function<void()> handler) {
  callWndRemovedHandler = std::move(handler);
}

ThreadHook::ThreadHook(int kind, HOOKPROC procedure)
    : kind_(kind), hook_(SetWindowsHookExW(kind, procedure, OwnModule(), GetCurrentThreadId())) {}

bool ThreadHook::Unhook() {
  // After a failed removal the handle is kept, so a later call can try again. A hook that was
  // never installed, or is already removed, counts as gone.
  if (hook_ != nullptr && UnhookWindowsHookEx(hook_) != FALSE) hook_ = nullptr;
  return hook_ == nullptr;
}

platform::HookHandle Win32ThreadHooks::Install(Kind kind) {
  const bool callWnd = kind == Kind::CallWndProc;
  auto hook = std::make_unique<ThreadHook>(callWnd ? WH_CALLWNDPROC : WH_GETMESSAGE,
                                           callWnd ? CallWndHookProc : GetMessageHookProc);
  const auto handle = reinterpret_cast<platform::HookHandle>(hook->Handle());
  // A hook that could not be installed is dropped, and the caller gets 0.
  if (handle != 0) hooks_.push_back(std::move(hook));
  return handle;
}

bool Win32ThreadHooks::Remove(platform::HookHandle handle) {
  auto it = std::find_if(hooks_.begin(), hooks_.end(), [&](const auto& hook) {
    return reinterpret_cast<platform::HookHandle>(hook->Handle()) == handle;
  });
  // If the system refuses the removal, the hook stays in the list and can still be found by its
  // handle.
  if (it == hooks_.end() || !(*it)->Unhook()) return false;
  // The kind is read now because erase destroys the hook.
  const int kind = (*it)->Kind();
  hooks_.erase(it);
  const bool callWndLeft =
      std::any_of(hooks_.begin(), hooks_.end(), [](const auto& hook) { return hook->Kind() == WH_CALLWNDPROC; });
  // With two call-window hooks, removing the first does not run the handler; removing the second
  // does. An exception from it does not change the answer, as the hook is already gone.
  if (kind == WH_CALLWNDPROC && !callWndLeft && callWndRemovedHandler) {
    FloatControlScope floatControl;
    try {
      callWndRemovedHandler();
    } catch (...) {
    }
  }
  return true;
}

// Our float control only around our own work: the next hook is the host's code.
LRESULT CALLBACK CallWndHookProc(int code, WPARAM wParam, LPARAM lParam) {
  {
    FloatControlScope floatControl;
    try {
      // Windows requires a negative code to be passed on unprocessed; only HC_ACTION carries a
      // message.
      if (code == HC_ACTION && callWndHandler) callWndHandler(*reinterpret_cast<const CWPSTRUCT*>(lParam));
    } catch (...) {
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK GetMessageHookProc(int code, WPARAM wParam, LPARAM lParam) {
  {
    FloatControlScope floatControl;
    try {
      // A message that was only peeked at can come by again, so the handler is told whether it is
      // being taken from the queue.
      if (code == HC_ACTION && getMessageHandler)
        getMessageHandler(*reinterpret_cast<const MSG*>(lParam), (wParam & PM_REMOVE) != 0);
    } catch (...) {
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}
