#include "engine/Polygon.h"

#include <algorithm>
#include <cmath>

#include "engine/Blend.h"

namespace {

constexpr double kOne = FixedOne;
constexpr double kHalf = FixedOne * 0.5;

struct TEdge {
  std::int32_t YStart;  // first row whose sample line (y + 0.5) the edge crosses
  std::int32_t YEnd;    // first row past the edge
  double XAtRow0;       // x (fixed units) where the edge's line meets row 0's sample line
  double XPerRow;
};

// First row whose sample line lies at or below v.
std::int64_t FirstRowAtOrBelow(std::int64_t v) {
  const std::int64_t n = v - FixedOne / 2;
  return n >= 0 ? (n + FixedOne - 1) / FixedOne : -((-n) / FixedOne);
}

std::int32_t ClampToInt(double v, std::int32_t lo, std::int32_t hi) {
  if (!(v > lo)) return lo;  // also NaN
  if (v > hi) return hi;
  return static_cast<std::int32_t>(v);
}

// Work buffers reused by every call: drawing happens on one thread and is not re-entrant.
std::vector<TEdge>& EdgeBuffer() {
  static std::vector<TEdge> edges;
  return edges;
}
std::vector<TSpan>& SpanBuffer() {
  static std::vector<TSpan> spans;
  return spans;
}

class TBoundsTracker {
 public:
  void Add(std::int32_t x, std::int32_t y) {
    left_ = std::min(left_, x);
    right_ = std::max(right_, x + 1);
    top_ = std::min(top_, y);
    bottom_ = std::max(bottom_, y + 1);
  }
  TRect Rect() const { return left_ < right_ ? TRect{left_, top_, right_, bottom_} : TRect{}; }

 private:
  std::int32_t left_ = INT32_MAX, top_ = INT32_MAX, right_ = INT32_MIN, bottom_ = INT32_MIN;
};

// One antialiased segment, stepping along its major axis: every column (or row) whose
// centre lies in [start, end) of the segment gets the two pixels nearest the line,
// weighted by distance. Half-open, so joined segments do not blend a pixel twice.
// plot(x, y, w) blends the line's weight w (1..255) into pixel (x, y) of a picture of
// width x height.
template <bool XMajor, class Plot>
void DrawSegmentAA(std::int32_t width, std::int32_t height, double ax, double ay, double bx, double by,
                   std::uint32_t alpha, Plot& plot, TBoundsTracker& bounds) {
  if (!XMajor) {
    std::swap(ax, ay);
    std::swap(bx, by);
  }
  // (major, minor) coordinates from here on.
  const std::int32_t majorSize = XMajor ? width : height;
  const std::int32_t minorSize = XMajor ? height : width;
  const double lo = std::min(ax, bx), hi = std::max(ax, bx);
  if (std::max(ay, by) < -1.0 || std::min(ay, by) > minorSize + 1.0) return;
  const std::int32_t first = ClampToInt(std::ceil(lo - 0.5), 0, majorSize);
  const std::int32_t last = ClampToInt(std::ceil(hi - 0.5), 0, majorSize);
  const double slope = (by - ay) / (bx - ax);
  std::int32_t lowest = INT32_MAX, highest = INT32_MIN;
  for (std::int32_t m = first; m < last; ++m) {
    const double p = ay + (m + 0.5 - ax) * slope - 0.5;
    std::int32_t i = static_cast<std::int32_t>(p);  // floor, without a library call
    if (p < i) --i;
    std::uint32_t w1 = static_cast<std::uint32_t>((p - i) * 255.0 + 0.5);
    std::uint32_t w0 = 255 - w1;
    if (alpha != 255) {
      w0 = Div255(w0 * alpha);
      w1 = Div255(w1 * alpha);
    }
    if (i >= 0 && i < minorSize && w0 != 0) {
      if (XMajor)
        plot(m, i, w0);
      else
        plot(i, m, w0);
      lowest = std::min(lowest, i);
      highest = std::max(highest, i);
    }
    if (i + 1 >= 0 && i + 1 < minorSize && w1 != 0) {
      if (XMajor)
        plot(m, i + 1, w1);
      else
        plot(i + 1, m, w1);
      lowest = std::min(lowest, i + 1);
      highest = std::max(highest, i + 1);
    }
  }
  if (lowest > highest) return;
  if (XMajor) {
    bounds.Add(first, lowest);
    bounds.Add(last - 1, highest);
  } else {
    bounds.Add(lowest, first);
    bounds.Add(highest, last - 1);
  }
}

}  // namespace

