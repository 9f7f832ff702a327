#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace platform {

// A window handle as plain data; 0 is no window.
using WindowHandle = std::uintptr_t;

// The host's windows, found by class and moved about by the shell and the boards.
class HostWindows {
 public:
  virtual ~HostWindows() = default;
  // Top-level windows of the class, in the system's order.
  virtual std::vector<WindowHandle> TopLevelWindows(const std::u16string& className) = 0;
  // The window belongs to the process this code runs in.
  virtual bool InCurrentProcess(WindowHandle window) = 0;
  // Direct children of the class, in the system's order; none for window 0.
  virtual std::vector<WindowHandle> ChildWindows(WindowHandle parent, const std::u16string& className) = 0;
  // The handle names a window that exists.
  virtual bool IsWindow(WindowHandle window) = 0;
  virtual bool IsVisible(WindowHandle window) = 0;
  // The window rectangle in screen coordinates; false when it cannot be read.
  virtual bool WindowRect(WindowHandle window, TRect& rect) = 0;
  // Position and size relative to the parent's client area; with repaint, what the move
  // uncovers and what the window shows are painted again.
  virtual void MoveWindow(WindowHandle window, const TRect& bounds, bool repaint) = 0;
  virtual void ShowWindow(WindowHandle window, bool visible) = 0;
};

}  // namespace platform
