#include "win32/PluginInstance.h"

#include <memory>

#include "shell/PaintMenuItem.h"
#include "win32/Win32PaintMenuItem.h"
#include "win32/Win32Platform.h"
#include "win32/Win32ThreadHooks.h"

namespace {

platform::WindowHandle Handle(HWND window) {
  return reinterpret_cast<platform::WindowHandle>(window);
}

// What the hooks do with the host's messages: a chat view that changes size re-docks its
// board, one that is destroyed closes it; the host's pop-up menu gets the menu item, and
// picking the item opens a private board. The menu item lives while the call-window hook
// does, and goes with the library at the latest.
class HostHooks {
 public:
  explicit HostHooks(Plugin& plugin) : plugin_(plugin) {
    SetCallWndHandler([this](const CWPSTRUCT& message) { Sent(message); });
    SetGetMessageHandler([this](const MSG& message, bool removed) { Taken(message, removed); });
    SetCallWndRemovedHandler([this] { item_.reset(); });
  }
  ~HostHooks() {
    SetCallWndHandler(nullptr);
    SetGetMessageHandler(nullptr);
    SetCallWndRemovedHandler(nullptr);
  }
  HostHooks(const HostHooks&) = delete;
  HostHooks& operator=(const HostHooks&) = delete;

 private:
  void Sent(const CWPSTRUCT& message) {
    switch (message.message) {
      case WM_SIZE:
        plugin_.ChatViewResized(Handle(message.hwnd));
        break;
      case WM_DESTROY:
        plugin_.ChatViewDestroyed(Handle(message.hwnd));
        break;
      case WM_INITMENUPOPUP:
        MenuOpening(message.hwnd, reinterpret_cast<HMENU>(message.wParam));
        break;
      case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(message.lParam);
        if (plugin_.MenuItemInserted() && item_ && Win32PaintMenuItem::IsItem(item.CtlType, item.itemID))
          item_->Draw(item);
        break;
      }
      case WM_UNINITMENUPOPUP:
        if (plugin_.MenuItemInserted() && item_ && item_->Closed(reinterpret_cast<HMENU>(message.wParam)))
          plugin_.PaintMenuClosed();
        break;
      default:
        break;
    }
  }

  void MenuOpening(HWND owner, HMENU menu) {
    const bool carries = item_ && item_->Carries(menu);
    const auto action = plugin_.PaintMenuOpening(std::int32_t(GetMenuItemID(menu, 0)), carries);
    switch (action) {
      case Plugin::PaintMenuAction::None:
        return;
      case Plugin::PaintMenuAction::Insert:
        if (!item_) item_ = std::make_unique<Win32PaintMenuItem>();
        item_->Insert(menu);
        break;
      case Plugin::PaintMenuAction::Enable:
      case Plugin::PaintMenuAction::Gray:
        item_->SetEnabled(menu, action == Plugin::PaintMenuAction::Enable);
        break;
    }
    item_->Opened(owner, menu);
  }

  void Taken(const MSG& message, bool removed) {
    // The host's loop looks at each message once before taking it: act on that look only.
    if (message.message == WM_COMMAND && !removed && LOWORD(message.wParam) == PaintMenuCommand)
      plugin_.PaintMenuPicked();
  }

  Plugin& plugin_;
  std::unique_ptr<Win32PaintMenuItem> item_;
};

}  // namespace

Plugin& ThePlugin() {
  static Plugin plugin(Win32Platform());
  static HostHooks hooks(plugin);
  return plugin;
}
