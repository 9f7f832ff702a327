#include "engine/Stroke.h"

#include <algorithm>

TSegmentRange NewSegmentRange(std::int32_t pointCount, std::int32_t newSegments) {
  const std::int32_t segments = std::max(pointCount - 1, 0);
  const std::int32_t first = newSegments == 0 ? 0 : std::max(0, segments - newSegments);
  return {first, segments - first};
}

TRect SweepLine(TBitmap32& bitmap, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, TColor32 c) {
  return {};  // stub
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
