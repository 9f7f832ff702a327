#include <gtest/gtest.h>

#include <vector>

#include "engine/DouglasPeuckers.h"

namespace {

std::vector<TPoint> Simplified(std::vector<TPoint> points, double tolerance = 0.7) {
  points.resize(std::size_t(SimplifyPolyline(points, tolerance)));
  return points;
}

TEST(SimplifyPolyline, Examples) {
  struct Case {
    const char* name;
    std::vector<TPoint> in, out;
  } cases[] = {
      {"two points", {{0, 0}, {5, 5}}, {{0, 0}, {5, 5}}},
      {"collinear", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {{0, 0}, {3, 0}}},
      {"staircase", {{0, 0}, {1, 0}, {2, 1}, {3, 1}}, {{0, 0}, {3, 1}}},
      {"one pixel off", {{0, 0}, {2, 1}, {4, 0}}, {{0, 0}, {2, 1}, {4, 0}}},
      {"repeated point", {{0, 0}, {0, 0}, {4, 0}}, {{0, 0}, {4, 0}}},
      {"closed loop", {{0, 0}, {2, 0}, {4, 0}, {2, 0}, {0, 0}}, {{0, 0}, {4, 0}, {0, 0}}},
      {"closed square", {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}, {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}},
      {"beyond the ends", {{0, 0}, {-3, 0}, {2, 0}, {6, 0}, {4, 0}}, {{0, 0}, {-3, 0}, {6, 0}, {4, 0}}},
      // Two points 2 from the chord: the lower index splits first, then the other.
      {"tie", {{0, 0}, {2, 2}, {4, 0}, {6, 2}, {8, 0}}, {{0, 0}, {2, 2}, {4, 0}, {6, 2}, {8, 0}}},
  };
  for (const Case& k : cases) EXPECT_EQ(Simplified(k.in), k.out) << k.name;
}

TEST(SimplifyPolyline, FootPointRoundsHalvesToEven) {
  // Chord (0,0)-(4,1): the foot of (1,1) lies at about (1.18, 0.29) -> (1, 0), 1 away: kept.
  // The foot of (2,0) at (1.88, 0.47) -> (2, 0): on it, dropped.
  EXPECT_EQ(Simplified({{0, 0}, {2, 0}, {4, 1}}), (std::vector<TPoint>{{0, 0}, {4, 1}}));
  // Chord (0,0)-(2,1): the foot of (1,0) is (0.8, 0.4) -> (1, 0): dropped; the foot of
  // (1,1) is (1.2, 0.6) -> (1, 1): dropped too.
  EXPECT_EQ(Simplified({{0, 0}, {1, 0}, {2, 1}}), (std::vector<TPoint>{{0, 0}, {2, 1}}));
  EXPECT_EQ(Simplified({{0, 0}, {1, 1}, {2, 1}}), (std::vector<TPoint>{{0, 0}, {2, 1}}));
  // Chord (0,0)-(4,2), point (1,0): foot (0.8, 0.4) -> (1, 0)... and (3,1) lies on the chord:
  // foot (3, 1.5)? No: w.u = 3*4+1*2 = 14, b = 0.7, foot (2.8, 1.4) -> (3, 1): dropped.
  EXPECT_EQ(Simplified({{0, 0}, {3, 1}, {4, 2}}), (std::vector<TPoint>{{0, 0}, {4, 2}}));
  // A half: chord (0,0)-(2,0) is axis-aligned; for chord (0,0)-(4,2) the point (1,1) has
  // w.u = 6, b = 0.3, foot (1.2, 0.6) -> (1, 1): dropped.
  EXPECT_EQ(Simplified({{0, 0}, {1, 1}, {4, 2}}), (std::vector<TPoint>{{0, 0}, {4, 2}}));
  // Exactly half: chord (0,0)-(2,2), point (1,0): w.u = 2, b = 0.25, foot (0.5, 0.5) ->
  // (0, 0) by halves to even, distance 1: kept. Rounding halves up would give (1, 1).
  EXPECT_EQ(Simplified({{0, 0}, {1, 0}, {2, 2}}), (std::vector<TPoint>{{0, 0}, {1, 0}, {2, 2}}));
  // Foot (1.5, 1.5) -> (2, 2) with the point (2, 1): distance 1, kept; (2,2) even.
  EXPECT_EQ(Simplified({{0, 0}, {2, 1}, {3, 3}}), (std::vector<TPoint>{{0, 0}, {2, 1}, {3, 3}}));
}

TEST(SimplifyPolyline, KeptPointsMoveToTheFrontInPlace) {
  std::vector<TPoint> points{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
  ASSERT_EQ(SimplifyPolyline(points, 0.7), 2);
  // The kept points in front; entries past the count stay as they were.
  EXPECT_EQ(points, (std::vector<TPoint>{{0, 0}, {4, 0}, {2, 0}, {3, 0}, {4, 0}}));
}

TEST(SimplifyPolyline, LongZigzagKeepsItsCorners) {
  std::vector<TPoint> points;
  for (int i = 0; i < 4000; ++i) points.push_back({i, (i * i) % 7});
  EXPECT_GT(SimplifyPolyline(points, 0.7), 1000);
}

}  // namespace
