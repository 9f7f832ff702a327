#pragma once
#include <exception>
#include <string>

// The one exception class of the system: failures carry a message that is reported
// to the host (UTF-16, like every text that crosses the host boundary).
class Exception : public std::exception {
 public:
  explicit Exception(std::u16string message) : message_(std::move(message)) {}
  const std::u16string& Message() const { return message_; }
  const char* what() const noexcept override { return "Pictavo exception"; }

 private:
  std::u16string message_;
};
