#include "engine/Blend.h"

#include <algorithm>

TRect DrawBitmap(TBitmap32& dst, const TRect& location, const TBitmap32& src) {
  const TRect placed{location.Left, location.Top, location.Left + src.Width(), location.Top + src.Height()};
  const TRect area = Intersect(placed, dst.BoundsRect());
  const std::uint32_t master = src.MasterAlpha;
  for (std::int32_t y = area.Top; y < area.Bottom; ++y) {
    auto to = dst.Row(y);
    auto from = src.Row(y - placed.Top);
    for (std::int32_t x = area.Left; x < area.Right; ++x) {
      const TColor32 s = from[std::size_t(x - placed.Left)];
      TColor32& d = to[std::size_t(x)];
      if (src.DrawMode == TDrawMode::dmOpaque) {
        d = s;
        continue;
      }
      const std::uint32_t w = Div255(AlphaComponent(s) * master);
      if (w == 0) continue;
      // Colour moves towards the source; alpha accumulates as "over".
      const TColor32 rgb = BlendPixel(d, s, w) & 0x00FFFFFFu;
      const std::uint32_t a = AlphaComponent(d) + Div255((255u - AlphaComponent(d)) * w);
      d = rgb | (a << 24);
    }
  }
  return area;
}
