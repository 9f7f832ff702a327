#pragma once
#include <cstdint>
#include <vector>

// Our own drawing assets, drawn by code: deterministic, the same pixels in every build.
// Pixels are TColor32 values (alpha in bits 24..31, then red, green, blue), rows from the top.
namespace art {

struct Image {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::vector<std::uint32_t> Pixels;
};

// Each list is drawn once per process, on first use.
const std::vector<Image>& Brushes();       // 12 grey 16 x 16 shapes; 9..11 faint (max 15)
const std::vector<Image>& PenTips();       // 1 grey 16 x 16 antialiased disc
const std::vector<Image>& Stamps();        // 25 grey 128 x 128 shapes
const std::vector<Image>& Textures();      // 15 opaque, seamless pictures
const std::vector<Image>& BrushIcons();    // 12 x 16 x 16 with alpha
const std::vector<Image>& TextureIcons();  // 15 x 24 x 24 with alpha
const std::vector<Image>& StampIcons();    // 25 x 24 x 24 with alpha

}  // namespace art
