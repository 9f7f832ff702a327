/*
 * Decides how the settings store trims, compares and reads its text. The functions work on views
 * and allocate nothing, so a trimmed result points into the caller's characters and is valid no
 * longer than they are. Names are compared one UTF-16 unit at a time after folding both sides to
 * lower case.
 */
#include "dialogs/SettingsText.h"

#include <algorithm>

namespace {

char16_t FoldCase(char16_t c) {
  if (c < 0x80) return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return char16_t(c + 32);
  if (c >= 0x100 && c <= 0x17F) {
    if (c == 0x178) return 0xFF;
    const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    // These must leave before the pair rule below: 0x130 | 1 would give 0x131 and make two
    // different letters equal.
    if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    // Upper and lower case alternate here. Where capitals are odd, 0x139 becomes 0x13A by adding
    // the low bit; elsewhere they are even, and 0x100 becomes 0x101.
    return oddUpper ? char16_t(c + (c & 1)) : char16_t(c | 1);
  }
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return char16_t(c + 32);
  if (c == 0x386) return 0x3AC;
  if (c >= 0x388 && c <= 0x38A) return char16_t(c + 37);
  if (c == 0x38C) return 0x3CC;
  if (c == 0x38E || c == 0x38F) return char16_t(c + 63);
  if (c >= 0x410 && c <= 0x42F) return char16_t(c + 32);
  if (c >= 0x400 && c <= 0x40F) return char16_t(c + 80);
  if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x4FF)) return char16_t(c | 1);
  return c;
}

}  // namespace

std::u16string_view TrimBlanks(std::u16string_view text) {
  while (!text.empty() && text.front() <= 32) text.remove_prefix(1);
  while (!text.empty() && text.back() <= 32) text.remove_suffix(1);
  return text;
}

bool SameSettingsName(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return FoldCase(x) == FoldCase(y); });
}

std::optional<std::int32_t> ParseSettingsInteger(std::u16string_view text) {
  text = TrimBlanks(text);
  bool negative = false;
  if (!text.empty() && (text.front() == u'-' || text.front() == u'+')) {
    negative = text.front() == u'-';
    text.remove_prefix(1);
  }
  std::uint32_t magnitude = 0;
  if (text.starts_with(u"0x") || text.starts_with(u"0X") || text.starts_with(u"$")) {
    text.remove_prefix(text.front() == u'$' ? 1 : 2);
    if (text.empty() || text.size() > 8) return std::nullopt;
    for (char16_t c : text) {
      int digit = c >= u'0' && c <= u'9'   ? c - u'0'
                  : c >= u'a' && c <= u'f' ? c - u'a' + 10
                  : c >= u'A' && c <= u'F' ? c - u'A' + 10
                                           : -1;
      if (digit < 0) return std::nullopt;
      magnitude = magnitude * 16 + std::uint32_t(digit);
    }
  } else {
    if (text.empty()) return std::nullopt;
    // The negative range reaches one further, so "-2147483648" is accepted and "2147483648" is
    // not.
    const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
    std::uint64_t value = 0;
    for (char16_t c : text) {
      if (c < u'0' || c > u'9') return std::nullopt;
      value = value * 10 + (c - u'0');
      // Checked after each digit, which keeps value far from 64-bit overflow however long the text
      // is.
      if (value > limit) return std::nullopt;
    }
    magnitude = std::uint32_t(value);
  }
  // Negating as unsigned avoids signed overflow: for 2147483648 it gives the bits of the lowest
  // value. "$FFFFFFFF" becomes -1.
  return std::int32_t(negative ? 0u - magnitude : magnitude);
}
