#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The field kinds of the drawing commands and the routines that write and read them.
// A command is a code followed by fields without separators; every field has a fixed
// width, and a reader takes each one off the front of the command with CutLeft.

// Representable coordinates: every value in this range comes back unchanged. From 2048
// upwards the first character wraps, so such a value comes back 8192 lower.
constexpr std::int32_t kMinCoord = -6175;
constexpr std::int32_t kMaxCoord = 2047;

// The two characters of a coordinate, through the Windows-1251 table. For 0..2047 the
// first is U+0410 + value / 32 ("А".."я") and the second U+0410 + value % 32 ("А".."Я").
std::u16string CoordToStr(std::int32_t value);
// The coordinate of the first two characters of s; a character outside the table counts
// as '?'. Throws Exception when s has fewer than two characters.
std::int32_t StrToCoord(std::u16string_view s);

// Returns the first n characters of s (all of s when it is shorter, none when n <= 0)
// and removes them from s.
std::u16string CutLeft(std::u16string& s, std::int32_t n);
std::u16string_view CutLeft(std::u16string_view& s, std::int32_t n);

// Two upper-case hexadecimal digits. The commands only carry bytes: a value outside
// 0..255 is clamped so the fixed widths always hold.
std::u16string HexByteField(std::int32_t value);
// One decimal digit; a value outside 0..9 is clamped for the same reason.
std::u16string DigitField(std::int32_t value);

// A hex byte field as read: digits 0-9, A-F, a-f, one or two of them (a command that ends
// early leaves a field short). Empty or any other character: no value.
std::optional<std::uint8_t> ReadHexByte(std::u16string_view field);
// A decimal digit field as read: exactly one of "0" to "9", else no value.
std::optional<std::uint8_t> ReadDigit(std::u16string_view field);
