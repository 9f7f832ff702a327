/*
 * Flattens cubic Bezier curves into short pieces and draws filled shapes from them. DrawEllipse
 * makes control points; DrawBezierShape turns such points into a polygon through
 * BezierShapePolygon and FlattenBezier, then fills and outlines it. One static buffer carries the
 * points, the clip and the tolerance through the recursion. The spans returned by the flattening
 * functions look into static storage, so each must be used up before the next such call, and calls
 * must not overlap.
 */
#include "engine/Bezier.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/Polygon.h"

namespace {

constexpr std::size_t kBufferStep = 512;

// The flattening buffer, shared by every flattening and reused between calls.
struct TFlatteningBuffer {
  std::vector<TFixedPoint> Points = std::vector<TFixedPoint>(kBufferStep);
  std::size_t Count = 0;
  bool Cull = false;
  TFixedRect Clip;
  TFixed Tolerance = BezierTolerance;

  // Adds one piece, two control points and an end point, without a bounds check; the caller must
  // have made room.
  void Append(TFixedPoint a, TFixedPoint b, TFixedPoint c) {
    Points[Count] = a;
    Points[Count + 1] = b;
    Points[Count + 2] = c;
    Count += 3;
  }
};

TFlatteningBuffer& Buffer() {
  static TFlatteningBuffer buffer;
  return buffer;
}

// Halving truncates toward zero; the sum is taken wide so coordinates near the ends of
// the range cannot overflow.
TFixed Mid(TFixed a, TFixed b) {
  return static_cast<TFixed>((std::int64_t(a) + b) / 2);
}
TFixedPoint Mid(TFixedPoint a, TFixedPoint b) {
  return {Mid(a.X, b.X), Mid(a.Y, b.Y)};
}

std::int64_t Manhattan(TFixedPoint a, TFixedPoint b) {
  return std::llabs(std::int64_t(b.X) - a.X) + std::llabs(std::int64_t(b.Y) - a.Y);
}
std::int64_t ControlPolygonLength(TFixedPoint p0, TFixedPoint p1, TFixedPoint p2, TFixedPoint p3) {
  return Manhattan(p0, p1) + Manhattan(p1, p2) + Manhattan(p2, p3);
}

}  // namespace

TFixed ToFixed(std::int32_t pixels) {
  // Clamped before scaling, so that large pixel values cannot overflow the product.
  return std::clamp(pixels, -32767, 32767) * FixedOne;
}

TFixedRect ToFixedRect(const TRect& r) {
  return {ToFixed(r.Left), ToFixed(r.Top), ToFixed(r.Right), ToFixed(r.Bottom)};
}

// Tells which edge a point lies beyond, or 4 when it is inside or on an edge. The test order
// decides the corners: a point both right of and below the rectangle is 1, not 3. Points sharing a
// zone other than 4 all lie beyond the same edge.
int PointZone(TFixedPoint p, const TFixedRect& r) {
  if (p.X > r.Right) return 1;
  if (p.Y > r.Bottom) return 3;
  if (p.X < r.Left) return 0;
  if (p.Y < r.Top) return 2;
  return 4;
}

std::array<TFixedPoint, 13> EllipseControlPoints(const TFixedRect& box) {
  const TFixed l = box.Left, t = box.Top, r = box.Right, b = box.Bottom;
  const TFixed cx = Mid(l, r), cy = Mid(t, b);
  // The factor is applied to the full width, not to half of it.
  const auto dx = static_cast<TFixed>((double(r) - l) * EllipseKappa);
  const auto dy = static_cast<TFixed>((double(b) - t) * EllipseKappa);
  return {{{l, cy},
           {l, cy - dy},
           {cx - dx, t},
           {cx, t},
           {cx + dx, t},
           {r, cy - dy},
           {r, cy},
           {r, cy + dy},
           {cx + dx, b},
           {cx, b},
           {cx - dx, b},
           {l, cy + dy},
           {l, cy}}};
}

