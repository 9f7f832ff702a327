/*
 * Converts between Windows-1251 bytes and UTF-16 units, by arithmetic for ASCII and for U+0410 to
 * U+044F, and through a table for the 64 bytes between them. Both directions use the same table,
 * so a change to an entry reaches both.
 */
#include "protocol/Cp1251.h"

#include <array>

namespace {

// Bytes 0x80..0xBF; 0x00..0x7F are ASCII and 0xC0..0xFF are U+0410..U+044F.
constexpr std::array<char16_t, 64> kHighTable = {
    u'\u0402', u'\u0403', u'\u201A', u'\u0453', u'\u201E', u'\u2026', u'\u2020', u'\u2021',  // 80
    u'\u20AC', u'\u2030', u'\u0409', u'\u2039', u'\u040A', u'\u040C', u'\u040B', u'\u040F',  // 88
    u'\u0452', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',  // 90
    u'\u0098', u'\u2122', u'\u0459', u'\u203A', u'\u045A', u'\u045C', u'\u045B', u'\u045F',  // 98: 0x98 see header
    u'\u00A0', u'\u040E', u'\u045E', u'\u0408', u'\u00A4', u'\u0490', u'\u00A6', u'\u00A7',  // A0
    u'\u0401', u'\u00A9', u'\u0404', u'\u00AB', u'\u00AC', u'\u00AD', u'\u00AE', u'\u0407',  // A8
    u'\u00B0', u'\u00B1', u'\u0406', u'\u0456', u'\u0491', u'\u00B5', u'\u00B6', u'\u00B7',  // B0
    u'\u0451', u'\u2116', u'\u0454', u'\u00BB', u'\u0458', u'\u0405', u'\u0455', u'\u0457',  // B8
};

}  // namespace

char16_t Cp1251ToChar(std::uint8_t byte) {
  if (byte < 0x80) return byte;
  if (byte >= 0xC0) return char16_t(0x0410 + (byte - 0xC0));
  // The index is the distance from 0x80: byte 0x88 takes entry 8, U+20AC.
  return kHighTable[byte - 0x80];
}

std::uint8_t CharToCp1251(char16_t c) {
  if (c < 0x80) return std::uint8_t(c);
  if (c >= 0x0410 && c <= 0x044F) return std::uint8_t(0xC0 + (c - 0x0410));
  for (std::size_t i = 0; i < kHighTable.size(); ++i)
    if (kHighTable[i] == c) return std::uint8_t(0x80 + i);
  // This is also the byte of a real '?', so the caller cannot tell the two apart.
  return '?';
}
