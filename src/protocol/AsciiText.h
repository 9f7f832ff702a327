#pragma once
#include <algorithm>
#include <string_view>

// Letter case folded for A to Z only: the texts compared this way are ASCII by nature
// (envelope words, font names), and folding nothing else keeps the rule locale-free.
constexpr char16_t FoldAscii(char16_t c) {
  return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
}

constexpr bool SameTextAscii(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return FoldAscii(x) == FoldAscii(y); });
}
