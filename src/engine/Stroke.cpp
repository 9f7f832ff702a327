#include "engine/Stroke.h"

#include <algorithm>
#include <cstdlib>

#include "engine/Blend.h"

namespace {

// Coverage (0..255) -> blend weight (0..255): round(255 * (i / 255) ^ (1 / 1.5)). Gamma
// 1.5 lifts partial coverage so a thin antialiased line keeps an even brightness at every
// slope. A literal table, so every build blends the same pixels.
constexpr std::uint8_t kGamma[256] = {
      0,   6,  10,  13,  16,  19,  21,  23,  25,  27,  29,  31,  33,  35,  37,  39,
     40,  42,  44,  45,  47,  48,  50,  51,  53,  54,  56,  57,  58,  60,  61,  63,
     64,  65,  67,  68,  69,  70,  72,  73,  74,  75,  77,  78,  79,  80,  81,  83,
     84,  85,  86,  87,  88,  89,  91,  92,  93,  94,  95,  96,  97,  98,  99, 100,
    101, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117,
    118, 119, 120, 121, 122, 123, 124, 125, 125, 126, 127, 128, 129, 130, 131, 132,
    133, 134, 135, 136, 137, 138, 138, 139, 140, 141, 142, 143, 144, 145, 146, 146,
    147, 148, 149, 150, 151, 152, 153, 153, 154, 155, 156, 157, 158, 159, 159, 160,
    161, 162, 163, 164, 164, 165, 166, 167, 168, 169, 169, 170, 171, 172, 173, 173,
    174, 175, 176, 177, 177, 178, 179, 180, 181, 181, 182, 183, 184, 185, 185, 186,
    187, 188, 188, 189, 190, 191, 192, 192, 193, 194, 195, 195, 196, 197, 198, 198,
    199, 200, 201, 201, 202, 203, 204, 204, 205, 206, 207, 207, 208, 209, 210, 210,
    211, 212, 213, 213, 214, 215, 215, 216, 217, 218, 218, 219, 220, 220, 221, 222,
    223, 223, 224, 225, 225, 226, 227, 228, 228, 229, 230, 230, 231, 232, 232, 233,
    234, 235, 235, 236, 237, 237, 238, 239, 239, 240, 241, 241, 242, 243, 244, 244,
    245, 246, 246, 247, 248, 248, 249, 250, 250, 251, 252, 252, 253, 254, 254, 255,
};

void BlendAt(TBitmap32& bitmap, std::int32_t x, std::int32_t y, TColor32 c, std::uint32_t weight, TRect& touched) {
  if (weight == 0 || !bitmap.Contains(x, y)) return;
  TColor32& p = bitmap.Pixel(x, y);
  p = (BlendPixel(p, c, weight) & 0x00FFFFFFu) | (p & 0xFF000000u);
  touched = Union(touched, TRect{x, y, x + 1, y + 1});
}

// Coverage (0..255) of share / steps of a pixel, rounded alike for both neighbours so a
// line is the same drawn either way.
std::uint8_t SweepCoverageIndex(std::int64_t share, std::int64_t steps) {
  return static_cast<std::uint8_t>((share * 255 + steps / 2) / steps);
}

}  // namespace

TSegmentRange NewSegmentRange(std::int32_t pointCount, std::int32_t newSegments) {
  const std::int32_t segments = std::max(pointCount - 1, 0);
  const std::int32_t first = newSegments == 0 ? 0 : std::max(0, segments - newSegments);
  return {first, segments - first};
}

TRect SweepLine(TBitmap32& bitmap, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, TColor32 c) {
  TRect touched;
  const std::uint32_t alpha = AlphaComponent(c);
  if (alpha == 0) return touched;
  const std::int64_t dx = std::int64_t(x2) - x1, dy = std::int64_t(y2) - y1;
  const std::int64_t adx = std::llabs(dx), ady = std::llabs(dy);
  const std::int64_t steps = std::max(adx, ady);
  const std::int32_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  const auto& gamma = kGamma;
  if (steps == 0) {  // a segment of length zero blends its one pixel once
    BlendAt(bitmap, x1, y1, c, alpha, touched);
    return touched;
  }
  for (std::int64_t i = 0; i <= steps; ++i) {
    if (adx >= ady) {
      // x is the major axis: y = y1 + sy * i * ady / steps, split between two rows.
      const std::int64_t num = i * ady;
      const auto x = static_cast<std::int32_t>(x1 + sx * i);
      const auto y = static_cast<std::int32_t>(y1 + sy * (num / steps));
      const std::int64_t r = num % steps;
      BlendAt(bitmap, x, y, c, Div255(gamma[SweepCoverageIndex(steps - r, steps)] * alpha), touched);
      BlendAt(bitmap, x, y + sy, c, Div255(gamma[SweepCoverageIndex(r, steps)] * alpha), touched);
    } else {
      const std::int64_t num = i * adx;
      const auto y = static_cast<std::int32_t>(y1 + sy * i);
      const auto x = static_cast<std::int32_t>(x1 + sx * (num / steps));
      const std::int64_t r = num % steps;
      BlendAt(bitmap, x, y, c, Div255(gamma[SweepCoverageIndex(steps - r, steps)] * alpha), touched);
      BlendAt(bitmap, x + sx, y, c, Div255(gamma[SweepCoverageIndex(r, steps)] * alpha), touched);
    }
  }
  return touched;
}

TRect SweepSegment(TBitmap32& mask, const TBitmap32& pen, TPoint a, TPoint b) {
  const std::int32_t ox = pen.Width() / 2, oy = pen.Height() / 2;
  TRect touched;
  for (std::int32_t px = 0; px < pen.Width(); ++px)
    for (std::int32_t py = 0; py < pen.Height(); ++py) {
      const TColor32 c = pen.Pixel(px, py);
      if (AlphaComponent(c) == 0) continue;
      touched = Union(touched, SweepLine(mask, a.X + px - ox, a.Y + py - oy, b.X + px - ox, b.Y + py - oy, c));
    }
  return touched;
}
