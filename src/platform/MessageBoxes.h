#pragma once
#include <string>

namespace platform {

// Modal messages to the user; tests answer them instead of blocking.
class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // A modal box with the text and an OK button; returns when it is closed.
  virtual void ShowMessage(const std::u16string& text) = 0;
};

}  // namespace platform
