#pragma once
#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/ThreadHooks.h"

// One hook on the calling thread, with the plug-in's own module as the hook module;
// removed when it goes, so that none outlives the library.
class ThreadHook {
 public:
  ThreadHook(int kind, HOOKPROC procedure);
  ~ThreadHook() { Unhook(); }
  ThreadHook(const ThreadHook&) = delete;
  ThreadHook& operator=(const ThreadHook&) = delete;

  HHOOK Handle() const { return hook_; }
  int Kind() const { return kind_; }
  // Whether the hook is gone.
  bool Unhook();

 private:
  int kind_;
  HHOOK hook_;
};

// The plug-in's two thread hooks, CallWndHookProc (messages sent to the thread's windows,
// before their window procedure) and GetMessageHookProc (messages taken from its queue).
// Both pass every message on to the next hook, whatever their handler did. Hooks still
// installed when this object goes are removed with it.
class Win32ThreadHooks : public platform::ThreadHooks {
 public:
  platform::HookHandle Install(Kind kind) override;
  bool Remove(platform::HookHandle hook) override;

 private:
  std::vector<std::unique_ptr<ThreadHook>> hooks_;
};

// What the hooks do with a message; a failure never leaves the hook.
using CallWndHandler = std::function<void(const CWPSTRUCT& message)>;
using GetMessageHandler = std::function<void(const MSG& message, bool removed)>;
void SetCallWndHandler(CallWndHandler handler);
void SetGetMessageHandler(GetMessageHandler handler);
// Called when the last call-window hook is removed: what its messages put into the host's
// windows (a menu item, a subclass) goes with it.
void SetCallWndRemovedHandler(std::function<void()> handler);

LRESULT CALLBACK CallWndHookProc(int code, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK GetMessageHookProc(int code, WPARAM wParam, LPARAM lParam);
