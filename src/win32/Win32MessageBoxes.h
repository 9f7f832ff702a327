#pragma once
#include "platform/MessageBoxes.h"

// MessageBoxW, modal to the calling thread's windows (or to the owner's top-level window).
class Win32MessageBoxes : public platform::MessageBoxes {
 public:
  void ShowMessage(const std::u16string& text) override;
  bool Confirm(platform::WindowHandle owner, const std::u16string& text, const std::u16string& caption) override;
};
