#include "engine/DouglasPeuckers.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {

double SquaredDistance(TPoint p, double x, double y) {
  const double ex = p.X - x, ey = p.Y - y;
  return ex * ex + ey * ey;
}

// The point of (j, k) farthest from the chord, the lower index on ties; -1 when none
// lies farther than the tolerance.
std::int32_t FarthestPoint(std::span<const TPoint> points, std::int32_t j, std::int32_t k, double tolerance2) {
  const TPoint a = points[std::size_t(j)], b = points[std::size_t(k)];
  const std::int64_t ux = std::int64_t(b.X) - a.X, uy = std::int64_t(b.Y) - a.Y;
  const auto cu = static_cast<double>(ux * ux + uy * uy);
  double best = 0;
  std::int32_t index = 0;
  for (std::int32_t i = j + 1; i < k; ++i) {
    const TPoint p = points[std::size_t(i)];
    const std::int64_t wx = std::int64_t(p.X) - a.X, wy = std::int64_t(p.Y) - a.Y;
    const auto cw = static_cast<double>(wx * ux + wy * uy);
    double d;
    if (cw <= 0) {
      d = SquaredDistance(p, a.X, a.Y);
    } else if (cw > cu) {
      d = SquaredDistance(p, b.X, b.Y);
    } else {
      const double t = cw / cu;
      // Foot point rounded to whole pixels, halves to even (the default rounding mode).
      d = SquaredDistance(p, std::nearbyint(a.X + t * static_cast<double>(ux)),
                          std::nearbyint(a.Y + t * static_cast<double>(uy)));
    }
    if (d > best) {
      best = d;
      index = i;
    }
  }
  return best > tolerance2 ? index : -1;
}

}  // namespace

std::int32_t SimplifyPolyline(std::span<TPoint> points, double tolerance) {
  const auto n = static_cast<std::int32_t>(points.size());
  if (n < 2) return n;
  std::vector<bool> keep(std::size_t(n), false);
  keep.front() = keep.back() = true;
  const double tolerance2 = tolerance * tolerance;
  // An explicit stack in place of the recursion, whose depth can reach n: ranges are
  // taken in the recursion's order, the left part before the right one.
  std::vector<std::pair<std::int32_t, std::int32_t>> stack{{0, n - 1}};
  while (!stack.empty()) {
    const auto [j, k] = stack.back();
    stack.pop_back();
    if (k <= j + 1) continue;
    const std::int32_t index = FarthestPoint(points, j, k, tolerance2);
    if (index < 0) continue;
    keep[std::size_t(index)] = true;
    stack.emplace_back(index, k);
    stack.emplace_back(j, index);
  }
  std::int32_t kept = 0;
  for (std::int32_t i = 0; i < n; ++i)
    if (keep[std::size_t(i)]) points[std::size_t(kept++)] = points[std::size_t(i)];
  return kept;
}