TRect ScanPolygonEvenOdd(std::span<const TFixedPoint> vertices, const TRect& clip, std::vector<TSpan>& spans) {
  const std::size_t n = vertices.size();
  if (n < 3 || clip.IsEmpty()) return {};
  std::vector<TEdge>& edges = EdgeBuffer();
  edges.clear();
  for (std::size_t i = 0; i < n; ++i) {
    TFixedPoint a = vertices[i], b = vertices[(i + 1) % n];
    if (a.Y == b.Y) continue;
    if (a.Y > b.Y) std::swap(a, b);
    const std::int64_t y0 = std::max<std::int64_t>(FirstRowAtOrBelow(a.Y), clip.Top);
    const std::int64_t y1 = std::min<std::int64_t>(FirstRowAtOrBelow(b.Y), clip.Bottom);
    if (y0 >= y1) continue;
    const double perUnit = (double(b.X) - a.X) / (double(b.Y) - a.Y);
    edges.push_back({std::int32_t(y0), std::int32_t(y1), a.X + (kHalf - a.Y) * perUnit, perUnit * kOne});
  }
  if (edges.empty()) return {};
  std::sort(edges.begin(), edges.end(), [](const TEdge& l, const TEdge& r) { return l.YStart < r.YStart; });

  const std::size_t firstSpan = spans.size();
  static std::vector<const TEdge*> active;
  static std::vector<double> xs;
  active.clear();
  std::size_t next = 0;
  std::int32_t yEnd = 0;
  for (const TEdge& e : edges) yEnd = std::max(yEnd, e.YEnd);
  for (std::int32_t y = edges.front().YStart; y < yEnd; ++y) {
    while (next < edges.size() && edges[next].YStart <= y) active.push_back(&edges[next++]);
    std::erase_if(active, [y](const TEdge* e) { return e->YEnd <= y; });
    if (active.empty()) {
      if (next < edges.size()) y = edges[next].YStart - 1;
      continue;
    }
    xs.clear();
    for (const TEdge* e : active) xs.push_back(e->XAtRow0 + y * e->XPerRow);
    // A row crosses a handful of edges: sorted in place, without a call per row (a
    // sort taking doubles realigns its frame on every call in the 32-bit build).
    for (std::size_t i = 1; i < xs.size(); ++i)
      for (std::size_t j = i; j > 0 && xs[j] < xs[j - 1]; --j) std::swap(xs[j], xs[j - 1]);
    for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
      const std::int32_t x0 = ClampToInt(std::ceil((xs[i] - kHalf) / kOne), clip.Left, clip.Right);
      const std::int32_t x1 = ClampToInt(std::ceil((xs[i + 1] - kHalf) / kOne), clip.Left, clip.Right);
      if (x1 > x0) spans.push_back({y, x0, x1});
    }
  }
  return SpansBounds(std::span<const TSpan>(spans).subspan(firstSpan));
}

TRect FillPolygonEvenOdd(TBitmap32& bitmap, std::span<const TFixedPoint> vertices, TColor32 color) {
  std::vector<TSpan>& spans = SpanBuffer();
  spans.clear();
  ScanPolygonEvenOdd(vertices, bitmap.BoundsRect(), spans);
  return FillSpans(bitmap, spans, color);
}

namespace {

template <class Plot>
TRect TraceOutlineAA(std::span<const TFixedPoint> vertices, std::int32_t width, std::int32_t height,
                     std::uint32_t alpha, Plot plot) {
  TBoundsTracker bounds;
  const std::size_t n = vertices.size();
  if (n < 2 || alpha == 0 || width <= 0 || height <= 0) return {};
  for (std::size_t i = 0; i < n; ++i) {
    const TFixedPoint a = vertices[i], b = vertices[(i + 1) % n];
    const double ax = a.X / kOne, ay = a.Y / kOne, bx = b.X / kOne, by = b.Y / kOne;
    if (std::abs(bx - ax) >= std::abs(by - ay)) {
      if (a.X != b.X) DrawSegmentAA<true>(width, height, ax, ay, bx, by, alpha, plot, bounds);
    } else {
      DrawSegmentAA<false>(width, height, ax, ay, bx, by, alpha, plot, bounds);
    }
  }
  return bounds.Rect();
}

}  // namespace

TRect DrawPolygonOutlineAA(TBitmap32& bitmap, std::span<const TFixedPoint> vertices, TColor32 color) {
  auto plot = [&](std::int32_t x, std::int32_t y, std::uint32_t w) {
    TColor32& px = bitmap.Pixel(x, y);
    px = LerpColor(px, color, w);
  };
  return TraceOutlineAA(vertices, bitmap.Width(), bitmap.Height(), AlphaComponent(color), plot);
}

TRect TracePolygonOutlineAA(std::span<const TFixedPoint> vertices, std::int32_t width, std::int32_t height,
                            std::vector<TRimDot>& dots) {
  auto plot = [&](std::int32_t x, std::int32_t y, std::uint32_t w) { dots.push_back({x, y, std::uint8_t(w)}); };
  return TraceOutlineAA(vertices, width, height, 255, plot);
}
