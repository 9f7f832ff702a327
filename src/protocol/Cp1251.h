#pragma once
#include <cstdint>

// The Windows-1251 (Cyrillic) code page, the one table every board uses for coordinate
// characters whatever the machine's own code page is, so peers always agree.
//
// The published table leaves byte 0x98 undefined. We map it to U+0098 and back, which
// keeps the table one to one over all 256 bytes (every coordinate survives the trip) and
// matches what the Windows conversion functions produce for that byte.

// The character of a byte.
char16_t Cp1251ToChar(std::uint8_t byte);

// The byte of a character; a character the table lacks becomes '?' (0x3F), the code
// page's default character.
std::uint8_t CharToCp1251(char16_t c);
