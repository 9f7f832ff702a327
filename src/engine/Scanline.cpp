#include "engine/Scanline.h"

#include <algorithm>

#include "engine/Blend.h"

TRect SpansBounds(std::span<const TSpan> spans) {
  TRect r;
  for (const TSpan& s : spans)
    if (s.X1 > s.X0) r = Union(r, TRect{s.X0, s.Y, s.X1, s.Y + 1});
  return r;
}

TRect FillSpans(TBitmap32& bitmap, std::span<const TSpan> spans, TColor32 color) {
  const std::uint32_t alpha = AlphaComponent(color);
  for (const TSpan& s : spans) {
    if (s.X1 <= s.X0) continue;
    TColor32* row = bitmap.Row(s.Y).data();
    if (alpha == 255) {
      std::fill(row + s.X0, row + s.X1, color);
    } else if (alpha != 0) {
      for (std::int32_t x = s.X0; x < s.X1; ++x) row[x] = BlendPixel(row[x], color, alpha);
    }
  }
  return SpansBounds(spans);
}
