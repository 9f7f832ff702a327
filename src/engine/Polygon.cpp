#include "engine/Polygon.h"

#include <algorithm>
#include <cmath>

#include "engine/Blend.h"
#include "engine/OutlineAA.h"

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

// Work buffers reused by every call: drawing happens on one thread and is not re-entrant.
std::vector<TEdge>& EdgeBuffer() {
  static std::vector<TEdge> edges;
  return edges;
}
std::vector<TSpan>& SpanBuffer() {
  static std::vector<TSpan> spans;
  return spans;
}

}  // namespace

TRect ScanPolygonEvenOdd(std::span<const TFixedPoint> vertices, const TRect& clip, std::vector<TSpan>& spans) {
  const std::size_t n = vertices.size();
  if (n < 3 || clip.IsEmpty()) return {};
  std::vector<TEdge>& edges = EdgeBuffer();
  edges.clear();
  std::int32_t yBegin = INT32_MAX, yEnd = INT32_MIN;
  for (std::size_t i = 0; i < n; ++i) {
    TFixedPoint a = vertices[i], b = vertices[(i + 1) % n];
    if (a.Y == b.Y) continue;
    if (a.Y > b.Y) std::swap(a, b);
    const std::int64_t y0 = std::max<std::int64_t>(FirstRowAtOrBelow(a.Y), clip.Top);
    const std::int64_t y1 = std::min<std::int64_t>(FirstRowAtOrBelow(b.Y), clip.Bottom);
    if (y0 >= y1) continue;
    const double perUnit = (double(b.X) - a.X) / (double(b.Y) - a.Y);
    edges.push_back({std::int32_t(y0), std::int32_t(y1), a.X + (kHalf - a.Y) * perUnit, perUnit * kOne});
    yBegin = std::min(yBegin, std::int32_t(y0));
    yEnd = std::max(yEnd, std::int32_t(y1));
  }
  if (edges.empty()) return {};
  // The edges by their first row, counted into place (rows lie within clip, and the order
  // of the edges that start on one row does not matter: a row's crossings are sorted).
  static std::vector<std::uint32_t> firstOfRow;
  static std::vector<TEdge> byRow;
  firstOfRow.assign(std::size_t(yEnd - yBegin) + 1, 0);
  for (const TEdge& e : edges) ++firstOfRow[std::size_t(e.YStart - yBegin) + 1];
  for (std::size_t r = 1; r < firstOfRow.size(); ++r) firstOfRow[r] += firstOfRow[r - 1];
  byRow.resize(edges.size());
  for (const TEdge& e : edges) byRow[firstOfRow[std::size_t(e.YStart - yBegin)]++] = e;

  const std::size_t firstSpan = spans.size();
  static std::vector<const TEdge*> active;
  static std::vector<double> xs;
  active.clear();
  std::size_t next = 0;
  std::int32_t firstEnd = INT32_MAX;  // the first row past an active edge
  for (std::int32_t y = yBegin; y < yEnd; ++y) {
    bool changed = false;
    for (; next < byRow.size() && byRow[next].YStart <= y; ++next, changed = true) {
      active.push_back(&byRow[next]);
      firstEnd = std::min(firstEnd, byRow[next].YEnd);
    }
    if (firstEnd <= y) {
      std::erase_if(active, [y](const TEdge* e) { return e->YEnd <= y; });
      firstEnd = INT32_MAX;
      for (const TEdge* e : active) firstEnd = std::min(firstEnd, e->YEnd);
      changed = true;
    }
    if (active.empty()) {
      if (next < byRow.size()) y = byRow[next].YStart - 1;
      continue;
    }
    if (changed) xs.resize(active.size());
    double* x = xs.data();
    const std::size_t count = active.size();
    for (std::size_t i = 0; i < count; ++i) x[i] = active[i]->XAtRow0 + y * active[i]->XPerRow;
    // A row crosses a handful of edges: sorted in place, without a call per row (a
    // sort taking doubles realigns its frame on every call in the 32-bit build). Two, a
    // convex shape's, without a branch: which edge comes first is as likely as not.
    if (count == 2) {
      const bool swapped = x[1] < x[0];
      const double left = swapped ? x[1] : x[0], right = swapped ? x[0] : x[1];
      x[0] = left;
      x[1] = right;
    } else {
      for (std::size_t i = 1; i < count; ++i)
        for (std::size_t j = i; j > 0 && x[j] < x[j - 1]; --j) std::swap(x[j], x[j - 1]);
    }
    for (std::size_t i = 0; i + 1 < count; i += 2) {
      const std::int32_t x0 = outline::ClampToInt(std::ceil((x[i] - kHalf) / kOne), clip.Left, clip.Right);
      const std::int32_t x1 = outline::ClampToInt(std::ceil((x[i + 1] - kHalf) / kOne), clip.Left, clip.Right);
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

TRect DrawPolygonOutlineAA(TBitmap32& bitmap, std::span<const TFixedPoint> vertices, TColor32 color) {
  auto plot = [&](std::int32_t x, std::int32_t y, std::uint32_t w) {
    TColor32& px = bitmap.Pixel(x, y);
    px = LerpColor(px, color, w);
  };
  return outline::Trace(vertices, bitmap.Width(), bitmap.Height(), AlphaComponent(color), plot);
}
