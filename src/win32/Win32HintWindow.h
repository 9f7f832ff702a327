#pragma once
#include <windows.h>

#include <string>
#include <string_view>

// The controls' hints as a balloon of our own: a layered pop-up with rounded corners, a
// gradient from light yellow to white, a dark blue border and a soft drop shadow, 8 %
// transparent, the hint's little HTML (bold, line breaks) in Tahoma, at most 180 pixels
// wide. It never takes the activation.
class Win32HintWindow {
 public:
  Win32HintWindow() = default;
  ~Win32HintWindow();
  Win32HintWindow(const Win32HintWindow&) = delete;
  Win32HintWindow& operator=(const Win32HintWindow&) = delete;

  // Shows the hint with its top-left corner at (x, y) on the screen, kept on the screen.
  void Show(std::u16string_view html, POINT at);
  void Hide();
  bool Shown() const { return window_ != nullptr && IsWindowVisible(window_); }
  HWND Handle() const { return window_; }

 private:
  HWND window_ = nullptr;
};
