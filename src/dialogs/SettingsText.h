#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

// The text rules of the settings file: what a blank is, which names are the same name,
// how a number reads.

// `text` without leading and trailing characters of code 32 or lower.
std::u16string_view TrimBlanks(std::u16string_view text);

// Equal names without regard to letter case in the scripts names here are written in:
// Latin (with Latin-1 and Latin Extended-A), Greek and Cyrillic (simple case folding).
bool SameSettingsName(std::u16string_view a, std::u16string_view b);

// Decimal with an optional sign, or hexadecimal after "0x" or "$" (up to 8 digits, taken
// as the 32 bits of the value); blanks around it are allowed. Anything else, or a decimal
// out of range, gives nullopt.
std::optional<std::int32_t> ParseSettingsInteger(std::u16string_view text);
