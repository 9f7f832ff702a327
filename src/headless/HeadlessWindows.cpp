/*
 * Keeps the window tree as a flat map from handle to record, in which a child only names its
 * parent. Children are found by scanning the whole map; visibility and screen position are worked
 * out by climbing the parent links. Handle 0 means no window and is stored as the parent of
 * top-level windows, so the climb ends there.
 */
#include "headless/HeadlessWindows.h"

platform::WindowHandle HeadlessWindows::Create(std::u16string className, platform::WindowHandle parent, TRect bounds,
                                               bool visible) {
  const platform::WindowHandle handle = next++;
  windows[handle] = Window{std::move(className), parent, false, visible, bounds};
  return handle;
}

platform::WindowHandle HeadlessWindows::CreateInOtherProcess(std::u16string className, TRect bounds) {
  const platform::WindowHandle handle = Create(std::move(className), 0, bounds);
  windows[handle].otherProcess = true;
  return handle;
}

void HeadlessWindows::Destroy(platform::WindowHandle window) {
  // Children returns a list of its own, so the erasing in the recursive calls does not disturb
  // this loop. The empty class name matches children of every class.
  for (platform::WindowHandle child : Children(window, {})) Destroy(child);
  windows.erase(window);
}

std::vector<platform::WindowHandle> HeadlessWindows::Children(platform::WindowHandle parent,
                                                              const std::u16string& className) const {
  std::vector<platform::WindowHandle> found;
  for (const auto& [handle, window] : windows)
    if (window.parent == parent && (className.empty() || window.className == className)) found.push_back(handle);
  return found;
}

std::vector<platform::WindowHandle> HeadlessWindows::TopLevelWindows(const std::u16string& className) {
  return Children(0, className);
}

bool HeadlessWindows::InCurrentProcess(platform::WindowHandle window) {
  return Exists(window) && !windows.at(window).otherProcess;
}

std::vector<platform::WindowHandle> HeadlessWindows::ChildWindows(platform::WindowHandle parent,
                                                                  const std::u16string& className) {
  // Top-level windows are stored with parent 0, so without this test they would be returned as
  // children.
  if (parent == 0) return {};
  return Children(parent, className);
}

bool HeadlessWindows::IsVisible(platform::WindowHandle window) {
  // As on the system: visible only when every ancestor is.
  for (; window != 0; window = windows.at(window).parent)
    if (!Exists(window) || !windows.at(window).visible) return false;
  return true;
}

bool HeadlessWindows::WindowRect(platform::WindowHandle window, TRect& rect) {
  if (!Exists(window)) return false;
  rect = windows.at(window).bounds;
  // Only the left and top of each ancestor are added, so the size stays the same: 10, 20, 30, 40
  // inside a parent whose corner is at 100, 200 becomes 110, 220, 130, 240.
  for (platform::WindowHandle p = windows.at(window).parent; p != 0 && Exists(p); p = windows.at(p).parent) {
    const TRect& outer = windows.at(p).bounds;
    rect = {rect.Left + outer.Left, rect.Top + outer.Top, rect.Right + outer.Left, rect.Bottom + outer.Top};
  }
  return true;
}

void HeadlessWindows::MoveWindow(platform::WindowHandle window, const TRect& bounds, bool) {
  if (Exists(window)) windows.at(window).bounds = bounds;
}

void HeadlessWindows::ShowWindow(platform::WindowHandle window, bool visible) {
  if (Exists(window)) windows.at(window).visible = visible;
}
