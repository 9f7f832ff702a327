#pragma once
// The antialiased outline of a closed polygon as the pixels it passes, each with its share
// of the line: the one tracer behind DrawPolygonOutlineAA and the figures painted from their
// shapes, so both blend the same pixels by the same shares in the same order.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

#include "engine/Bezier.h"
#include "engine/Blend.h"
#include "engine/Geometry.h"

namespace outline {

constexpr double kOne = FixedOne;

inline std::int32_t ClampToInt(double v, std::int32_t lo, std::int32_t hi) {
  if (!(v > lo)) return lo;  // also NaN
  if (v > hi) return hi;
  return static_cast<std::int32_t>(v);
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
void Segment(std::int32_t width, std::int32_t height, double ax, double ay, double bx, double by, std::uint32_t alpha,
             Plot& plot, TBoundsTracker& bounds) {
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

// plot(x, y, w) for every pixel the closed outline passes on a picture of width x height,
// w its share (1..255) of a line of alpha, in the order the outline is drawn (a pixel may
// come more than once). Returns the rectangle of those pixels.
template <class Plot>
TRect Trace(std::span<const TFixedPoint> vertices, std::int32_t width, std::int32_t height, std::uint32_t alpha,
            Plot plot) {
  TBoundsTracker bounds;
  const std::size_t n = vertices.size();
  if (n < 2 || alpha == 0 || width <= 0 || height <= 0) return {};
  for (std::size_t i = 0; i < n; ++i) {
    const TFixedPoint a = vertices[i], b = vertices[(i + 1) % n];
    const double ax = a.X / kOne, ay = a.Y / kOne, bx = b.X / kOne, by = b.Y / kOne;
    if (std::abs(bx - ax) >= std::abs(by - ay)) {
      if (a.X != b.X) Segment<true>(width, height, ax, ay, bx, by, alpha, plot, bounds);
    } else {
      Segment<false>(width, height, ax, ay, bx, by, alpha, plot, bounds);
    }
  }
  return bounds.Rect();
}

}  // namespace outline
