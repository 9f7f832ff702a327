#pragma once
#include <cstdint>
#include <span>

#include "engine/Geometry.h"

// Douglas-Peucker reduction of a stroke. Keeps both end points and every point farther
// than tolerance from the chord of its stretch (distances to the chord's foot point
// rounded to whole pixels, halves to even), moves the kept points in order to the
// front of points and returns their number. Needs at least two points (fewer: returns
// their number unchanged).
std::int32_t SimplifyPolyline(std::span<TPoint> points, double tolerance);
