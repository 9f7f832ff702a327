#pragma once
#include <string>

#include "platform/HostWindows.h"

namespace platform {

// Modal messages to the user; tests answer them instead of blocking.
class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // A modal box with the text and an OK button; returns when it is closed.
  virtual void ShowMessage(const std::u16string& text) = 0;
  // A question owned by the window (0: none), with the question icon and the buttons Yes
  // and No, No the default; true when it is answered Yes.
  virtual bool Confirm(WindowHandle owner, const std::u16string& text, const std::u16string& caption) = 0;
};

}  // namespace platform
