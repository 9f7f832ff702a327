/*
 * Computes each result pixel by pixel so that it can be followed by hand. A figure starts as white
 * and black shapes in a mask, PaintThroughMask turns the mask's intensity into alpha, and a
 * border-and-fill figure then blends a second painted layer over the first. The sweeps stamp or
 * trace a pen into a mask, and the polygon scan turns edges into spans. Ellipses, antialiased
 * lines, resampling weights and colour blends still come from the engine's own helpers, so these
 * routines depend on them.
 */
#include "EngineReference.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/Bezier.h"
#include "engine/Blend.h"
#include "engine/ResampleWeights.h"
#include "engine/Scanline.h"
#include "engine/Stroke.h"

namespace reference {

TRect ScanPolygonEvenOdd(std::span<const TFixedPoint> vertices, const TRect& clip, std::vector<TSpan>& spans) {
  struct TEdge {
    std::int64_t FirstRow, EndRow;  // the rows whose sample line (y + 0.5) it crosses
    double XAtRow0, XPerRow;        // kept in memory as the engine keeps them
  };
  // Rounds (v - half a unit) / FixedOne up. Integer division truncates towards zero, so negative
  // values need their own branch: v = -FixedOne gives -1.5 units and row -1, whose sample line is
  // at -0.5. A v exactly on a sample line yields that row, so an edge starting there counts and
  // one ending there does not.
  auto firstRowAtOrBelow = [](std::int64_t v) {
    const std::int64_t n = v - FixedOne / 2;
    return n >= 0 ? (n + FixedOne - 1) / FixedOne : -((-n) / FixedOne);
  };
  auto column = [&](double x) {  // first pixel whose centre lies at or right of x
    const double v = std::ceil((x - FixedOne * 0.5) / FixedOne);
    // The range is tested on the double, before the cast, because converting a value that does not
    // fit std::int32_t is undefined. The negated test also sends a NaN to clip.Left.
    if (!(v > clip.Left)) return clip.Left;
    if (v > clip.Right) return clip.Right;
    return std::int32_t(v);
  };
  std::vector<TEdge> edges;
  const std::size_t n = vertices.size();
  // Fewer than three vertices give no edges; otherwise the modulo joins the last vertex back to
  // the first.
  for (std::size_t i = 0; n >= 3 && i < n; ++i) {
    TFixedPoint a = vertices[i], b = vertices[(i + 1) % n];
    // A horizontal edge has no single crossing with a sample line, and its slope would divide by
    // zero.
    if (a.Y == b.Y) continue;
    if (a.Y > b.Y) std::swap(a, b);
    const double perUnit = (double(b.X) - a.X) / (double(b.Y) - a.Y);
    // The edge is extended to the centre of row 0, so a crossing is one multiplication and one
    // addition. From (0, 0) to (2, 4) in whole units, XAtRow0 is 0.25 and XPerRow 0.5, so row 3
    // crosses at 1.75.
    edges.push_back(
        {firstRowAtOrBelow(a.Y), firstRowAtOrBelow(b.Y), a.X + (FixedOne * 0.5 - a.Y) * perUnit, perUnit * FixedOne});
  }
  // The caller's spans may already hold entries; only those added from here on count towards the
  // bounds.
  const std::size_t first = spans.size();
  std::vector<double> xs;
  for (std::int32_t y = clip.Top; y < clip.Bottom; ++y) {
    xs.clear();
    for (const TEdge& e : edges)
      if (e.FirstRow <= y && y < e.EndRow) xs.push_back(e.XAtRow0 + y * e.XPerRow);
    std::sort(xs.begin(), xs.end());
    // Inside lies between crossings 0 and 1, then 2 and 3. Crossings at 3.2 and 5.5 pixels give
    // columns 3 and 5, so pixels 3 and 4 are covered; a pair with no pixel centre between them
    // adds nothing.
    for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
      const std::int32_t x0 = column(xs[i]), x1 = column(xs[i + 1]);
      if (x1 > x0) spans.push_back({y, x0, x1});
    }
  }
  return SpansBounds(std::span<const TSpan>(spans).subspan(first));
}

void PaintThroughMask(TBitmap32& dst, const TBitmap32& mask, const TTexture& source, const TRect& area) {
  // Only dst limits the area, so the mask must cover the same pixels.
  const TRect r = Intersect(area, dst.BoundsRect());
  for (std::int32_t y = r.Top; y < r.Bottom; ++y)
    for (std::int32_t x = r.Left; x < r.Right; ++x) {
      // Starting from dst's colour means an empty texture changes the alpha alone.
      TColor32 colour = dst.Pixel(x, y);
      if (source.IsColor)
        colour = source.Color;
      else if (!source.Bitmap.Empty())
        colour = source.Bitmap.Pixel(x % source.Bitmap.Width(), y % source.Bitmap.Height());
      // The source's own alpha is dropped; the mask alone decides it.
      dst.Pixel(x, y) = (colour & 0x00FFFFFFu) | (TColor32(Intensity(mask.Pixel(x, y))) << 24);
    }
}

