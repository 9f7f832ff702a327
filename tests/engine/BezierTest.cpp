/*
 * Checks the way from control points to pixels: an ellipse's box becomes a closed chain of
 * thirteen control points, the chain is flattened into short pieces, and the outline is filled on
 * a bitmap. Coordinates are fixed point, FixedOne units to a pixel. A whole chain is a start point
 * followed by three points per segment, so every third entry is a joint. The drawing tests put
 * white on black, which lets the blue channel stand for coverage.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Bezier.h"

namespace {

constexpr TFixed Px(double v) {
  return static_cast<TFixed>(v * FixedOne);
}
const TFixedRect kPicture{0, 0, Px(800), Px(600)};

// Zones overlap at the corners, so the order of the tests decides: (900, -5) is right and above
// and gives 1, (-5, 700) is left and below and gives 3. Points on the edge, such as (800, 600),
// count as inside.
TEST(Bezier, PointZoneTestsRightBelowLeftAboveInOrder) {
  struct Case {
    double x, y;
    int zone;
  } cases[] = {{900, 700, 1}, {900, -5, 1}, {-5, 700, 3},  {400, 700, 3}, {-5, -5, 0},
               {400, -5, 2},  {0, 0, 4},    {800, 600, 4}, {400, 300, 4}};
  for (const auto& c : cases) EXPECT_EQ(PointZone({Px(c.x), Px(c.y)}, kPicture), c.zone) << c.x << ", " << c.y;
}

TEST(Bezier, EllipseControlPointsOfTheWorkedBox) {
  const auto p = EllipseControlPoints({Px(10), Px(20), Px(110), Px(80)});
  // dx and dy are about 0.5304 of the half axes: 1738122 / 65536 is 26.52 of 50 pixels and 1042873
  // / 65536 is 15.91 of 30. That gives 60 - 26.52 = 33.48 and 50 - 15.91 = 34.09, the two values
  // checked last.
  const TFixed cx = Px(60), cy = Px(50), dx = 1738122, dy = 1042873;
  const TFixedPoint expected[13] = {{Px(10), cy},      {Px(10), cy - dy},  {cx - dx, Px(20)}, {cx, Px(20)},
                                    {cx + dx, Px(20)}, {Px(110), cy - dy}, {Px(110), cy},     {Px(110), cy + dy},
                                    {cx + dx, Px(80)}, {cx, Px(80)},       {cx - dx, Px(80)}, {Px(10), cy + dy},
                                    {Px(10), cy}};
  for (int i = 0; i < 13; ++i) EXPECT_EQ(p[i], expected[i]) << "P" << i;
  EXPECT_NEAR(p[1].Y / 65536.0, 34.09, 0.005);
  EXPECT_NEAR(p[2].X / 65536.0, 33.48, 0.005);
}

TEST(Bezier, FlatteningSplitsVisibleSegmentsIntoShortPiecesInOrder) {
  const auto points = EllipseControlPoints({Px(10), Px(20), Px(110), Px(80)});
  const auto flat = FlattenBezier(points, BezierTolerance, kPicture);
  ASSERT_EQ(flat.size() % 3, 1u);
  EXPECT_GE(flat.size(), 1u + 4 * 2 * 3);  // every segment split at least once
  EXPECT_EQ(flat.front(), points[0]);
  EXPECT_EQ(flat.back(), points[12]);
  // Each segment's end point appears as a piece end, in order.
  std::size_t next = 3;
  for (std::size_t i = 3; i < flat.size() && next < points.size(); i += 3)
    if (flat[i] == points[next]) next += 3;
  // Matches at 3, 6, 9 and 12 leave next at 15; a lost or misordered joint stops it earlier.
  EXPECT_EQ(next, 15u);
  for (std::size_t i = 0; i + 3 < flat.size(); i += 3) {
    // Sums the sides of the piece's control polygon, each as |dx| + |dy|, in 64 bits so that
    // differences of 32-bit coordinates cannot overflow.
    std::int64_t length = 0;
    for (std::size_t k = i; k < i + 3; ++k)
      length +=
          std::llabs(std::int64_t(flat[k + 1].X) - flat[k].X) + std::llabs(std::int64_t(flat[k + 1].Y) - flat[k].Y);
    EXPECT_LE(length, BezierTolerance) << "piece " << i / 3;
  }
}

TEST(Bezier, SplitHalvesTruncateTowardZero) {
  const TFixedPoint points[4] = {{0, 0}, {-3, 0}, {-5, 0}, {-9, 0}};
  const auto flat = FlattenBezier(points, INT32_MAX, {});
  // One split at the midpoints: the sums -3, -8 and -14 halve to -1, -4 and -7, then -5 and -11 to
  // -2 and -5, then -7 to -3. Rounding down would turn the first into -2.
  const TFixed expected[7] = {0, -1, -2, -3, -5, -7, -9};
  ASSERT_EQ(flat.size(), 7u);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(flat[i].X, expected[i]) << i;
}

TEST(Bezier, UnsplitPieces) {
  struct Case {
    const char* name;
    std::vector<TFixedPoint> points;
    TFixedRect clip;
    // Four entries are one segment left whole. The first case has its control points on its ends,
    // a straight line; in the second all points lie right of the picture.
    std::size_t entries;
  } cases[] = {
      {"degenerate", {{Px(5), Px(5)}, {Px(5), Px(5)}, {Px(300), Px(5)}, {Px(300), Px(5)}}, kPicture, 4},
      {"off the picture", {{Px(900), 0}, {Px(1500), Px(100)}, {Px(1500), Px(500)}, {Px(900), Px(600)}}, kPicture, 4},
      {"empty chain", {}, kPicture, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(FlattenBezier(c.points, BezierTolerance, c.clip).size(), c.entries) << c.name;
  // Without a clip rectangle nothing is culled.
  EXPECT_GT(FlattenBezier(cases[1].points, BezierTolerance, {}).size(), 4u);
}

TEST(Bezier, BufferGrowsInStepsAndIsKept) {
  // A loop thousands of pixels across under a one-pixel tolerance makes the buffer grow; the small
  // ellipse afterwards must not shrink it.
  const TFixedPoint huge[4] = {{0, 0}, {Px(20000), Px(30000)}, {Px(-20000), Px(30000)}, {0, 0}};
  const auto flat = FlattenBezier(huge, FixedOne, {});
  const std::size_t grown = FlatteningBufferCapacity();
  EXPECT_GT(grown, 2 * flat.size());
  EXPECT_EQ(grown % 512, 0u);
  const auto small = EllipseControlPoints({Px(10), Px(10), Px(20), Px(20)});
  FlattenBezier(small, BezierTolerance, kPicture);
  EXPECT_EQ(FlatteningBufferCapacity(), grown);
}

struct TCoverage {
  int partial = 0, full = 0;
  TRect bounds;
};
TCoverage CoverageOf(const TBitmap32& b) {
  TCoverage c;
  for (std::int32_t y = 0; y < b.Height(); ++y)
    for (std::int32_t x = 0; x < b.Width(); ++x) {
      const int v = BlueComponent(b.Pixel(x, y));
      if (v == 0) continue;
      (v == 255 ? c.full : c.partial)++;
      c.bounds = Union(c.bounds, TRect{x, y, x + 1, y + 1});
    }
  return c;
}

TEST(Bezier, ShapesAreDrawnOnlyWhereVisible) {
  TBitmap32 b(200, 100, clBlack32);
  struct Case {
    const char* name;
    std::vector<TFixedPoint> points;
    // Four points make one segment; one or five do not form a whole chain and draw nothing. The
    // last case is a single cubic loop from (10, 10) back to itself.
    bool drawn;
  } cases[] = {
      {"one point", {{Px(5), Px(5)}}, false},
      {"five points", {{0, 0}, {Px(50), 0}, {Px(50), Px(50)}, {0, Px(50)}, {0, 0}}, false},
      {"right of the bitmap", {{Px(300), 0}, {Px(400), 0}, {Px(400), Px(50)}, {Px(300), 0}}, false},
      {"a triangle", {{Px(10), Px(10)}, {Px(100), Px(10)}, {Px(10), Px(80)}, {Px(10), Px(10)}}, true},
  };
  for (const auto& c : cases) {
    b.Clear(clBlack32);
    const TRect touched = DrawBezierShape(b, c.points, clWhite32);
    EXPECT_EQ(!touched.IsEmpty(), c.drawn) << c.name;
    EXPECT_EQ(CoverageOf(b).full > 0, c.drawn) << c.name;
  }
}

TEST(Bezier, EllipseHasASolidInsideAndASmoothEdgeInsideItsBox) {
  TBitmap32 b(200, 100, clBlack32);
  const TRect touched = DrawEllipse(b, {Px(10), Px(20), Px(110), Px(80)}, clWhite32);
  const TCoverage c = CoverageOf(b);
  EXPECT_EQ(b.Pixel(60, 50), clWhite32);
  EXPECT_EQ(b.Pixel(10, 20), clBlack32);
  EXPECT_EQ(b.Pixel(109, 79), clBlack32);
  EXPECT_GT(c.partial, 100);
  EXPECT_EQ(c.bounds, touched);
  EXPECT_GE(c.bounds.Left, 9);
  EXPECT_GE(c.bounds.Top, 19);
  EXPECT_LE(c.bounds.Right, 111);
  EXPECT_LE(c.bounds.Bottom, 81);
  // Close to the true area of pi * 50 * 30.
  double area = 0;
  for (std::int32_t y = 0; y < b.Height(); ++y)
    for (std::int32_t x = 0; x < b.Width(); ++x) area += BlueComponent(b.Pixel(x, y)) / 255.0;
  EXPECT_NEAR(area, 3.14159265 * 50 * 30, 60);
  // Symmetric about the centre lines.
  for (std::int32_t y = 20; y < 80; ++y)
    for (std::int32_t x = 10; x < 60; ++x)
      ASSERT_NEAR(BlueComponent(b.Pixel(x, y)), BlueComponent(b.Pixel(119 - x, y)), 40) << x << ", " << y;
}

TEST(Bezier, EllipseCrossingTheEdgeIsClipped) {
  TBitmap32 b(100, 100, clBlack32);
  // Only the left end of this ellipse reaches the bitmap; at row 50 its edge is near x = 53,
  // between the two pixels read below.
  const TRect touched = DrawEllipse(b, {Px(50), Px(-1000), Px(5000), Px(1000)}, clWhite32);
  EXPECT_EQ(touched, (TRect{49, 0, 100, 100}));  // the outline reaches half a pixel out
  EXPECT_EQ(b.Pixel(99, 50), clWhite32);
  EXPECT_EQ(b.Pixel(40, 50), clBlack32);
}

}  // namespace
