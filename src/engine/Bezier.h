#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "engine/Bitmap32.h"

// 16.16 fixed point: pixel coordinate v is v * 65536.
using TFixed = std::int32_t;
constexpr TFixed FixedOne = 65536;

struct TFixedPoint {
  TFixed X = 0;
  TFixed Y = 0;
  friend bool operator==(const TFixedPoint&, const TFixedPoint&) = default;
};

struct TFixedRect {
  TFixed Left = 0;
  TFixed Top = 0;
  TFixed Right = 0;
  TFixed Bottom = 0;
  friend bool operator==(const TFixedRect&, const TFixedRect&) = default;
};

// Pixel coordinates as fixed point. Values are clamped to +-32767 pixels first, the
// most 16.16 can hold; such boxes lie far outside any picture.
TFixed ToFixed(std::int32_t pixels);
TFixedRect ToFixedRect(const TRect& r);

// Flattened pieces are split until their control polygon is at most this long.
constexpr TFixed BezierTolerance = 8 * FixedOne;
// Offset of an ellipse's inner control points from the box's mid-lines, as a
// fraction of the box's width or height.
constexpr double EllipseKappa = 0.26521648984;

// Where p lies against r, tested in this order: 1 right of it, 3 below, 0 left,
// 2 above, 4 inside (edges included).
int PointZone(TFixedPoint p, const TFixedRect& r);

// The 13 points of the four cubic segments (left, top, right, bottom, back to left)
// of the ellipse inscribed in box.
std::array<TFixedPoint, 13> EllipseControlPoints(const TFixedRect& box);

// Flattens a chain of cubic segments (P0, then control, control, end per segment) into
// the shared flattening buffer: P0, then one (control, control, end) triple per piece.
// Pieces whose four points all lie beyond the same edge of clip are kept unsplit;
// culling is off when clip is all zeros. The result stays valid until the next call.
std::span<const TFixedPoint> FlattenBezier(std::span<const TFixedPoint> points, TFixed tolerance,
                                           const TFixedRect& clip);
// Splits one segment into the buffer (as a step of FlattenBezier; exposed for tests).
void SubdivideBezier(TFixedPoint p0, TFixedPoint p1, TFixedPoint p2, TFixedPoint p3);
// Entries the flattening buffer has room for (grows in steps of 512, never shrinks).
std::size_t FlatteningBufferCapacity();

// The polygon DrawBezierShape draws for the chain on a bitmap of bounds: empty when it
// draws nothing. Valid until the next call.
std::span<const TFixedPoint> BezierShapePolygon(std::span<const TFixedPoint> points, const TRect& bounds);
// Draws the closed shape of a Bezier chain filled (even-odd, unantialiased) and with an
// antialiased outline, blending colour into bitmap. Chains whose length is not 1 + 3k
// (k >= 1), and shapes lying wholly beyond one edge of the bitmap, draw nothing.
// Returns the rectangle of bitmap touched.
TRect DrawBezierShape(TBitmap32& bitmap, std::span<const TFixedPoint> points, TColor32 color);
// The filled ellipse inscribed in box, with an antialiased edge.
TRect DrawEllipse(TBitmap32& bitmap, const TFixedRect& box, TColor32 color);
