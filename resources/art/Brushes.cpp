// Brush shapes (16 x 16 grey masks) and the pen tip, drawn on coordinates from -1 to 1.
#include "art/Raster.h"  // first: sets the floating-point mode

#include <algorithm>

namespace art {
namespace {

constexpr int kSize = 16;

std::vector<std::uint8_t> Shape(bool (*inside)(double, double)) {
  return Coverage(kSize, kSize, 8, 8, 7.5, 8, inside);
}

// Scales coverage so the brightest pixel becomes peak.
std::vector<std::uint8_t> Faint(std::vector<std::uint8_t> coverage, int peak) {
  for (auto& c : coverage) c = static_cast<std::uint8_t>((c * peak + 127) / 255);
  return coverage;
}

// A soft round brush: full in the middle, fading to the rim.
std::vector<std::uint8_t> Soft() {
  std::vector<std::uint8_t> out(kSize * kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const double dx = (x + 0.5 - 8) / 7.5, dy = (y + 0.5 - 8) / 7.5;
      const double r = Sqrt(dx * dx + dy * dy);
      const double v = r >= 1 ? 0 : (r <= 0.35 ? 1 : (1 - r) / 0.65);
      out[std::size_t(y) * kSize + x] = static_cast<std::uint8_t>(v * v * (3 - 2 * v) * 255 + 0.5);
    }
  return out;
}

// Scattered dots, the same every time.
std::vector<std::uint8_t> Spray() {
  std::vector<std::uint8_t> out(kSize * kSize, 0);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const double dx = x + 0.5 - 8, dy = y + 0.5 - 8;
      if (dx * dx + dy * dy > 56) continue;
      const std::uint32_t h = Hash(std::uint32_t(x), std::uint32_t(y), 77u);
      if (h % 100 < 30) out[std::size_t(y) * kSize + x] = static_cast<std::uint8_t>(160 + h % 96);
    }
  out[8 * kSize + 8] = 255;  // the brightest dot sets the brush's strength
  return out;
}

bool Round(double x, double y) {
  return InCircle(x, y, 0, 0, 1);
}
bool Square(double x, double y) {
  return InRect(x, y, -0.87, -0.87, 0.87, 0.87);
}
bool Diamond(double x, double y) {
  return (x < 0 ? -x : x) + (y < 0 ? -y : y) <= 1;
}
bool Slash(double x, double y) {
  static const Ellipse shape(0, 0, 1.05, 0.28, -kPi / 4);
  return shape.Has(x, y);
}
bool Backslash(double x, double y) {
  static const Ellipse shape(0, 0, 1.05, 0.28, kPi / 4);
  return shape.Has(x, y);
}
bool Star(double x, double y) {
  static const std::vector<Pt> star = StarPolygon(5, 1.0, 0.45, 0, 0, 0.08);
  return InPolygon(x, y, star);
}
bool Ring(double x, double y) {
  return InCircle(x, y, 0, 0, 1) && !InCircle(x, y, 0, 0, 0.55);
}

}  // namespace

const std::vector<Image>& Brushes() {
  static const std::vector<Image> brushes = [] {
    // 0..8 full strength; 9..11 faint (brightest 15) so strokes build up where they overlap.
    const std::vector<std::uint8_t> shapes[12] = {Shape(Round),
                                                  Soft(),
                                                  Shape(Square),
                                                  Shape(Diamond),
                                                  Shape(Slash),
                                                  Shape(Backslash),
                                                  Shape(Star),
                                                  Shape(Ring),
                                                  Spray(),
                                                  Faint(Soft(), 15),
                                                  Faint(Shape(Square), 15),
                                                  Faint(Spray(), 15)};
    std::vector<Image> out;
    for (const auto& s : shapes) out.push_back(GreyImage(kSize, kSize, s));
    return out;
  }();
  return brushes;
}

const std::vector<Image>& PenTips() {
  static const std::vector<Image> tips = [] {
    // A disc: solid inside, the rim antialiased between 28 and 226; coverage too small or
    // too large for the rim becomes outside or inside.
    std::vector<std::uint8_t> c = Coverage(kSize, kSize, 8, 8, 7.6, 8, Round);
    for (auto& v : c) {
      if (v < 20)
        v = 0;
      else if (v > 236)
        v = 255;
      else
        v = static_cast<std::uint8_t>(std::clamp<int>(v, 28, 226));
    }
    return std::vector<Image>{GreyImage(kSize, kSize, c)};
  }();
  return tips;
}

}  // namespace art
