#include "engine/DouglasPeuckers.h"

std::int32_t SimplifyPolyline(std::span<TPoint> points, double tolerance) {
  return static_cast<std::int32_t>(points.size());  // stub
}
