#pragma once
#include <string>

// UTF-16 texts as the W functions take them (wchar_t is 16 bits on Windows).
static_assert(sizeof(wchar_t) == sizeof(char16_t));
inline const wchar_t* Wide(const std::u16string& text) {
  return reinterpret_cast<const wchar_t*>(text.c_str());
}
