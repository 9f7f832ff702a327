#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/HostWindows.h"

// In-memory windows: a tree of top-level windows and children, each with a class, an
// owning process (ours or another), visibility and bounds relative to its parent.
class HeadlessWindows : public platform::HostWindows {
 public:
  struct Window {
    std::u16string className;
    platform::WindowHandle parent = 0;
    bool otherProcess = false;
    bool visible = true;
    TRect bounds;
  };

  platform::WindowHandle Create(std::u16string className, platform::WindowHandle parent = 0, TRect bounds = {},
                                bool visible = true);
  // A top-level window of another process.
  platform::WindowHandle CreateInOtherProcess(std::u16string className, TRect bounds = {});
  // The window and its children are gone.
  void Destroy(platform::WindowHandle window);
  bool Exists(platform::WindowHandle window) const { return windows.contains(window); }
  const Window& Get(platform::WindowHandle window) const { return windows.at(window); }

  std::vector<platform::WindowHandle> TopLevelWindows(const std::u16string& className) override;
  bool InCurrentProcess(platform::WindowHandle window) override;
  std::vector<platform::WindowHandle> ChildWindows(platform::WindowHandle parent,
                                                   const std::u16string& className) override;
  bool IsWindow(platform::WindowHandle window) override { return Exists(window); }
  bool IsVisible(platform::WindowHandle window) override;
  bool WindowRect(platform::WindowHandle window, TRect& rect) override;
  // Only the bounds change: in-memory windows have no pixels to repaint.
  void MoveWindow(platform::WindowHandle window, const TRect& bounds, bool repaint) override;
  void ShowWindow(platform::WindowHandle window, bool visible) override;

 private:
  std::vector<platform::WindowHandle> Children(platform::WindowHandle parent, const std::u16string& className) const;

  std::map<platform::WindowHandle, Window> windows;  // handles grow: map order is creation order
  platform::WindowHandle next = 0x100;
};
