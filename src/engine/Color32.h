#pragma once
#include <cstdint>

// One pixel: alpha in bits 24..31, then red, green, blue (bytes in memory: B, G, R, A).
using TColor32 = std::uint32_t;

constexpr TColor32 clBlack32 = 0xFF000000u;
constexpr TColor32 clWhite32 = 0xFFFFFFFFu;
constexpr TColor32 clTransparent32 = 0x00000000u;

constexpr std::uint8_t AlphaComponent(TColor32 c) {
  return static_cast<std::uint8_t>(c >> 24);
}
constexpr std::uint8_t RedComponent(TColor32 c) {
  return static_cast<std::uint8_t>(c >> 16);
}
constexpr std::uint8_t GreenComponent(TColor32 c) {
  return static_cast<std::uint8_t>(c >> 8);
}
constexpr std::uint8_t BlueComponent(TColor32 c) {
  return static_cast<std::uint8_t>(c);
}

constexpr TColor32 Color32(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
  return (TColor32(a) << 24) | (TColor32(r) << 16) | (TColor32(g) << 8) | TColor32(b);
}
constexpr TColor32 Gray32(std::uint8_t i, std::uint8_t a = 255) {
  return Color32(i, i, i, a);
}

// Perceived brightness 0..255; the weights sum to 256 so white is exactly 255. Alpha ignored.
constexpr std::uint8_t Intensity(TColor32 c) {
  return static_cast<std::uint8_t>((61u * RedComponent(c) + 174u * GreenComponent(c) + 21u * BlueComponent(c)) >> 8);
}
