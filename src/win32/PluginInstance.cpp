#include "win32/PluginInstance.h"

#include "win32/Win32Platform.h"
#include "win32/Win32ThreadHooks.h"

namespace {

platform::WindowHandle Handle(HWND window) {
  return reinterpret_cast<platform::WindowHandle>(window);
}

// Messages sent to the host's windows: a chat view that changes size re-docks its board,
// one that is destroyed closes it.
void ChatViewMessage(Plugin& plugin, const CWPSTRUCT& message) {
  switch (message.message) {
    case WM_SIZE:
      plugin.ChatViewResized(Handle(message.hwnd));
      break;
    case WM_DESTROY:
      plugin.ChatViewDestroyed(Handle(message.hwnd));
      break;
    default:
      break;
  }
}

}  // namespace

Plugin& ThePlugin() {
  static Plugin plugin(Win32Platform());
  static const bool hooked = [] {
    SetCallWndHandler([](const CWPSTRUCT& message) { ChatViewMessage(plugin, message); });
    return true;
  }();
  (void)hooked;
  return plugin;
}
