#pragma once
#include "platform/MessageBoxes.h"

// MessageBoxW, modal to the calling thread's windows.
class Win32MessageBoxes : public platform::MessageBoxes {
 public:
  void ShowMessage(const std::u16string& text) override;
};
