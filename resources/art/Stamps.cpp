// The 25 stamps: white silhouettes on black, drawn on coordinates from -1 to 1 (y down).
#include "art/Raster.h"  // first: sets the floating-point mode

#include <algorithm>
#include <iterator>

namespace art {
namespace {

using Shape = bool (*)(double, double);

bool Heart(double x, double y) {
  // (x^2 + y^2 - 1)^3 - x^2 y^3 <= 0, scaled and with y up.
  const double u = x * 1.12, v = -(y * 1.12 - 0.08) + 0.1;
  // On the axis u is 0, so only q counts and the top ends at v = 1, which is y = -0.73; to either
  // side the term with u and v lets the lobes rise higher, which leaves the notch.
  const double q = u * u + v * v - 1;
  return q * q * q - u * u * v * v * v <= 0;
}

bool Paw(double x, double y) {
  // Static, so the sine and cosine of each toe are worked out on the first call and not per
  // sample.
  static const Ellipse toes[4] = {{-0.62, -0.1, 0.17, 0.23, -0.35},
                                  {-0.24, -0.5, 0.18, 0.25, -0.1},
                                  {0.24, -0.5, 0.18, 0.25, 0.1},
                                  {0.62, -0.1, 0.17, 0.23, 0.35}};
  if (InEllipse(x, y, 0, 0.38, 0.46, 0.4)) return true;
  return std::any_of(std::begin(toes), std::end(toes), [&](const Ellipse& e) { return e.Has(x, y); });
}

bool Flower(double x, double y) {
  if (InCircle(x, y, 0, 0, 0.26)) return true;
  // Must follow the heart test and precede the petals: they reach in to 0.6 - 0.36 = 0.24 and
  // would fill the ring.
  if (InCircle(x, y, 0, 0, 0.34)) return false;  // a dark ring around the heart
  static const std::vector<Ellipse> petals = [] {
    std::vector<Ellipse> all;
    for (int i = 0; i < 6; ++i) {
      const double a = i * kPi / 3;
      all.emplace_back(0.6 * Sin(a), -0.6 * Cos(a), 0.36, 0.22, a + kPi / 2);
    }
    return all;
  }();
  return std::any_of(petals.begin(), petals.end(), [&](const Ellipse& e) { return e.Has(x, y); });
}

bool Moon(double x, double y) {
  return InCircle(x, y, 0, 0, 0.9) && !InCircle(x, y, 0.38, -0.22, 0.72);
}

bool Sun(double x, double y) {
  if (InCircle(x, y, 0, 0, 0.5)) return true;
  // The rays start at about 0.63, so this only spares the twelve polygon tests for points in the
  // gap.
  if (InCircle(x, y, 0, 0, 0.58)) return false;
  static const std::vector<std::vector<Pt>> rays = [] {
    std::vector<std::vector<Pt>> all;
    for (int i = 0; i < 12; ++i) {
      const double a = i * kPi / 6;
      all.push_back({{0.97 * Sin(a), -0.97 * Cos(a)},
                     {0.64 * Sin(a - 0.14), -0.64 * Cos(a - 0.14)},
                     {0.64 * Sin(a + 0.14), -0.64 * Cos(a + 0.14)}});
    }
    return all;
  }();
  return std::any_of(rays.begin(), rays.end(), [&](const std::vector<Pt>& ray) { return InPolygon(x, y, ray); });
}

bool Cloud(double x, double y) {
  // Both outer discs reach down to y = 0.5 and the rectangle fills between them to the same level,
  // giving a flat base.
  return InCircle(x, y, -0.45, 0.15, 0.35) || InCircle(x, y, 0.05, -0.12, 0.5) || InCircle(x, y, 0.52, 0.12, 0.38) ||
         (InRect(x, y, -0.45, 0.1, 0.52, 0.5) && !InRect(x, y, -2, 0.5, 2, 2));
}

bool Leaf(double x, double y) {
  // A pointed leaf (two overlapping discs) on a diagonal, with a stem and a dark vein.
  static const double c = Cos(kPi / 4), s = Sin(kPi / 4);
  const double u = x * c - y * s, v = x * s + y * c;  // u along the leaf
  // The discs overlap in a lens whose tips lie sqrt(0.95^2 - 0.55^2), about 0.77, from the middle,
  // with a half width of 0.95 - 0.55 = 0.4.
  const bool blade = InCircle(u, v, 0, 0.55, 0.95) && InCircle(u, v, 0, -0.55, 0.95);
  const bool vein = InCapsule(u, v, {-0.55, 0}, {0.6, 0}, 0.035) && u > -0.55;
  const bool stem = InCapsule(u, v, {-0.95, 0}, {-0.3, 0}, 0.06);
  // The stem is added after the vein is cut, so it stays white where the two overlap.
  return (blade && !vein) || stem;
}

bool Drop(double x, double y) {
  // At y = 0 the disc reaches sqrt(0.36 - 0.09), about 0.52, to each side, the same as the base of
  // the triangle, so the outline has no step.
  return InCircle(x, y, 0, 0.3, 0.6) || InPolygon(x, y, {{0, -0.95}, {-0.52, 0.0}, {0.52, 0.0}});
}

bool Bolt(double x, double y) {
  static const std::vector<Pt> bolt{{0.25, -0.95}, {-0.5, 0.12}, {-0.05, 0.12}, {-0.3, 0.95},
                                    {0.55, -0.2},  {0.08, -0.2}, {0.4, -0.95}};
  return InPolygon(x, y, bolt);
}

bool Note(double x, double y) {
  static const Ellipse head(-0.28, 0.62, 0.3, 0.21, -0.4);
  if (head.Has(x, y)) return true;
  if (InRect(x, y, -0.02, -0.9, 0.08, 0.6)) return true;
  return InPolygon(x, y, {{0.08, -0.9}, {0.55, -0.55}, {0.55, -0.25}, {0.08, -0.55}});
}

bool House(double x, double y) {
  const bool body = InRect(x, y, -0.62, -0.1, 0.62, 0.85);
  const bool roof = InPolygon(x, y, {{0, -0.9}, {-0.9, -0.05}, {0.9, -0.05}});
  // Runs down to -0.3, below the roof slope at both of its sides (-0.54 and -0.37), so no gap
  // shows.
  const bool chimney = InRect(x, y, 0.38, -0.8, 0.56, -0.3);
  const bool door = InRect(x, y, -0.15, 0.35, 0.15, 0.85);
  const bool window = InRect(x, y, -0.48, 0.05, -0.25, 0.3) || InRect(x, y, 0.25, 0.05, 0.48, 0.3);
  return (body || roof || chimney) && !door && !window;
}

bool Tree(double x, double y) {
  // Each tier starts above the base of the one before, and the trunk above the last base, so the
  // silhouette is one piece.
  return InPolygon(x, y, {{0, -0.95}, {-0.45, -0.35}, {0.45, -0.35}}) ||
         InPolygon(x, y, {{0, -0.6}, {-0.65, 0.15}, {0.65, 0.15}}) ||
         InPolygon(x, y, {{0, -0.2}, {-0.85, 0.65}, {0.85, 0.65}}) || InRect(x, y, -0.13, 0.6, 0.13, 0.95);
}

bool Fish(double x, double y) {
  const bool body = InEllipse(x, y, -0.12, 0, 0.68, 0.42);
  const bool tail = InPolygon(x, y, {{0.45, 0}, {0.95, -0.45}, {0.95, 0.45}});
  const bool eye = InCircle(x, y, -0.48, -0.08, 0.08);
  const bool gill = InCapsule(x, y, {-0.3, -0.22}, {-0.3, 0.22}, 0.035);
  return (body || tail) && !eye && !gill;
}

bool Butterfly(double x, double y) {
  const double ax = x < 0 ? -x : x;  // mirror symmetric
  static const Ellipse upper(0.45, -0.35, 0.45, 0.4, 0.5), lower(0.38, 0.42, 0.32, 0.3, -0.5);
  const bool wings = upper.Has(ax, y) || lower.Has(ax, y);
  const bool spot = InCircle(ax, y, 0.5, -0.38, 0.12);
  const bool body = InEllipse(x, y, 0, 0.05, 0.08, 0.62);
  // Darkens what lies within 0.12 of the axis outside the body, so the wings stand apart from it.
  // The feelers are added outside this test, as they start within that strip.
  const bool gap = !body && ax < 0.12;
  const bool feelers = InCapsule(ax, y, {0.03, -0.55}, {0.25, -0.92}, 0.025);
  return ((wings && !spot && !gap) || body || feelers);
}

bool Cat(double x, double y) {
  // Folding x onto the right half lets one ear, one eye and half a mouth serve both sides; the
  // mouth starts at x = 0, so its halves meet.
  const double ax = x < 0 ? -x : x;
  const bool head = InEllipse(x, y, 0, 0.15, 0.8, 0.68);
  const bool ear = InPolygon(ax, y, {{0.3, -0.35}, {0.75, -0.9}, {0.78, -0.1}});
  const bool eye = InEllipse(ax, y, 0.3, 0.02, 0.1, 0.16);
  const bool nose = InPolygon(x, y, {{-0.1, 0.25}, {0.1, 0.25}, {0, 0.36}});
  const bool mouth = InCapsule(ax, y, {0, 0.36}, {0.14, 0.48}, 0.025);
  return (head || ear) && !eye && !nose && !mouth;
}

bool Snowflake(double x, double y) {
  struct Arm {
    Pt a, b;
    double r;
  };
  static const std::vector<Arm> arms = [] {
    std::vector<Arm> all;
    // Each direction adds one main arm and four twigs, 30 capsules in all.
    for (int i = 0; i < 6; ++i) {
      const double a = i * kPi / 3, s = Sin(a), c = Cos(a);
      all.push_back({{0, 0}, {0.92 * s, -0.92 * c}, 0.07});
      for (double at : {0.45, 0.7}) {
        const Pt base{at * s, -at * c};
        // The exact comparison works because at is a copy of the same literal.
        const double len = at == 0.45 ? 0.26 : 0.18;
        for (double side : {-1.0, 1.0}) {
          const double b = a + side * kPi / 4;
          all.push_back({base, {base.X + len * Sin(b), base.Y - len * Cos(b)}, 0.055});
        }
      }
    }
    return all;
  }();
  return InCircle(x, y, 0, 0, 0.16) ||
         std::any_of(arms.begin(), arms.end(), [&](const Arm& arm) { return InCapsule(x, y, arm.a, arm.b, arm.r); });
}

bool Smiley(double x, double y) {
  const double ax = x < 0 ? -x : x;
  if (!InCircle(x, y, 0, 0, 0.92)) return false;
  const bool eye = InEllipse(ax, y, 0.32, -0.28, 0.11, 0.18);
  const bool smile = InCircle(x, y, 0, 0.05, 0.6) && !InCircle(x, y, 0, 0.05, 0.48) && y > 0.18;
  return !eye && !smile;
}

bool Apple(double x, double y) {
  const bool body =
      (InCircle(x, y, -0.28, 0.2, 0.6) || InCircle(x, y, 0.28, 0.2, 0.6)) && !InCircle(x, y, 0, -0.58, 0.14);
  const bool stem = InCapsule(x, y, {0, -0.45}, {0.1, -0.85}, 0.05);
  static const Ellipse leafShape(0.34, -0.72, 0.25, 0.1, -0.5);
  const bool leaf = leafShape.Has(x, y);
  return body || stem || leaf;
}

bool Crown(double x, double y) {
  static const std::vector<Pt> crown{{-0.85, 0.5}, {-0.85, -0.4}, {-0.45, 0.0}, {0, -0.62},
                                     {0.45, 0.0},  {0.85, -0.4},  {0.85, 0.5}};
  const bool band = InRect(x, y, -0.85, 0.58, 0.85, 0.78);
  const bool jewels =
      InCircle(x, y, -0.85, -0.5, 0.12) || InCircle(x, y, 0, -0.72, 0.13) || InCircle(x, y, 0.85, -0.5, 0.12);
  // Cut from the crown alone; band and jewels are added afterwards. Between the crown's lower side
  // at 0.5 and the band at 0.58 a dark line remains.
  const bool hole = InCircle(x, y, 0, 0.25, 0.12);
  return (InPolygon(x, y, crown) && !hole) || band || jewels;
}

bool Anchor(double x, double y) {
  const bool ring = InCircle(x, y, 0, -0.72, 0.2) && !InCircle(x, y, 0, -0.72, 0.1);
  const bool shaft = InRect(x, y, -0.07, -0.53, 0.07, 0.85);
  const bool bar = InRect(x, y, -0.4, -0.4, 0.4, -0.28);
  // Keeps the lower part of a ring; its ends at y = 0.3 run into the flukes.
  const bool arc = InCircle(x, y, 0, 0.2, 0.72) && !InCircle(x, y, 0, 0.2, 0.58) && y > 0.3;
  const bool flukes = InPolygon(x, y, {{-0.85, 0.15}, {-0.55, 0.42}, {-0.78, 0.5}}) ||
                      InPolygon(x, y, {{0.85, 0.15}, {0.55, 0.42}, {0.78, 0.5}});
  return ring || shaft || bar || arc || flukes;
}

bool Arrow(double x, double y) {
  return InPolygon(x, y,
                   {{-0.9, -0.22}, {0.15, -0.22}, {0.15, -0.6}, {0.92, 0}, {0.15, 0.6}, {0.15, 0.22}, {-0.9, 0.22}});
}

bool Gem(double x, double y) {
  const bool gem = InPolygon(x, y, {{-0.45, -0.6}, {0.45, -0.6}, {0.9, -0.15}, {0, 0.85}, {-0.9, -0.15}});
  const bool facets =
      InCapsule(x, y, {-0.9, -0.15}, {0.9, -0.15}, 0.03) || InCapsule(x, y, {-0.3, -0.15}, {0, 0.85}, 0.03) ||
      InCapsule(x, y, {0.3, -0.15}, {0, 0.85}, 0.03) || InCapsule(x, y, {-0.45, -0.6}, {-0.3, -0.15}, 0.03) ||
      InCapsule(x, y, {0.45, -0.6}, {0.3, -0.15}, 0.03);
  return gem && !facets;
}

bool Mushroom(double x, double y) {
  const bool cap = InEllipse(x, y, 0, -0.05, 0.9, 0.75) && y < -0.02;
  const bool spots =
      InCircle(x, y, -0.42, -0.3, 0.13) || InCircle(x, y, 0.1, -0.55, 0.14) || InCircle(x, y, 0.5, -0.22, 0.11);
  // Starts at 0.05 while the cap stops at -0.02, which leaves a dark line between them.
  const bool stem = InEllipse(x, y, 0, 0.45, 0.3, 0.5) && y > 0.05;
  return (cap && !spots) || stem;
}

bool Balloon(double x, double y) {
  const bool body = InEllipse(x, y, 0, -0.3, 0.55, 0.62);
  static const Ellipse shineShape(-0.25, -0.55, 0.08, 0.16, 0.5);
  const bool shine = shineShape.Has(x, y);
  // Its upper corner at 0.28 is inside the body, which ends at 0.32, and the string hangs from its
  // base at 0.42.
  const bool knot = InPolygon(x, y, {{0, 0.28}, {-0.1, 0.42}, {0.1, 0.42}});
  const bool string =
      InCapsule(x, y, {0, 0.42}, {-0.12, 0.66}, 0.025) || InCapsule(x, y, {-0.12, 0.66}, {0.08, 0.95}, 0.025);
  return (body && !shine) || knot || string;
}

bool Star(double x, double y) {
  // Moved down by 0.06 because a five-pointed star reaches further up from its centre than down:
  // the tips now span y from -0.92 to 0.85.
  static const std::vector<Pt> star = StarPolygon(5, 0.98, 0.42, 0, 0, 0.06);
  return InPolygon(x, y, star);
}

// The position here is the stamp's index for StampInside and Stamps, so reordering changes which
// picture an index means.
const Shape kStamps[25] = {Star,  Heart, Paw,    Flower, Moon, Sun,       Cloud,  Leaf,      Drop,
                           Bolt,  Note,  House,  Tree,   Fish, Butterfly, Cat,    Snowflake, Smiley,
                           Apple, Crown, Anchor, Arrow,  Gem,  Mushroom,  Balloon};

}  // namespace

// index must be from 0 to 24, as it goes straight into the table.
bool StampInside(int index, double x, double y) {
  return kStamps[index](x, y);
}

const std::vector<Image>& Stamps() {
  // Drawn once, on the first call; later calls return the same images.
  static const std::vector<Image> stamps = [] {
    std::vector<Image> out;
    // With the origin at 64 and a scale of 60, -1 to 1 covers pixels 4 to 124 of 128, which leaves
    // a margin of 4 around the drawing range.
    for (int i = 0; i < 25; ++i) out.push_back(GreyImage(128, 128, Coverage(128, 128, 64, 64, 60, 4, kStamps[i])));
    return out;
  }();
  return stamps;
}

}  // namespace art
