/*
 * Finds, queries and moves windows through thin calls to user32, converting between
 * platform::WindowHandle and HWND at the border.
 */
#include "win32/Win32HostWindows.h"

#include <windows.h>

#include "win32/WideText.h"

namespace {
HWND ToHwnd(platform::WindowHandle window) {
  return reinterpret_cast<HWND>(window);
}
platform::WindowHandle FromHwnd(HWND window) {
  return reinterpret_cast<platform::WindowHandle>(window);
}

// Children of parent (the desktop's top-level windows for nullptr) of the class, in Z order.
std::vector<platform::WindowHandle> FindAll(HWND parent, const std::u16string& className) {
  std::vector<platform::WindowHandle> found;
  // Each search resumes behind the window found last. A null result ends the loop, whether nothing
  // is left or the search failed, so the list can be short if windows vanish meanwhile.
  for (HWND w = nullptr; (w = FindWindowExW(parent, w, Wide(className), nullptr)) != nullptr;)
    found.push_back(FromHwnd(w));
  return found;
}
}  // namespace

std::vector<platform::WindowHandle> Win32HostWindows::TopLevelWindows(const std::u16string& className) {
  return FindAll(nullptr, className);
}

bool Win32HostWindows::InCurrentProcess(platform::WindowHandle window) {
  DWORD process = 0;
  // Thread 0 means the handle names no window, which counts as not ours.
  return GetWindowThreadProcessId(ToHwnd(window), &process) != 0 && process == GetCurrentProcessId();
}

std::vector<platform::WindowHandle> Win32HostWindows::ChildWindows(platform::WindowHandle parent,
                                                                   const std::u16string& className) {
  // FindWindowExW with no parent would search the top-level windows instead.
  if (parent == 0) return {};
  return FindAll(ToHwnd(parent), className);
}

bool Win32HostWindows::IsWindow(platform::WindowHandle window) {
  // The :: is needed, since the member of the same name hides the system's function.
  return ::IsWindow(ToHwnd(window)) != FALSE;
}

bool Win32HostWindows::IsVisible(platform::WindowHandle window) {
  return IsWindowVisible(ToHwnd(window)) != FALSE;
}

bool Win32HostWindows::WindowRect(platform::WindowHandle window, TRect& rect) {
  RECT r;
  // On failure the caller's rect keeps its old values.
  if (!GetWindowRect(ToHwnd(window), &r)) return false;
  rect = {r.left, r.top, r.right, r.bottom};
  return true;
}

void Win32HostWindows::MoveWindow(platform::WindowHandle window, const TRect& bounds, bool repaint) {
  // For a child window the position is in the parent's client coordinates, whereas WindowRect
  // reports screen coordinates, so a rectangle read there must be converted first.
  SetWindowPos(ToHwnd(window), nullptr, bounds.Left, bounds.Top, bounds.Width(), bounds.Height(),
               SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

void Win32HostWindows::ShowWindow(platform::WindowHandle window, bool visible) {
  ::ShowWindow(ToHwnd(window), visible ? SW_SHOW : SW_HIDE);
}
