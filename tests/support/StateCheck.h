#pragma once
// The boards add a state check after the command of each post; tests about the command
// itself look at it without.
#include <string>
#include <string_view>

// text with its last element taken off when that is a state check ("K" and hex digits).
inline std::u16string WithoutStateCheck(std::u16string_view text) {
  const std::size_t tab = text.rfind(u"\tK");
  if (tab == std::u16string_view::npos) return std::u16string(text);
  std::size_t end = tab + 2;
  while (end < text.size() && ((text[end] >= u'0' && text[end] <= u'9') || (text[end] >= u'A' && text[end] <= u'F')))
    ++end;
  return std::u16string(text.substr(0, tab)) + std::u16string(text.substr(end));
}
