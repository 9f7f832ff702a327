/*
 * Fills pixels either inside a list of row spans or outside a rectangle. The outside fill comes in
 * two forms: one compares every row with the wanted value and writes only where they differ, the
 * other trusts the caller's dirty rectangle and writes its bands without reading.
 */
#include "engine/Scanline.h"

#include <algorithm>
#include <cstring>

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
  // The bounds cover the spans even for a colour of alpha 0, when no pixel was written.
  return SpansBounds(spans);
}

void FillOutside(TBitmap32& bitmap, const TRect& area, TColor32 value) {
  // Rows are compared with a row of the value: the library's comparison reads wider
  // than a loop of ours can on the base instruction set.
  static std::vector<TColor32> pattern;
  // The pattern outlives the call and never shrinks, and all its entries are equal, so checking
  // the first is enough to spot a change of value.
  if (pattern.size() < std::size_t(bitmap.Width()) || (!pattern.empty() && pattern[0] != value))
    pattern.assign(std::max<std::size_t>(pattern.size(), std::size_t(bitmap.Width())), value);
  auto ensure = [&](TColor32* row, std::int32_t from, std::int32_t to) {
    if (to > from && std::memcmp(row + from, pattern.data(), std::size_t(to - from) * sizeof(TColor32)) != 0)
      std::fill(row + from, row + to, value);
  };
  const TRect inside = Intersect(area, bitmap.BoundsRect());
  for (std::int32_t y = 0; y < bitmap.Height(); ++y) {
    TColor32* row = bitmap.Row(y).data();
    if (inside.IsEmpty() || y < inside.Top || y >= inside.Bottom) {
      ensure(row, 0, bitmap.Width());
    } else {
      ensure(row, 0, inside.Left);
      ensure(row, inside.Right, bitmap.Width());
    }
  }
}

std::array<TRect, 4> BandsOutside(const TRect& outer, const TRect& inner) {
  const TRect i = Intersect(inner, outer);
  if (i.IsEmpty()) return {outer, TRect{}, TRect{}, TRect{}};
  // The side bands take only the inner rows, so no pixel lies in two bands. With outer (0, 0, 10,
  // 10) and inner (2, 3, 5, 6), they are rows 0 to 2, rows 6 to 9, then columns 0 to 1 and 5 to 9
  // of rows 3 to 5.
  return {TRect{outer.Left, outer.Top, outer.Right, i.Top}, TRect{outer.Left, i.Bottom, outer.Right, outer.Bottom},
          TRect{outer.Left, i.Top, i.Left, i.Bottom}, TRect{i.Right, i.Top, outer.Right, i.Bottom}};
}

void FillOutside(TBitmap32& bitmap, const TRect& area, TColor32 value, const TRect& dirty) {
  for (const TRect& band : BandsOutside(Intersect(dirty, bitmap.BoundsRect()), area)) bitmap.FillRect(band, value);
}
