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

// One middle point against the chord of its neighbours: dropped when it is its own foot
// point rounded to whole pixels, kept when that rounded foot point is a pixel away.
TEST(SimplifyPolyline, MiddlePointAgainstItsRoundedFootPoint) {
  struct Case {
    TPoint a, p, b;
    bool kept;  // foot point, rounded
  } cases[] = {
      {{0, 0}, {2, 0}, {4, 1}, false},  // (1.88, 0.47) -> (2, 0)
      {{0, 0}, {1, 0}, {2, 1}, false},  // (0.8, 0.4) -> (1, 0)
      {{0, 0}, {1, 1}, {2, 1}, false},  // (1.2, 0.6) -> (1, 1)
      {{0, 0}, {3, 1}, {4, 2}, false},  // (2.8, 1.4) -> (3, 1)
      {{0, 0}, {1, 0}, {2, 2}, true},   // (0.5, 0.5) -> (0, 0), halves to even
      {{0, 0}, {2, 1}, {3, 3}, true},   // (1.5, 1.5) -> (2, 2)
  };
  for (const Case& k : cases) {
    const std::vector<TPoint> expected = k.kept ? std::vector<TPoint>{k.a, k.p, k.b} : std::vector<TPoint>{k.a, k.b};
    EXPECT_EQ(Simplified({k.a, k.p, k.b}), expected) << k.p.X << "," << k.p.Y;
  }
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