TRect DrawFigure(TBitmap32& dst, TRect box, bool isEllipse, std::int32_t penWidth, std::uint8_t style,
                 const TTexture& primary, const TTexture& secondary) {
  // The copy must precede the clear, since the old colours are put back later inside the figure's
  // reach.
  const TBitmap32 before = dst;
  dst.Clear(clTransparent32);
  if (box.Left == box.Right || box.Top == box.Bottom) return {};
  box = {std::min(box.Left, box.Right), std::min(box.Top, box.Bottom), std::max(box.Left, box.Right),
         std::max(box.Top, box.Bottom)};
  const TTexture* border = &primary;
  const TTexture* fill = &secondary;
  const std::int64_t twice = 2 * std::int64_t(penWidth);
  // A 10 wide box with pen 5 has no room for an inside (10 >= 10) and becomes a solid shape in the
  // border's texture; pen 4 gives 8 and stays a ring. Doubling in 64 bits keeps a huge pen from
  // overflowing.
  if ((style == 1 || style == 2) && (twice >= std::int64_t(box.Width()) || twice >= std::int64_t(box.Height()))) {
    style = 0;
    std::swap(border, fill);
  }
  auto clamp = [](std::int64_t v) { return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); };
  // Style 5 skips the thickness rule, so the inner rectangle can come out inverted.
  const TRect inner{clamp(std::int64_t(box.Left) + penWidth), clamp(std::int64_t(box.Top) + penWidth),
                    clamp(std::int64_t(box.Right) - penWidth), clamp(std::int64_t(box.Bottom) - penWidth)};
  // An ellipse's soft edge may reach one pixel beyond its box.
  const std::int32_t m = isEllipse ? 1 : 0;
  const TRect area = Intersect({box.Left - m, box.Top - m, box.Right + m, box.Bottom + m}, dst.BoundsRect());
  for (std::int32_t y = area.Top; y < area.Bottom; ++y)  // an empty texture keeps dst's colours
    for (std::int32_t x = area.Left; x < area.Right; ++x) dst.Pixel(x, y) = before.Pixel(x, y);
  auto shape = [&](TBitmap32& mask, const TRect& r, TColor32 colour) {
    if (isEllipse) return DrawEllipse(mask, ToFixedRect(r), colour);
    mask.FillRect(r, colour);
    return Intersect(r, mask.BoundsRect());
  };
  TBitmap32 mask(dst.Width(), dst.Height(), clBlack32);
  const TRect touched = shape(mask, box, clWhite32);
  // Style 2 gets no hole: its border is painted solid and the fill is blended over it below.
  if (style != 0 && style != 2) shape(mask, inner, clBlack32);
  PaintThroughMask(dst, mask, style == 0 ? *fill : *border, area);
  if (style != 2) return touched;
  TBitmap32 innerMask(dst.Width(), dst.Height(), clBlack32), layer(dst.Width(), dst.Height(), clTransparent32);
  const TRect fillArea = Intersect(shape(innerMask, inner, clWhite32), area);
  PaintThroughMask(layer, innerMask, *fill, fillArea);
  for (std::int32_t y = fillArea.Top; y < fillArea.Bottom; ++y)
    for (std::int32_t x = fillArea.Left; x < fillArea.Right; ++x) {
      TColor32& d = dst.Pixel(x, y);
      const TColor32 l = layer.Pixel(x, y);
      // The layer's alpha is the inner coverage, so it weighs the fill against the border, while
      // dst keeps the alpha of the outer shape.
      d = (LerpColor(d, l, AlphaComponent(l)) & 0x00FFFFFFu) | (d & 0xFF000000u);
    }
  return touched;
}

namespace {

void BlendPenAt(TBitmap32& mask, const TBitmap32& pen, std::int32_t left, std::int32_t top, std::uint32_t g) {
  for (std::int32_t py = 0; py < pen.Height(); ++py)
    for (std::int32_t px = 0; px < pen.Width(); ++px) {
      const std::int32_t x = left + px, y = top + py;
      const TColor32 c = pen.Pixel(px, py);
      // The stamp's weight g scales the pen pixel's own alpha; with g at 255 the pen's alpha
      // applies unchanged.
      const std::uint32_t w = Div255(g * AlphaComponent(c));
      if (w == 0 || !mask.Contains(x, y)) continue;
      TColor32& m = mask.Pixel(x, y);
      m = (BlendPixel(m, c, w) & 0x00FFFFFFu) | (m & 0xFF000000u);
    }
}

}  // namespace

