#pragma once
#include <deque>
#include <string>
#include <vector>

#include "platform/MessageBoxes.h"

// Message boxes that are answered at once and remembered.
class HeadlessMessageBoxes : public platform::MessageBoxes {
 public:
  void ShowMessage(const std::u16string& text) override { shown.push_back(text); }
  // Answered from confirmAnswers, first to last; then with the default button, No.
  bool Confirm(platform::WindowHandle owner, const std::u16string& text, const std::u16string& caption) override {
    questions.push_back({owner, caption, text});
    if (confirmAnswers.empty()) return false;
    const bool yes = confirmAnswers.front();
    confirmAnswers.pop_front();
    return yes;
  }

  struct Question {
    platform::WindowHandle owner;
    std::u16string caption, text;
  };
  std::vector<std::u16string> shown;
  std::vector<Question> questions;
  std::deque<bool> confirmAnswers;
};