// Appends the curve without p0, which has to be in the buffer already; Cull, Clip and Tolerance
// must be set first.
void SubdivideBezier(TFixedPoint p0, TFixedPoint p1, TFixedPoint p2, TFixedPoint p3) {
  TFlatteningBuffer& buf = Buffer();
  if (p0 == p1 && p2 == p3) return buf.Append(p1, p2, p3);
  if (buf.Cull) {
    const int zone = PointZone(p0, buf.Clip);
    // A curve stays within the hull of its four points, so when all lie beyond one edge none of it
    // is visible, and a single piece is enough to keep the outline connected.
    if (zone != 4 && PointZone(p1, buf.Clip) == zone && PointZone(p2, buf.Clip) == zone &&
        PointZone(p3, buf.Clip) == zone)
      return buf.Append(p1, p2, p3);
  }
  // Keeping the count below half the length leaves room for everything one split of
  // the recursion can append before it checks again.
  if (buf.Count + 4 >= buf.Points.size() / 2) {
    try {
      buf.Points.resize(buf.Points.size() + kBufferStep);
    } catch (const std::bad_alloc&) {
      return buf.Append(p1, p2, p3);  // coarser, but still drawn
    }
  }
  // Splits the curve at its middle: X values 0, 0, 8, 8 give q1 0, m 4, r2 8, q2 2, r1 6 and s 4,
  // the point both halves share.
  const TFixedPoint q1 = Mid(p0, p1), m = Mid(p1, p2), r2 = Mid(p2, p3);
  const TFixedPoint q2 = Mid(q1, m), r1 = Mid(m, r2);
  const TFixedPoint s = Mid(q2, r1);
  if (ControlPolygonLength(p0, q1, q2, s) > buf.Tolerance)
    SubdivideBezier(p0, q1, q2, s);
  else
    buf.Append(q1, q2, s);
  if (ControlPolygonLength(s, r1, r2, p3) > buf.Tolerance)
    SubdivideBezier(s, r1, r2, p3);
  else
    buf.Append(r1, r2, p3);
}

std::span<const TFixedPoint> FlattenBezier(std::span<const TFixedPoint> points, TFixed tolerance,
                                           const TFixedRect& clip) {
  TFlatteningBuffer& buf = Buffer();
  buf.Count = 0;
  if (points.empty()) return {};
  buf.Points[buf.Count++] = points[0];
  buf.Cull = !(clip == TFixedRect{});
  buf.Clip = clip;
  buf.Tolerance = tolerance;
  // Neighbouring curves share an end point, hence the step of 3; leftover points that make no full
  // curve are ignored.
  for (std::size_t i = 0; i + 3 < points.size(); i += 3)
    SubdivideBezier(points[i], points[i + 1], points[i + 2], points[i + 3]);
  return {buf.Points.data(), buf.Count};
}

std::size_t FlatteningBufferCapacity() {
  return Buffer().Points.size();
}

std::span<const TFixedPoint> BezierShapePolygon(std::span<const TFixedPoint> points, const TRect& bounds) {
  // Needs a start point plus three for each curve, such as 4, 7 or the 13 of an ellipse.
  if (points.size() <= 1 || (points.size() - 1) % 3 != 0) return {};
  const TFixedRect clip = ToFixedRect(bounds);
  const int zone = PointZone(points[0], clip);
  if (zone != 4 && std::all_of(points.begin(), points.end(), [&](TFixedPoint p) { return PointZone(p, clip) == zone; }))
    return {};
  const std::span<const TFixedPoint> flat = FlattenBezier(points, BezierTolerance, clip);
  // The polygon: the start point and the end point of every piece.
  static std::vector<TFixedPoint> vertices;
  vertices.clear();
  // flat holds the start point and then three points per piece, so indices 0, 3, 6 are points of
  // the outline and those between are controls.
  for (std::size_t i = 0; i < flat.size(); i += 3) vertices.push_back(flat[i]);
  return vertices;
}

TRect DrawBezierShape(TBitmap32& bitmap, std::span<const TFixedPoint> points, TColor32 color) {
  const std::span<const TFixedPoint> vertices = BezierShapePolygon(points, bitmap.BoundsRect());
  if (vertices.empty()) return {};
  const TRect filled = FillPolygonEvenOdd(bitmap, vertices, color);
  return Union(filled, DrawPolygonOutlineAA(bitmap, vertices, color));
}

TRect DrawEllipse(TBitmap32& bitmap, const TFixedRect& box, TColor32 color) {
  const auto points = EllipseControlPoints(box);
  return DrawBezierShape(bitmap, points, color);
}
