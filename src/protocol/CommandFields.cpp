/*
 * Turns numbers into the fixed-width fields of drawing commands and back. The writers keep the
 * width by clamping or wrapping the value; the readers take pieces that CutLeft has removed from
 * the front of a command, and these may be short.
 */
#include "protocol/CommandFields.h"

#include <algorithm>

#include "engine/Exception.h"
#include "protocol/Cp1251.h"

std::u16string CoordToStr(std::int32_t value) {
  // Truncating division, as the format was defined: -1 gives q = 0, -33 gives q = -1.
  const std::int64_t v = value;
  // For 100, q is 3 and the remainder 4, which gives the bytes 195 and 196.
  const std::int64_t q = v / 32;
  const auto first = std::uint8_t((q + 192) & 0xFF);
  const auto second = std::uint8_t((v - 32 * q + 192) & 0xFF);
  return {Cp1251ToChar(first), Cp1251ToChar(second)};
}

std::int32_t StrToCoord(std::u16string_view s) {
  if (s.size() < 2) throw Exception(u"coordinate field too short");
  // 6336 is 192 * 32 + 192, undoing the 192 added to both bytes when writing: 195 * 32 + 196 -
  // 6336 is 100 again.
  return std::int32_t(CharToCp1251(s[0])) * 32 + CharToCp1251(s[1]) - 6336;
}

std::u16string CutLeft(std::u16string& s, std::int32_t n) {
  const std::size_t count = n <= 0 ? 0 : std::min<std::size_t>(std::size_t(n), s.size());
  std::u16string head = s.substr(0, count);
  s.erase(0, count);
  return head;
}

// Only the view moves. The returned head still points into the caller's characters, which must
// outlive it.
std::u16string_view CutLeft(std::u16string_view& s, std::int32_t n) {
  const std::size_t count = n <= 0 ? 0 : std::min<std::size_t>(std::size_t(n), s.size());
  const std::u16string_view head = s.substr(0, count);
  s.remove_prefix(count);
  return head;
}

std::u16string HexByteField(std::int32_t value) {
  constexpr std::u16string_view kDigits = u"0123456789ABCDEF";
  const auto v = std::uint32_t(std::clamp(value, 0, 255));
  return {kDigits[v >> 4], kDigits[v & 15]};
}

std::u16string DigitField(std::int32_t value) {
  return {char16_t(u'0' + std::clamp(value, 0, 9))};
}

namespace {

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

}  // namespace

std::optional<std::uint8_t> ReadHexByte(std::u16string_view field) {
  if (field.empty() || field.size() > 2) return std::nullopt;
  int value = 0;
  for (char16_t c : field) {
    const int d = HexDigit(c);
    if (d < 0) return std::nullopt;
    // "1F" gives 1 * 16 + 15 = 31 and a lone "A" gives 10; two digits reach 255 at most.
    value = value * 16 + d;
  }
  return std::uint8_t(value);
}

std::optional<std::uint8_t> ReadDigit(std::u16string_view field) {
  if (field.size() != 1 || field[0] < u'0' || field[0] > u'9') return std::nullopt;
  return std::uint8_t(field[0] - u'0');
}
