#pragma once
#include <string>
#include <vector>

#include "platform/MessageBoxes.h"

// Message boxes that are answered at once and remembered.
class HeadlessMessageBoxes : public platform::MessageBoxes {
 public:
  void ShowMessage(const std::u16string& text) override { shown.push_back(text); }
  std::vector<std::u16string> shown;
};
