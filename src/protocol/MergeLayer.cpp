/*
 * Blends a layer into the picture row by row over their common area. Each layer pixel's alpha is
 * scaled by the master alpha into a weight that drives the colour and alpha mix; opaque layers are
 * copied instead.
 */
#include "protocol/MergeLayer.h"

#include <algorithm>

namespace {

// Rounded x / 255; exact for every x, since x / 255 never lies halfway.
constexpr std::uint32_t Div255Round(std::uint32_t x) { return (x + 127) / 255; }

// Colour 100 under 200 at a = 128 gives (25600 + 12700) / 255, rounded to 150. The alpha sum
// cannot pass 255, so the shift loses nothing.
TColor32 BlendOver(TColor32 below, TColor32 above, std::uint32_t a) {
  TColor32 out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const std::uint32_t p = (below >> shift) & 0xFF;
    const std::uint32_t l = (above >> shift) & 0xFF;
    out |= Div255Round(l * a + p * (255 - a)) << shift;
  }
  const std::uint32_t ap = below >> 24;
  return out | (ap + Div255Round((255 - ap) * a)) << 24;
}

}  // namespace

void MergeLayer(TBitmap32& picture, const TBitmap32& layer) {
  const std::int32_t width = std::min(picture.Width(), layer.Width());
  const std::int32_t height = std::min(picture.Height(), layer.Height());
  const std::uint32_t master = layer.MasterAlpha;
  for (std::int32_t y = 0; y < height; ++y) {
    const auto from = layer.Row(y).first(std::size_t(width));
    const auto to = picture.Row(y);
    if (layer.DrawMode == TDrawMode::dmOpaque) {
      std::copy(from.begin(), from.end(), to.begin());
      continue;
    }
    // Tested after the opaque case, which ignores master alpha.
    if (master == 0) return;
    for (std::size_t x = 0; x < from.size(); ++x) {
      // A product of 127 or less rounds to 0 and leaves the pixel alone.
      const std::uint32_t a = Div255Round((from[x] >> 24) * master);
      if (a != 0) to[x] = BlendOver(to[x], from[x], a);
    }
  }
}
