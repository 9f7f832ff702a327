#pragma once
#include <windows.h>

#include <functional>

#include "platform/ThreadHooks.h"

// The plug-in's two thread hooks, CallWndHookProc (messages sent to the thread's windows,
// before their window procedure) and GetMessageHookProc (messages taken from its queue).
// Both pass every message on to the next hook, whatever their handler did.
class Win32ThreadHooks : public platform::ThreadHooks {
 public:
  platform::HookHandle Install(Kind kind) override;
  bool Remove(platform::HookHandle hook) override;
};

// What the hooks do with a message; a failure never leaves the hook.
using CallWndHandler = std::function<void(const CWPSTRUCT& message)>;
using GetMessageHandler = std::function<void(const MSG& message, bool removed)>;
void SetCallWndHandler(CallWndHandler handler);
void SetGetMessageHandler(GetMessageHandler handler);

LRESULT CALLBACK CallWndHookProc(int code, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK GetMessageHookProc(int code, WPARAM wParam, LPARAM lParam);
