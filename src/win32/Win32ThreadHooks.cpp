#include "win32/Win32ThreadHooks.h"

#include "win32/OwnModule.h"
#include "win32/FloatControl.h"

namespace {
CallWndHandler& CallWndSlot() {
  static CallWndHandler handler;
  return handler;
}
GetMessageHandler& GetMessageSlot() {
  static GetMessageHandler handler;
  return handler;
}
}  // namespace

void SetCallWndHandler(CallWndHandler handler) { CallWndSlot() = std::move(handler); }
void SetGetMessageHandler(GetMessageHandler handler) { GetMessageSlot() = std::move(handler); }

platform::HookHandle Win32ThreadHooks::Install(Kind kind) {
  const bool callWnd = kind == Kind::CallWndProc;
  HHOOK hook = SetWindowsHookExW(callWnd ? WH_CALLWNDPROC : WH_GETMESSAGE, callWnd ? CallWndHookProc : GetMessageHookProc,
                                 OwnModule(), GetCurrentThreadId());
  return reinterpret_cast<platform::HookHandle>(hook);
}

bool Win32ThreadHooks::Remove(platform::HookHandle hook) {
  return UnhookWindowsHookEx(reinterpret_cast<HHOOK>(hook)) != FALSE;
}

LRESULT CALLBACK CallWndHookProc(int code, WPARAM wParam, LPARAM lParam) {
  FloatControlScope floatControl;
  try {
    if (code == HC_ACTION && CallWndSlot()) CallWndSlot()(*reinterpret_cast<const CWPSTRUCT*>(lParam));
  } catch (...) {
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK GetMessageHookProc(int code, WPARAM wParam, LPARAM lParam) {
  FloatControlScope floatControl;
  try {
    if (code == HC_ACTION && GetMessageSlot()) GetMessageSlot()(*reinterpret_cast<const MSG*>(lParam), wParam == PM_REMOVE);
  } catch (...) {
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}
