#pragma once
#include <array>
#include <cstdint>
#include <string_view>

// The fonts a text command can name, by their position in this list (the board's font
// drop-down holds the same entries in the same order).
const std::array<std::u16string_view, 9>& FontNames();

// The font index a text command carries for a font name, compared without regard to
// letter case. A font outside the list is written as 9, which names no font: receivers
// keep the font they had, and the command stays readable.
std::uint8_t FontIndexOf(std::u16string_view name);
constexpr std::uint8_t kNoFontIndex = 9;