void SweepSegment(TBitmap32& mask, const TBitmap32& pen, TPoint a, TPoint b) {
  // The differences are taken in 64 bits because two distant coordinates can differ by more than
  // 32 bits hold.
  const std::int64_t dx = std::int64_t(b.X) - a.X, dy = std::int64_t(b.Y) - a.Y;
  const std::int64_t adx = std::llabs(dx), ady = std::llabs(dy), steps = std::max(adx, ady);
  const std::int32_t ox = pen.Width() / 2, oy = pen.Height() / 2;
  const std::int64_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  // A segment of no length is one full stamp; going on would divide by zero.
  if (steps == 0) {
    BlendPenAt(mask, pen, a.X - ox, a.Y - oy, 255);
    return;
  }
  for (std::int64_t i = 0; i <= steps; ++i) {
    // Exact position along the minor axis: whole part q, remainder r of steps.
    const std::int64_t num = i * (adx >= ady ? ady : adx), q = num / steps, r = num % steps;
    // From (0, 0) to (4, 2), step 1 has num = 2, q = 0 and r = 2, so the pen is stamped on rows 0
    // and 1 with equal shares. Step 2 has r = 0 and lies exactly on row 1.
    std::int64_t nx, ny, fx, fy;
    if (adx >= ady) {
      nx = fx = a.X + sx * i;
      ny = a.Y + sy * q;
      fy = ny + sy;
    } else {
      ny = fy = a.Y + sy * i;
      nx = a.X + sx * q;
      fx = nx + sx;
    }
    BlendPenAt(mask, pen, std::int32_t(nx) - ox, std::int32_t(ny) - oy, SweepWeight(steps - r, steps));
    BlendPenAt(mask, pen, std::int32_t(fx) - ox, std::int32_t(fy) - oy, SweepWeight(r, steps));
  }
}

void SweepSegmentLineByLine(TBitmap32& mask, const TBitmap32& pen, TPoint a, TPoint b) {
  const std::int32_t ox = pen.Width() / 2, oy = pen.Height() / 2;
  // The loop order is part of the result: overlapping lines blend over each other, and another
  // order can round differently.
  for (std::int32_t px = 0; px < pen.Width(); ++px)
    for (std::int32_t py = 0; py < pen.Height(); ++py) {
      const TColor32 c = pen.Pixel(px, py);
      if (AlphaComponent(c) != 0) SweepLine(mask, a.X + px - ox, a.Y + py - oy, b.X + px - ox, b.Y + py - oy, c);
    }
}

void StretchLinear(TBitmap32& dst, const TRect& target, const TBitmap32& src) {
  if (src.Empty() || target.IsEmpty()) return;
  const TResampleAxis cx = LinearAxis(src.Width(), target.Width(), 0, target.Width());
  const TResampleAxis cy = LinearAxis(src.Height(), target.Height(), 0, target.Height());
  for (std::int32_t ty = 0; ty < target.Height(); ++ty)
    for (std::int32_t tx = 0; tx < target.Width(); ++tx) {
      const std::int32_t x = target.Left + tx, y = target.Top + ty;
      if (!dst.Contains(x, y)) continue;
      TColor32 out = 0;
      // Each of the four bytes, alpha included, is filtered on its own.
      for (int shift = 0; shift < 32; shift += 8) {
        std::uint32_t sum = 0;
        for (std::int32_t i = 0; i < cx.Count[std::size_t(tx)]; ++i) {
          const std::int32_t sxi = cx.First[std::size_t(tx)] + i;
          std::uint32_t columnSum = 0;
          for (std::int32_t j = 0; j < cy.Count[std::size_t(ty)]; ++j)
            columnSum += cy.Weights[std::size_t(cy.Offset[std::size_t(ty)] + j)] *
                         ((src.Pixel(sxi, cy.First[std::size_t(ty)] + j) >> shift) & 0xFF);
          // Adding 128 before the shift rounds to nearest: weights 128 and 128 on 10 and 13 sum to
          // 2944, and 3072 >> 8 is 12. Rounding each column first makes the order of the axes
          // matter.
          sum += cx.Weights[std::size_t(cx.Offset[std::size_t(tx)] + i)] * ((columnSum + 128) >> 8);
        }
        out |= ((sum + 128) >> 8) << shift;
      }
      dst.Pixel(x, y) = out;
    }
}

void DrawBitmap(TBitmap32& dst, const TRect& location, const TBitmap32& src) {
  for (std::int32_t y = 0; y < src.Height(); ++y)
    for (std::int32_t x = 0; x < src.Width(); ++x) {
      // Only the left and top of location are used; src is never scaled to it.
      const std::int32_t dx = location.Left + x, dy = location.Top + y;
      if (!dst.Contains(dx, dy)) continue;
      const TColor32 s = src.Pixel(x, y);
      TColor32& d = dst.Pixel(dx, dy);
      if (src.DrawMode == TDrawMode::dmOpaque) {
        d = s;
        continue;
      }
      const std::uint32_t w = Div255(AlphaComponent(s) * src.MasterAlpha);
      // The source covers part of what dst leaves open: alpha 100 with w = 51 becomes 100 + 155 *
      // 51 / 255 = 131.
      const std::uint32_t a = AlphaComponent(d) + Div255((255u - AlphaComponent(d)) * w);
      d = (BlendPixel(d, s, w) & 0x00FFFFFFu) | (a << 24);
    }
}

}  // namespace reference
