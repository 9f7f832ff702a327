/*
 * Declares the Windows implementation of platform::HostWindows, which keeps no state of its own:
 * each call asks the system afresh.
 */
#pragma once
#include "platform/HostWindows.h"

// The host's real windows, through FindWindowExW and friends.
class Win32HostWindows : public platform::HostWindows {
 public:
  std::vector<platform::WindowHandle> TopLevelWindows(const std::u16string& className) override;
  bool InCurrentProcess(platform::WindowHandle window) override;
  // Direct children only; a parent of 0 gives an empty list.
  std::vector<platform::WindowHandle> ChildWindows(platform::WindowHandle parent,
                                                   const std::u16string& className) override;
  bool IsWindow(platform::WindowHandle window) override;
  bool IsVisible(platform::WindowHandle window) override;
  // Fills rect in screen coordinates; false if the window cannot be queried.
  bool WindowRect(platform::WindowHandle window, TRect& rect) override;
  void MoveWindow(platform::WindowHandle window, const TRect& bounds, bool repaint) override;
  // Showing with true also activates the window.
  void ShowWindow(platform::WindowHandle window, bool visible) override;
};
